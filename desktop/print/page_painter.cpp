#include "desktop/print/page_painter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/model/workbook.h"

namespace print {

namespace {

using engine::render::CellPaint;
using engine::render::SheetLayout;

// Space between a cell's edge and its text, in points at 100 %: a point, as the reference
// spreadsheet leaves it, so a label that just fits its cell there fits here too.
constexpr double kCellPadding = 1;

// Text is laid out and drawn in fonts this many times their size on paper, under a transform that
// shrinks it back. A font's size in device units is rounded to a whole unit, and a unit is a
// point: a 2.7-point font of a page fitted at 30 % would come out at 3 points, a ninth larger.
constexpr double kMagnification = 16;

// Texts whose measure or glyphs are kept, per font and text.
constexpr std::size_t kCachedTexts = 20000;

QColor rgb(std::uint32_t v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// The model keeps a file's theme as the file's own part, not its colours; the slots are painted
// in the colours of the usual default theme (background, text, then the six accents), which is
// what the workbooks made by desktop spreadsheets here carry.
QColor themeColor(int slot, double tint) {
  static constexpr std::uint32_t kSlots[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                             0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
  QColor base = slot >= 0 && slot < 12 ? rgb(kSlots[slot]) : QColor(Qt::black);
  if (tint == 0) return base;
  // A tint moves the colour's lightness toward black (below 0) or white (above 0).
  float h = 0, s = 0, l = 0;
  base.getHslF(&h, &s, &l);
  l = tint < 0 ? l * static_cast<float>(1 + tint)
               : l * static_cast<float>(1 - tint) + static_cast<float>(tint);
  return QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f));
}

// `automatic` is what the automatic colour means where it is used: black text and lines.
QColor colorOf(const engine::Color& c, QColor automatic) {
  switch (c.kind) {
    case engine::Color::Kind::Auto:
      return automatic;
    case engine::Color::Kind::Rgb:
      return rgb(c.rgb);
    case engine::Color::Kind::Indexed:
      if (c.index >= 1 && c.index <= 56) return rgb(engine::paletteRgb(c.index));
      return c.index == 65 ? QColor(Qt::white) : QColor(Qt::black);
    case engine::Color::Kind::Theme:
      return themeColor(c.index, c.tint);
  }
  return automatic;
}

Qt::BrushStyle brushOf(engine::Pattern p) {
  using engine::Pattern;
  switch (p) {
    case Pattern::None:
      return Qt::NoBrush;
    case Pattern::Solid:
      return Qt::SolidPattern;
    case Pattern::DarkGray:
      return Qt::Dense2Pattern;
    case Pattern::MediumGray:
      return Qt::Dense4Pattern;
    case Pattern::LightGray:
      return Qt::Dense5Pattern;
    case Pattern::Gray125:
      return Qt::Dense6Pattern;
    case Pattern::Gray0625:
      return Qt::Dense7Pattern;
    case Pattern::DarkHorizontal:
    case Pattern::LightHorizontal:
      return Qt::HorPattern;
    case Pattern::DarkVertical:
    case Pattern::LightVertical:
      return Qt::VerPattern;
    case Pattern::DarkDown:
    case Pattern::LightDown:
      return Qt::FDiagPattern;
    case Pattern::DarkUp:
    case Pattern::LightUp:
      return Qt::BDiagPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

void paintFill(QPainter& painter, const CellPaint& cell) {
  const engine::Fill& fill = cell.style->fill;
  if (fill.pattern == engine::Pattern::None) return;
  const auto& r = cell.rect;
  const QRectF rect(r.x, r.y, r.width, r.height);
  if (fill.pattern != engine::Pattern::Solid) painter.fillRect(rect, colorOf(fill.background, Qt::white));
  painter.fillRect(rect, QBrush(colorOf(fill.foreground, Qt::black), brushOf(fill.pattern)));
}

struct Line {
  double width;
  Qt::PenStyle style;
  bool twice;  // a double line
};

Line lineOf(engine::BorderStyle s) {
  using engine::BorderStyle;
  switch (s) {
    case BorderStyle::None:
      return {0, Qt::NoPen, false};
    case BorderStyle::Hair:
      return {0.25, Qt::SolidLine, false};
    case BorderStyle::Thin:
      return {0.5, Qt::SolidLine, false};
    case BorderStyle::Dotted:
      return {0.5, Qt::DotLine, false};
    case BorderStyle::Dashed:
      return {0.5, Qt::DashLine, false};
    case BorderStyle::DashDot:
      return {0.5, Qt::DashDotLine, false};
    case BorderStyle::DashDotDot:
      return {0.5, Qt::DashDotDotLine, false};
    case BorderStyle::Medium:
      return {1.25, Qt::SolidLine, false};
    case BorderStyle::MediumDashed:
      return {1.25, Qt::DashLine, false};
    case BorderStyle::MediumDashDot:
    case BorderStyle::SlantDashDot:
      return {1.25, Qt::DashDotLine, false};
    case BorderStyle::MediumDashDotDot:
      return {1.25, Qt::DashDotDotLine, false};
    case BorderStyle::Thick:
      return {2, Qt::SolidLine, false};
    case BorderStyle::Double:
      return {0.5, Qt::SolidLine, true};
  }
  return {0.5, Qt::SolidLine, false};
}

// One side of a cell: a horizontal line at `at` (a y) or a vertical one (an x), from `from` to
// `to` along it.
struct Segment {
  bool horizontal;
  engine::BorderStyle style;
  QRgb color;
  double at, from, to;
};

// Positions closer than this are one: cell edges are sums of widths and differ in the last bits.
constexpr double kSameEdge = 0.01;

void addSides(std::vector<Segment>& out, const CellPaint& cell) {
  using namespace engine::render;
  const engine::Borders& b = cell.style->borders;
  const auto& r = cell.borderRect;
  const double x2 = r.x + r.width, y2 = r.y + r.height;
  auto add = [&](const engine::BorderSide& side, bool horizontal, double at, double from, double to) {
    if (side.style == engine::BorderStyle::None) return;
    out.push_back({horizontal, side.style, colorOf(side.color, Qt::black).rgba(), at, from, to});
  };
  if (cell.sides & kTopSide) add(b.top, true, r.y, r.x, x2);
  if (cell.sides & kBottomSide) add(b.bottom, true, y2, r.x, x2);
  if (cell.sides & kLeftSide) add(b.left, false, r.x, r.y, y2);
  if (cell.sides & kRightSide) add(b.right, false, x2, r.y, y2);
}

// The borders of a page as few long lines: the side two neighbours share is drawn once, and the
// sides of a row or column of cells that meet end to end in one style become one line. A page
// of a few hundred bordered cells otherwise writes every side twice into the PDF, each with its
// own pen.
void paintBorders(QPainter& painter, std::vector<Segment> segments) {
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
    if (a.horizontal != b.horizontal) return a.horizontal;
    if (a.style != b.style) return a.style < b.style;
    if (a.color != b.color) return a.color < b.color;
    if (std::abs(a.at - b.at) >= kSameEdge) return a.at < b.at;
    return a.from < b.from;
  });
  QVector<QLineF> lines;
  for (std::size_t i = 0; i < segments.size();) {
    const Segment& group = segments[i];
    const Line line = lineOf(group.style);
    lines.clear();
    std::size_t j = i;
    for (; j < segments.size() && segments[j].horizontal == group.horizontal &&
           segments[j].style == group.style && segments[j].color == group.color;) {
      Segment joined = segments[j++];
      while (j < segments.size() && segments[j].horizontal == joined.horizontal &&
             segments[j].style == joined.style && segments[j].color == joined.color &&
             std::abs(segments[j].at - joined.at) < kSameEdge && segments[j].from <= joined.to + kSameEdge)
        joined.to = std::max(joined.to, segments[j++].to);
      // A double line is two lines on either side of the edge.
      const double offsets[2] = {line.twice ? -0.75 : 0, 0.75};
      for (int k = 0; k < (line.twice ? 2 : 1); ++k) {
        const double d = offsets[k];
        if (joined.horizontal) lines.append(QLineF(joined.from, joined.at + d, joined.to, joined.at + d));
        else lines.append(QLineF(joined.at + d, joined.from, joined.at + d, joined.to));
      }
    }
    painter.setPen(QPen(QColor::fromRgba(group.color), line.width, line.style, Qt::FlatCap));
    painter.drawLines(lines);
    i = j;
  }
}

Qt::Alignment horizontalFlag(engine::HAlign a) {
  switch (a) {
    case engine::HAlign::Center:
    case engine::HAlign::CenterContinuous:
      return Qt::AlignHCenter;
    case engine::HAlign::Right:
      return Qt::AlignRight;
    case engine::HAlign::Justify:
    case engine::HAlign::Distributed:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft;
  }
}

Qt::Alignment verticalFlag(engine::VAlign a) {
  switch (a) {
    case engine::VAlign::Top:
      return Qt::AlignTop;
    case engine::VAlign::Center:
    case engine::VAlign::Justify:
    case engine::VAlign::Distributed:
      return Qt::AlignVCenter;
    default:
      return Qt::AlignBottom;
  }
}

}  // namespace

QFont sheetFont(const std::string& name, double points, bool bold, bool italic) {
  QFont font(QString::fromStdString(name));
  font.setPointSizeF(points);
  // Hinting rounds every advance to a whole device unit, and a device unit here is a point: a
  // 3-point font of a page fitted at 30 % would grow by a sixth, and the digit that sets the
  // column widths would be a whole point. The design's own advances scale with the page.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

namespace {

// A device of 72 dots per inch, on which a device unit is a point.
QPaintDevice& pointDevice() {
  static QImage paper = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return paper;
}

}  // namespace

double digitWidth(const engine::Workbook& book) {
  const engine::Font& normal = book.styles().get(engine::kDefaultStyle).font;
  const QFont font =
      sheetFont(normal.name, (normal.size > 0 ? normal.size : 11) * kMagnification, false, false);
  return QFontMetricsF(font, &pointDevice()).horizontalAdvance(QLatin1Char('0')) / kMagnification;
}

engine::render::TextWidth textWidth() {
  return [](const engine::Style& style, const std::string& text) {
    const QFont font = sheetFont(style.font.name, std::max(1.0, style.font.size) * kMagnification,
                                 style.font.bold, style.font.italic);
    return QFontMetricsF(font, &pointDevice()).horizontalAdvance(QString::fromStdString(text)) /
           kMagnification;
  };
}

const QFont& PagePainter::fontFor(const engine::Style& style, double scale) {
  const std::pair<const engine::Style*, double> key(&style, scale);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Point sizes are the sheet's; on a scaled page the font shrinks with the cells.
  QFont font =
      sheetFont(style.font.name, std::max(1.0, style.font.size) * fontScale_ * scale * kMagnification,
                style.font.bold, style.font.italic);
  font.setUnderline(style.font.underline);
  return fonts_.emplace(key, font).first->second;
}

// A text is shaped once per font: a page repeats its labels on every copy of it, and shaping
// them was most of the cost of a page. The values of thousands of pages are not kept: the cache
// starts afresh when it holds more than a few pages' worth.
const PagePainter::ShapedLine& PagePainter::shapedLine(const QFont& font, const QString& text,
                                                       QPaintDevice* device) {
  if (lines_.size() > kCachedTexts) lines_.clear();
  auto [it, added] = lines_.try_emplace({&font, text});
  ShapedLine& shaped = it->second;
  if (added) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    shaped.runs = layout.glyphRuns();
    shaped.width = line.naturalTextWidth() / kMagnification;
    shaped.height = (line.ascent() + line.descent()) / kMagnification;
    // The end of the text, trailing spaces included: what QFontMetricsF measures it at.
    shaped.advance = line.cursorToX(static_cast<int>(text.size())) / kMagnification;
  }
  return shaped;
}

double PagePainter::widthOf(const QFont& font, const QString& text, QPaintDevice* device) {
  return shapedLine(font, text, device).advance;
}

// One line of text in `box`, placed as drawText places it with `flags`.
void PagePainter::paintLine(QPainter& painter, const QRectF& box, int flags, const QFont& font,
                            const QString& text) {
  const ShapedLine& shaped = shapedLine(font, text, painter.device());
  double x = box.left(), y = box.top();
  if (flags & Qt::AlignRight) x = box.right() - shaped.width;
  else if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - shaped.width) / 2;
  if (flags & Qt::AlignBottom) y = box.bottom() - shaped.height;
  else if (flags & Qt::AlignVCenter) y = box.top() + (box.height() - shaped.height) / 2;
  for (const QGlyphRun& run : shaped.runs) painter.drawGlyphRun(QPointF(x, y) * kMagnification, run);
}

// Wrapped text is laid out once per font, text, box and flags: most wrapped cells of a paper are
// its labels, the same on every copy. drawText would also clip every cell to its box, which
// writes a clip into the PDF for each; only a block that reaches past its box is clipped here.
void PagePainter::paintBlock(QPainter& painter, const QRectF& box, int flags, const QFont& font,
                             const QString& text) {
  if (blocks_.size() > kCachedTexts) blocks_.clear();
  const QRectF frame = magnified(box);
  auto [it, added] = blocks_.try_emplace({&font, text, flags, frame.width(), frame.height()});
  TextBlock& block = it->second;
  if (added) block = layOutTextBlock(font, text, frame.size(), flags, painter.device());
  if (block.overflows) {
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
  }
  for (const QGlyphRun& run : block.runs) painter.drawGlyphRun(frame.topLeft(), run);
  if (block.overflows) painter.restore();
}

QRectF PagePainter::magnified(const QRectF& box) {
  return {box.topLeft() * kMagnification, box.size() * kMagnification};
}

QPageLayout PagePainter::pageLayout(int index) const {
  const auto& paper = job_.page(index).sheet->layout.paper;
  const QPageSize size(QSizeF(paper.width, paper.height), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool PagePainter::paint(QPagedPaintDevice& device) {
  std::vector<int> order(static_cast<std::size_t>(job_.pageCount()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  return paint(device, order);
}

bool PagePainter::paint(QPagedPaintDevice& device, const std::vector<int>& order) {
  return paint(device, order, [this](int index) { return std::optional<PagePlan>(plan(index)); });
}

PagePlan PagePainter::plan(int index) {
  const auto& ref = job_.page(index);
  return {ref.sheet->contents->page(*ref.page), job_.header(index), job_.footer(index)};
}

bool PagePainter::paint(QPagedPaintDevice& device, const std::vector<int>& order, const PlanSource& planOf) {
  if (order.empty()) return true;
  fonts_.clear();
  lines_.clear();
  blocks_.clear();
  device.setPageLayout(pageLayout(order.front()));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dpi = device.logicalDpiX();
  fontScale_ = 72.0 / device.logicalDpiY();
  for (std::size_t n = 0; n < order.size(); ++n) {
    const int i = order[n];
    if (n > 0) {
      device.setPageLayout(pageLayout(i));
      if (!device.newPage()) return false;
    }
    painter.resetTransform();
    // The device's page starts at its printable area; our coordinates are the paper's.
    const QRectF paper = device.pageLayout().paintRectPoints();
    painter.scale(dpi / 72.0, dpi / 72.0);
    painter.translate(-paper.left(), -paper.top());
    const std::optional<PagePlan> plan = planOf(i);
    if (!plan) {
      painter.end();
      return false;
    }
    paintPage(painter, i, *plan);
  }
  return painter.end();
}

void PagePainter::paintPage(QPainter& painter, int index, const PagePlan& plan) {
  const auto& ref = job_.page(index);
  const SheetLayout& layout = ref.sheet->layout;
  const std::vector<CellPaint>& cells = plan.cells;
  const SheetLayout::Rect area = layout.cellRect(*ref.page, ref.page->cells);
  painter.save();
  painter.setClipRect(QRectF(area.x, area.y, area.width, area.height));
  for (const CellPaint& c : cells)
    if (!c.covered) paintFill(painter, c);
  // Text before borders, so a line is never hidden under the text of a cell that runs over. The
  // whole text of the page is drawn in one magnified frame: a transform per line would make the
  // PDF engine write the page's clip and state again for every line.
  const QTransform paper = painter.transform();
  painter.scale(1 / kMagnification, 1 / kMagnification);
  for (const CellPaint& c : cells) {
    if (c.covered || c.text.empty()) continue;
    const engine::Style& style = *c.style;
    const double scale = layout.scale;
    const QFont& cellFont = fontFor(style, scale);
    QFont font = cellFont;
    painter.setPen(colorOf(style.font.color, Qt::black));
    QRectF box(c.rect.x + kCellPadding * scale, c.rect.y,
               std::max(0.0, c.rect.width - 2 * kCellPadding * scale), c.rect.height);
    QString text = QString::fromStdString(c.text);
    int flags = static_cast<int>(horizontalFlag(c.align) | verticalFlag(style.alignment.vertical));
    if (style.alignment.wrap) {
      flags |= Qt::TextWordWrap;
    } else {
      // Widths are in points: fonts are magnified and their metrics shrunk back (see kMagnification).
      const double width = widthOf(cellFont, text, painter.device());
      if (c.number && !style.alignment.shrinkToFit && width > c.rect.width) {
        // A number is never shown in part.
        text = QStringLiteral("###");
      } else if (style.alignment.shrinkToFit && width > box.width() && width > 0) {
        font.setPointSizeF(font.pointSizeF() * box.width() / width);
      } else if (width > box.width() && !c.number) {
        // Runs over the empty neighbours as far as they go, and is cut off where they end.
        const bool fromRight = c.align == engine::HAlign::Right;
        const bool centred = c.align == engine::HAlign::Center || c.align == engine::HAlign::CenterContinuous;
        double x = fromRight ? box.right() - width : centred ? box.center().x() - width / 2 : box.left();
        // Characters wholly outside are left out rather than drawn under the clip.
        const QFontMetricsF metrics(font, painter.device());
        auto advance = [&](const QString& part) { return metrics.horizontalAdvance(part) / kMagnification; };
        // The characters kept are those that start before the right edge: found by halving, since
        // measuring every shorter text in turn made a long text quadratic.
        if (!fromRight && text.size() > 1 && x + advance(text.left(text.size() - 1)) >= c.spillRight) {
          qsizetype keep = 1, beyond = text.size();  // at `keep` all start before the edge, at `beyond` not
          while (beyond - keep > 1) {
            const qsizetype mid = keep + (beyond - keep) / 2;
            (x + advance(text.left(mid - 1)) < c.spillRight ? keep : beyond) = mid;
          }
          if (text.at(keep - 1).isHighSurrogate() && keep < text.size()) ++keep;
          text.truncate(keep);
        }
        qsizetype dropped = 0;
        while (fromRight && text.size() - dropped > 1 && x + advance(text.mid(dropped, 1)) <= c.spillLeft) {
          const int cut = text.at(dropped).isHighSurrogate() && text.size() - dropped > 2 ? 2 : 1;
          x += advance(text.mid(dropped, cut));
          dropped += cut;
        }
        text.remove(0, dropped);
        painter.save();
        painter.setClipRect(
            magnified(QRectF(c.spillLeft, c.rect.y, c.spillRight - c.spillLeft, c.rect.height)),
            Qt::IntersectClip);
        painter.setFont(font);
        painter.drawText(magnified(QRectF(x, box.y(), advance(text) + 1, box.height())),
                         static_cast<int>(Qt::AlignLeft | verticalFlag(style.alignment.vertical)), text);
        painter.restore();
        continue;
      }
    }
    if (!style.alignment.wrap && font == cellFont) {
      paintLine(painter, box, flags, cellFont, text);
      continue;
    }
    // Justified lines are spread by drawText as it draws them.
    if (style.alignment.wrap && !(flags & Qt::AlignJustify)) {
      paintBlock(painter, box, flags, cellFont, text);
      continue;
    }
    painter.setFont(font);
    painter.drawText(magnified(box), flags, text);
  }
  painter.setTransform(paper);
  painter.setClipping(false);
  std::vector<Segment> sides;
  for (const CellPaint& c : cells) addSides(sides, c);
  paintBorders(painter, std::move(sides));
  painter.restore();
  const double fontTop = layout.headerMargin, fontBottom = layout.paper.height - layout.footerMargin;
  paintHeaderFooter(painter, plan.header, fontTop, true, layout);
  paintHeaderFooter(painter, plan.footer, fontBottom, false, layout);
}

void PagePainter::paintHeaderFooter(QPainter& painter, const engine::render::HeaderFooterLine& line, double y,
                                    bool top, const SheetLayout& layout) {
  if (line.empty()) return;
  const engine::Style& base = job_.page(0).sheet->sheet->workbook().styles().get(engine::kDefaultStyle);
  const double left = layout.marginLeft, width = layout.paper.width - layout.marginLeft - layout.marginRight;
  const std::pair<const std::vector<engine::render::TextRun>*, Qt::Alignment> sections[] = {
      {&line.left, Qt::AlignLeft}, {&line.center, Qt::AlignHCenter}, {&line.right, Qt::AlignRight}};
  painter.setPen(Qt::black);
  for (const auto& [runs, align] : sections) {
    if (runs->empty()) continue;
    // Runs of one section are laid side by side; their common baseline is the tallest's.
    std::vector<std::pair<QFont, QString>> parts;
    double total = 0, ascent = 0, height = 0;
    for (const auto& run : *runs) {
      // Headers and footers scale with the page, as the file format's default has it.
      const QFont font =
          sheetFont(run.font.empty() ? base.font.name : run.font,
                    (run.size > 0 ? run.size : base.font.size) * layout.scale * fontScale_ * kMagnification,
                    run.bold, run.italic);
      QFontMetricsF m(font, painter.device());
      total += m.horizontalAdvance(QString::fromStdString(run.text)) / kMagnification;
      ascent = std::max(ascent, m.ascent() / kMagnification);
      height = std::max(height, m.height() / kMagnification);
      parts.emplace_back(font, QString::fromStdString(run.text));
    }
    double x = align == Qt::AlignLeft    ? left
               : align == Qt::AlignRight ? left + width - total
                                         : left + (width - total) / 2;
    const double baseline = top ? y + ascent : y - (height - ascent);
    const QTransform paper = painter.transform();
    painter.scale(1 / kMagnification, 1 / kMagnification);
    for (const auto& [font, text] : parts) {
      painter.setFont(font);
      painter.drawText(QPointF(x, baseline) * kMagnification, text);
      x += QFontMetricsF(font, painter.device()).horizontalAdvance(text) / kMagnification;
    }
    painter.setTransform(paper);
  }
}

}  // namespace print
