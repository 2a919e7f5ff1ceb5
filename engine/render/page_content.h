#pragma once
// What a page shows, cell by cell, ready to paint: where each cell or merged area lands on
// the paper, its format, and its value as the number format displays it. The painter only
// measures and draws text; which cells a page holds, which cell of a merged area speaks for it
// and how far an unwrapped text may run over its empty neighbours are decided here.

#include <string>
#include <vector>

#include "engine/model/worksheet.h"
#include "engine/render/page_layout.h"

namespace engine::render {

// Sides of a cell whose borders show.
enum BorderSides : unsigned char {
  kLeftSide = 1,
  kRightSide = 2,
  kTopSide = 4,
  kBottomSide = 8,
  kAllSides = 15
};

struct CellPaint {
  SheetLayout::Rect rect;  // the cell, or the whole merged area, on paper (points)
  const Style* style = nullptr;
  bool covered = false;  // a cell under a merged area: only its borders show
  // The cell's own rectangle, and the sides whose borders show: inside a merged area only the
  // sides on the area's outline.
  SheetLayout::Rect borderRect;
  unsigned char sides = kAllSides;
  std::string text;             // as displayed; empty for none
  bool number = false;          // a number too wide for its cell shows "###" instead
  HAlign align = HAlign::Left;  // General resolved: numbers right, text left, others centred
  // An unwrapped text may run over empty neighbours up to these edges (paper points): to the
  // right when aligned left, to the left when aligned right, both ways when centred.
  double spillLeft = 0, spillRight = 0;
};

// The cells of one sheet page by page. Built once per sheet: it keeps the sheet's merged
// areas indexed for the pages.
class PageContents {
public:
  PageContents(Worksheet& sheet, const SheetLayout& layout);
  std::vector<CellPaint> page(const Page& page);

private:
  void addCell(std::vector<CellPaint>& out, const Page& page, CellAddr at, const Cell& cell,
               const RangeAddr* merge);

  Worksheet& sheet_;
  const SheetLayout& layout_;
  int tallestMerge_ = 1;
};

}  // namespace engine::render
