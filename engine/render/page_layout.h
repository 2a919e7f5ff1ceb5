#pragma once
// A sheet laid out into pages, as a desktop spreadsheet prints it: the printed area (cells
// with a value, a border or a fill, and merged areas), cut into pages by the manual row breaks
// and by automatic breaks where a page is full, scaled as the page setup asks (a fixed
// percentage, or fitted to pages across and down), and centred where asked. Hidden rows and
// columns take no space. Everything is in points; nothing here knows how text is drawn.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/worksheet.h"
#include "engine/render/paper.h"

namespace engine::render {

// The width of the digit 0 in the workbook's default font, in points: the unit of column
// widths. The painter measures it; 5.25 points is the digit of an 11-point font of common width.
inline constexpr double kDefaultDigitWidth = 5.25;

// The width on paper of a column `chars` character units wide: that many digits plus the
// cell's padding of 5/7 of a digit (5 pixels at a 7-pixel digit), as the file format defines it.
double columnWidthPoints(double chars, double digitWidth = kDefaultDigitWidth);

// A print job of more pages than this is refused before a page is laid out: the largest job of
// this system, 10,000 working papers, prints 8,202 pages, while one cell far out on a sheet
// would ask for millions of empty ones.
inline constexpr std::size_t kMaxPages = 50000;

// The refusal, naming the sheet, the pages it would print and the cell that lies furthest.
class TooManyPages : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One page: the block of cells it prints and where its top-left corner lands on the paper.
struct Page {
  RangeAddr cells;
  double originX = 0;  // points from the paper's left edge
  double originY = 0;  // points from the paper's top edge
};

struct SheetLayout {
  Size paper;
  double scale = 1;                                                         // 1 = 100 %
  double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // points
  double headerMargin = 0, footerMargin = 0;                                // points
  std::optional<RangeAddr> area;                                            // nothing to print when empty
  std::vector<Page> pages;                                                  // down, then over

  // Unscaled offsets from the area's left edge and top edge: columnX(area.first.col) is 0,
  // columnX(c + 1) - columnX(c) the width of column c (0 when hidden). Likewise for rows.
  double columnX(int col) const { return colX_[static_cast<std::size_t>(col - area->first.col)]; }
  double rowY(int row) const { return rowY_[static_cast<std::size_t>(row - area->first.row)]; }
  // The rectangle of cells on the paper of `page`, in points, scaled.
  struct Rect {
    double x, y, width, height;
  };
  Rect cellRect(const Page& page, const RangeAddr& cells) const;

  std::vector<double> colX_;  // area.cols() + 1 entries
  std::vector<double> rowY_;  // area.rows() + 1 entries
};

// The width of a text in a cell's font at 100 %, in points, as the painter will draw it.
using TextWidth = std::function<double(const Style& style, const std::string& text)>;

// The cells a sheet prints: from A1 to the last row and column with a value, a border or a fill,
// or a merged area; nullopt when there are none. Formats given to whole rows or columns alone do not
// count, so a grey margin beside the pages is not printed. With `textWidth`, the area also takes
// in the empty cells that the last text of a row runs over.
std::optional<RangeAddr> printedArea(const Worksheet& sheet, double digitWidth = kDefaultDigitWidth,
                                     const TextWidth& textWidth = {});

// Throws TooManyPages past kMaxPages.
SheetLayout layOutSheet(const Worksheet& sheet, double digitWidth = kDefaultDigitWidth,
                        const TextWidth& textWidth = {});

}  // namespace engine::render
