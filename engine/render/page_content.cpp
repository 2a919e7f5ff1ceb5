/*
 * Turns one page's block of cells into paint records. The constructor records the height of the
 * tallest merged area once. page() uses that height to binary-search the merges, which it relies
 * on being ordered by top row, for those that can reach the block. It then passes each shown cell,
 * and each merged area whose anchor lies elsewhere, to addCell. addCell works out the cell's
 * rectangles, the border sides that show, its display text and how far that text may spill.
 */
#include "engine/render/page_content.h"

#include <algorithm>

#include "engine/base/number_format.h"
#include "engine/model/workbook.h"

namespace engine::render {

namespace {

bool showsSomething(const Cell& c) { return !c.value.isEmpty() || !c.formula.empty(); }

HAlign resolvedAlignment(HAlign a, const Value& v) {
  if (a != HAlign::General) return a;
  if (v.isNumber()) return HAlign::Right;
  if (v.isBoolean() || v.isError()) return HAlign::Center;
  return HAlign::Left;
}

}  // namespace

PageContents::PageContents(Worksheet& sheet, const SheetLayout& layout) : sheet_(sheet), layout_(layout) {
  for (const RangeAddr& m : sheet.merges()) tallestMerge_ = std::max(tallestMerge_, m.rows());
}

std::vector<CellPaint> PageContents::page(const Page& page) {
  const RangeAddr& block = page.cells;
  const auto& merges = sheet_.merges();
  // No merge starting above this row can reach the block. For example, if the block starts at row
  // 40 and the tallest merge is 5 rows high, a merge starting at row 36 reaches row 40 at most.
  const int lowestTop = block.first.row - tallestMerge_ + 1;
  auto it = std::lower_bound(merges.begin(), merges.end(), lowestTop,
                             [](const RangeAddr& m, int row) { return m.first.row < row; });
  std::vector<const RangeAddr*> touching;
  for (; it != merges.end() && it->first.row <= block.last.row; ++it)
    if (it->intersects(block)) touching.push_back(&*it);
  auto mergeOf = [&](CellAddr a) -> const RangeAddr* {
    for (const RangeAddr* m : touching)
      if (m->contains(a)) return m;
    return nullptr;
  };
  auto shown = [&](CellAddr a) {
    return block.contains(a) && !sheet_.rowInfo(a.row).hidden && !sheet_.columnInfo(a.col).hidden;
  };

  std::vector<CellPaint> out;
  for (int row = block.first.row; row <= block.last.row; ++row) {
    if (sheet_.rowInfo(row).hidden) continue;
    for (const CellEntry& e : sheet_.rowCells(row)) {
      if (e.col < block.first.col) continue;
      // Row cells come in column order, so the first cell past the block ends the row.
      if (e.col > block.last.col) break;
      if (sheet_.columnInfo(e.col).hidden) continue;
      addCell(out, page, {row, e.col}, e.cell, mergeOf({row, e.col}));
    }
  }
  // A merged area whose first cell lies on another page (or is hidden) still shows here.
  for (const RangeAddr* m : touching) {
    if (shown(m->first)) continue;
    // The anchor is painted with the whole merged area as its rectangle, which may begin left of
    // or above this page's origin.
    if (const Cell* c = sheet_.cellAt(m->first)) addCell(out, page, m->first, *c, m);
  }
  return out;
}

void PageContents::addCell(std::vector<CellPaint>& out, const Page& page, CellAddr at, const Cell& cell,
                           const RangeAddr* merge) {
  CellPaint p;
  p.style = &sheet_.workbook().styles().get(cell.style);
  const bool anchor = merge && merge->first == at;
  p.borderRect = layout_.cellRect(page, RangeAddr::cell(at));
  // Only the anchor gets the merged area's rectangle; every cell, the anchor included, keeps its
  // own rectangle for borders.
  p.rect = anchor ? layout_.cellRect(page, *merge) : p.borderRect;
  if (merge) {
    p.sides = static_cast<unsigned char>(
        (at.col == merge->first.col ? kLeftSide : 0) | (at.col == merge->last.col ? kRightSide : 0) |
        (at.row == merge->first.row ? kTopSide : 0) | (at.row == merge->last.row ? kBottomSide : 0));
  }
  if (merge && !anchor) {
    p.covered = true;
    out.push_back(std::move(p));
    return;
  }
  // A cell with a formula shows what sheet_.value returns for it, not its stored value.
  const Value v = cell.formula.empty() ? cell.value : sheet_.value(at);
  if (!v.isEmpty()) p.text = formatValue(v, p.style->numberFormat);
  p.number = v.isNumber();
  p.align = resolvedAlignment(p.style->alignment.horizontal, v);
  p.spillLeft = p.rect.x;
  p.spillRight = p.rect.x + p.rect.width;
  if (!p.text.empty() && v.isText() && !merge && !p.style->alignment.wrap) {
    // Up to the nearest neighbour that shows something, or the page's edge.
    const auto cells = sheet_.rowCells(at.row);
    const auto self = std::lower_bound(cells.begin(), cells.end(), at.col,
                                       [](const CellEntry& e, int col) { return e.col < col; });
    // Both limits start one column past the page's edges, so spilling stops at the page even when
    // no neighbour lies in that direction. The cell's own entry is found by binary search within
    // the row.
    int right = page.cells.last.col + 1, left = page.cells.first.col - 1;
    for (auto r = self + 1; r != cells.end(); ++r)
      if (showsSomething(r->cell)) {
        right = std::min(right, r->col);
        break;
      }
    for (auto l = self; l != cells.begin();)
      if (showsSomething((--l)->cell)) {
        left = std::max(left, l->col);
        break;
      }
    // Text runs the way it is aligned: to the right, to the left, or both ways when centred.
    const bool towardsRight = p.align != HAlign::Right, towardsLeft = p.align != HAlign::Left;
    // Take a centred cell at column 3 on a page of columns 1 to 10, with the nearest filled
    // neighbours at columns 1 and 7. Here left is 1 and right is 7, so the text may run from
    // column 2 to column 6.
    const SheetLayout::Rect edges = layout_.cellRect(
        page, {{at.row, towardsLeft ? left + 1 : at.col}, {at.row, towardsRight ? right - 1 : at.col}});
    p.spillLeft = edges.x;
    p.spillRight = edges.x + edges.width;
  }
  out.push_back(std::move(p));
}

}  // namespace engine::render
