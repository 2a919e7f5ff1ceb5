/*
 * Computes how a sheet prints. printedArea finds the bounding box of the cells that show
 * something, widened by overflowing text when a measuring function is given. layOutSheet converts
 * the margins to points and builds prefix sums of column widths and row heights. It then picks the
 * scale, cuts both axes with cutIntoPages, refuses jobs past kMaxPages, and records each page's
 * cell block and origin. cellRect later maps any range inside the area onto a page using those
 * prefix sums, the scale and the origin.
 */
#include "engine/render/page_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/number_format.h"
#include "engine/model/workbook.h"

namespace engine::render {

namespace {

constexpr double kPointsPerInchMargin = kPointsPerInch;

// A cell without a value counts toward the printed area only when it has a fill pattern or a
// border on at least one side.
bool hasVisibleFormat(const Style& s) {
  const Borders& b = s.borders;
  return s.fill.pattern != Pattern::None || b.left.style != BorderStyle::None ||
         b.right.style != BorderStyle::None || b.top.style != BorderStyle::None ||
         b.bottom.style != BorderStyle::None;
}

void extend(std::optional<RangeAddr>& area, const RangeAddr& r) {
  if (!area) {
    area = r;
    return;
  }
  area->first.row = std::min(area->first.row, r.first.row);
  area->first.col = std::min(area->first.col, r.first.col);
  area->last.row = std::max(area->last.row, r.last.row);
  area->last.col = std::max(area->last.col, r.last.col);
}

// Where each page along one axis starts: `sizes` are the unscaled sizes of the area's rows or
// columns, `breaks` (sorted, 0-based indexes into sizes) start a page of their own, and a page
// holds at most `room` points. Indexes of the first row or column of every page; a page whose
// rows are all hidden is left out, as a spreadsheet leaves out empty pages.
std::vector<int> cutIntoPages(const std::vector<double>& sizes, const std::vector<int>& breaks, double room) {
  std::vector<int> starts;
  auto next = breaks.begin();
  double used = 0;
  int start = 0;
  const int n = static_cast<int>(sizes.size());
  auto close = [&](int end) {
    double total = 0;
    for (int i = start; i < end; ++i) total += sizes[static_cast<std::size_t>(i)];
    // A page made only of hidden rows is dropped. Its indexes fall into the previous page, whose
    // end runs up to the next start.
    if (total > 0) starts.push_back(start);
  };
  for (int i = 0; i < n; ++i) {
    const double size = sizes[static_cast<std::size_t>(i)];
    while (next != breaks.end() && *next < i) ++next;
    // A break at the page's own first index adds no extra page, so a break on index 0 never yields
    // an empty page.
    const bool manual = next != breaks.end() && *next == i && i > start;
    // The used > 0 check lets a single row or column larger than the room fill a page alone
    // instead of closing empty pages. The 1e-6 absorbs rounding. For example, sizes 10, 10, 10
    // with room 25 give starts 0 and 2.
    if (manual || (used > 0 && used + size > room + 1e-6)) {
      close(i);
      start = i;
      used = 0;
    }
    used += size;
  }
  if (n > 0) close(n);
  return starts;
}

std::vector<double> offsets(const std::vector<double>& sizes) {
  std::vector<double> x(sizes.size() + 1, 0);
  for (std::size_t i = 0; i < sizes.size(); ++i) x[i + 1] = x[i] + sizes[i];
  return x;
}

}  // namespace

double columnWidthPoints(double chars, double digitWidth) {
  // Zero or negative widths give 0. Otherwise, 8.43 characters at a 5.25-point digit give (8.43 +
  // 5/7) × 5.25 ≈ 48 points.
  if (chars <= 0) return 0;
  return (chars + 5.0 / 7.0) * digitWidth;
}

SheetLayout::Rect SheetLayout::cellRect(const Page& page, const RangeAddr& cells) const {
  // Offsets are measured from the page's first row and column, so cells left of or above the page
  // land before its origin. The range must lie within the area, since columnX and rowY index the
  // prefix sums.
  const double x0 = columnX(page.cells.first.col), y0 = rowY(page.cells.first.row);
  return {page.originX + (columnX(cells.first.col) - x0) * scale,
          page.originY + (rowY(cells.first.row) - y0) * scale,
          (columnX(cells.last.col + 1) - columnX(cells.first.col)) * scale,
          (rowY(cells.last.row + 1) - rowY(cells.first.row)) * scale};
}

// The column where the last text of each row ends when it runs over the empty cells to its
// right, where that lies beyond `area`. Texts that cannot reach past the area are not measured.
int overflowEnd(const Worksheet& sheet, const RangeAddr& area, double digitWidth,
                const TextWidth& textWidth) {
  constexpr double kPadding = 2;  // both sides of the text, as the painter leaves them
  constexpr int kReach = 256;     // columns a text may run over, at most
  const StyleTable& styles = sheet.workbook().styles();
  // last only grows, so each row's room is measured up to the furthest column that earlier rows
  // have already reached.
  int last = area.last.col;
  for (int row = area.first.row; row <= area.last.row; ++row) {
    const auto cells = sheet.rowCells(row);
    auto it = std::find_if(cells.rbegin(), cells.rend(), [](const CellEntry& e) {
      return !e.cell.value.isEmpty() || !e.cell.formula.empty();
    });
    // Only the row's last showing cell can run past the area, and only when its stored value is
    // text.
    if (it == cells.rend() || !it->cell.value.isText()) continue;
    const Style& style = styles.get(it->cell.style);
    const HAlign h = style.alignment.horizontal;
    if (style.alignment.wrap || style.alignment.shrinkToFit || (h != HAlign::General && h != HAlign::Left))
      continue;
    const std::string text = formatValue(it->cell.value, style.numberFormat);
    double room = 0;
    for (int c = it->col; c <= last; ++c)
      room += sheet.columnInfo(c).hidden ? 0 : columnWidthPoints(sheet.columnWidth(c), digitWidth);
    // No character is wider than the font is tall, nor takes fewer bytes than one.
    if (static_cast<double>(text.size()) * style.font.size + kPadding <= room) continue;
    double width = textWidth(style, text) + kPadding;
    if (width <= room) continue;
    // Columns are added one at a time until the measured width fits, or until kReach columns past
    // the text's own column or kMaxColumns is reached. For example, a 260-point text at column 5
    // with 200 points of room takes columns 9 and 10, at 48 points each, and ends at 10.
    for (int c = last + 1; c <= std::min(kMaxColumns, it->col + kReach) && width > room; ++c) {
      room += sheet.columnInfo(c).hidden ? 0 : columnWidthPoints(sheet.columnWidth(c), digitWidth);
      last = c;
    }
  }
  return last;
}

std::optional<RangeAddr> printedArea(const Worksheet& sheet, double digitWidth, const TextWidth& textWidth) {
  const StyleTable& styles = sheet.workbook().styles();
  std::vector<signed char> visible(styles.size(), -1);  // per style: unknown, no, yes
  std::optional<RangeAddr> area;
  // Rows and columns are numbered from 1, so nextRow returning 0 ends the loop, and first == 0
  // means the row has no showing cell.
  for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row)) {
    int first = 0, last = 0;
    for (const CellEntry& e : sheet.rowCells(row)) {
      bool shows = !e.cell.value.isEmpty() || !e.cell.formula.empty();
      if (!shows) {
        signed char& v = visible[e.cell.style];
        if (v < 0) v = hasVisibleFormat(styles.get(e.cell.style)) ? 1 : 0;
        shows = v == 1;
      }
      if (!shows) continue;
      if (first == 0) first = e.col;
      last = e.col;
    }
    if (first != 0) extend(area, RangeAddr{{row, first}, {row, last}});
  }
  for (const RangeAddr& m : sheet.merges()) extend(area, m);
  // Printing starts at A1, whatever the first cell holding something.
  if (area) area->first = {1, 1};
  if (area && textWidth) area->last.col = overflowEnd(sheet, *area, digitWidth, textWidth);
  return area;
}

SheetLayout layOutSheet(const Worksheet& sheet, double digitWidth, const TextWidth& textWidth) {
  const PageSetup& setup = sheet.pageSetup();
  SheetLayout layout;
  layout.paper = paperSize(setup);
  layout.marginLeft = setup.marginLeft * kPointsPerInchMargin;
  layout.marginRight = setup.marginRight * kPointsPerInchMargin;
  layout.marginTop = setup.marginTop * kPointsPerInchMargin;
  layout.marginBottom = setup.marginBottom * kPointsPerInchMargin;
  layout.headerMargin = setup.marginHeader * kPointsPerInchMargin;
  layout.footerMargin = setup.marginFooter * kPointsPerInchMargin;
  layout.area = printedArea(sheet, digitWidth, textWidth);
  // When there is nothing to print, the layout has no area and no pages, and columnX and rowY
  // cannot be used on it.
  if (!layout.area) return layout;
  const RangeAddr area = *layout.area;

  std::vector<double> widths, heights;
  widths.reserve(static_cast<std::size_t>(area.cols()));
  heights.reserve(static_cast<std::size_t>(area.rows()));
  for (int c = area.first.col; c <= area.last.col; ++c)
    widths.push_back(sheet.columnInfo(c).hidden ? 0 : columnWidthPoints(sheet.columnWidth(c), digitWidth));
  for (int r = area.first.row; r <= area.last.row; ++r)
    heights.push_back(sheet.rowInfo(r).hidden ? 0 : sheet.rowHeight(r));
  layout.colX_ = offsets(widths);
  layout.rowY_ = offsets(heights);

  std::vector<int> rowBreaks;
  // A break names the row that starts a page. With the area starting at row 1, a break at row 5
  // becomes index 4. Breaks outside the area, or on its first row, are dropped.
  for (int b : sheet.rowBreaks())
    if (b > area.first.row && b <= area.last.row) rowBreaks.push_back(b - area.first.row);

  // The room is at least one point each way, so margins wider than the paper still give a positive
  // divisor.
  const double roomX = std::max(1.0, layout.paper.width - layout.marginLeft - layout.marginRight);
  const double roomY = std::max(1.0, layout.paper.height - layout.marginTop - layout.marginBottom);

  // Scaling is a whole percentage, fitted by trying smaller ones until the pages fit.
  int percent = std::clamp(setup.scale, 10, 400);
  std::vector<int> colStarts, rowStarts;
  // Cutting works in unscaled points, so the room grows as the scale shrinks: 700 points down at
  // 50 % hold 1400 points of rows.
  auto cut = [&](int p) {
    const double s = p / 100.0;
    colStarts = cutIntoPages(widths, {}, roomX / s);
    rowStarts = cutIntoPages(heights, rowBreaks, roomY / s);
  };
  if (setup.fitToPage) {
    // Fitting ignores the fixed percentage and never enlarges past 100 %.
    percent = 100;
    const double totalW = layout.colX_.back(), totalH = layout.rowY_.back();
    // The first guess assumes pages fill exactly. For example, 540 points across, one page wide
    // and 1080 points of columns give 50 %.
    if (setup.fitToWidth > 0 && totalW > 0)
      percent = std::min(percent, static_cast<int>(std::floor(100 * roomX * setup.fitToWidth / totalW)));
    if (setup.fitToHeight > 0 && totalH > 0)
      percent = std::min(percent, static_cast<int>(std::floor(100 * roomY * setup.fitToHeight / totalH)));
    percent = std::max(percent, 10);
    // Pages break only between rows and columns, so the guess can still be too large. The loop
    // lowers the percentage one step at a time until both page counts fit, stopping at 10 %
    // whether or not they do.
    for (cut(percent); percent > 10; cut(--percent)) {
      const bool fitsAcross = setup.fitToWidth <= 0 || static_cast<int>(colStarts.size()) <= setup.fitToWidth;
      const bool fitsDown = setup.fitToHeight <= 0 || static_cast<int>(rowStarts.size()) <= setup.fitToHeight;
      if (fitsAcross && fitsDown) break;
    }
  } else {
    cut(percent);
  }
  layout.scale = percent / 100.0;
  const std::size_t pages = colStarts.size() * rowStarts.size();
  if (pages > kMaxPages)
    throw TooManyPages("the sheet '" + sheet.name() + "' would print " + std::to_string(pages) + " pages (" +
                       std::to_string(colStarts.size()) + " across, " + std::to_string(rowStarts.size()) +
                       " down, its cells reaching " + toA1(area.last) + "), more than the " +
                       std::to_string(kMaxPages) + " a job may have; clear what lies far out on it");

  // A page ends one index before the next page's start, or at the area's last index for the final
  // page.
  auto pageEnd = [](const std::vector<int>& starts, std::size_t i, int count) {
    return i + 1 < starts.size() ? starts[i + 1] - 1 : count - 1;
  };
  layout.pages.reserve(colStarts.size() * rowStarts.size());
  for (std::size_t ci = 0; ci < colStarts.size(); ++ci) {
    for (std::size_t ri = 0; ri < rowStarts.size(); ++ri) {
      Page page;
      page.cells = {{area.first.row + rowStarts[ri], area.first.col + colStarts[ci]},
                    {area.first.row + pageEnd(rowStarts, ri, area.rows()),
                     area.first.col + pageEnd(colStarts, ci, area.cols())}};
      const double w =
          (layout.columnX(page.cells.last.col + 1) - layout.columnX(page.cells.first.col)) * layout.scale;
      const double h =
          (layout.rowY(page.cells.last.row + 1) - layout.rowY(page.cells.first.row)) * layout.scale;
      // Centring splits the unused room evenly; a page wider or taller than the room starts at the
      // margin.
      page.originX = layout.marginLeft + (setup.centerHorizontally ? std::max(0.0, (roomX - w) / 2) : 0);
      page.originY = layout.marginTop + (setup.centerVertically ? std::max(0.0, (roomY - h) / 2) : 0);
      layout.pages.push_back(page);
    }
  }
  return layout;
}

}  // namespace engine::render
