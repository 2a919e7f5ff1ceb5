#pragma once
// A small layout vocabulary for drawing working papers onto engine worksheets: looks (font,
// alignment, number format, fill, lock), labelled boxes, merged fields, borders, sizes and the
// A4 page. Each sheet's source reads as a description of the paper: "label here, field there,
// a box around this block".
//
// Everything goes through the engine's public model; this file knows no sheet of the workbook.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/style.h"
#include "engine/model/worksheet.h"
#include "library/layout/types.h"

namespace xlt {

// The type face of every paper: the one an appraiser's desktop names 宋体.
inline constexpr std::string_view kFont = "宋体";

// A cell format built up step by step: Look().size(12).bold().center().
class Look {
public:
  Look();
  Look& size(double points);
  Look& bold();
  Look& color(int paletteIndex);  // font colour, classic palette
  Look& fill(int paletteIndex);   // solid interior colour
  Look& left();
  Look& center();
  Look& right();
  Look& top();
  Look& bottom();
  Look& wrap();
  Look& format(std::string_view numberFormat);
  Look& unlocked();

  const engine::Style& style() const { return style_; }

private:
  engine::Style style_;
};

// The looks shared by all papers.
namespace looks {
Look title();      // the paper's name at the top
Look label();      // a caption inside a box, centred
Look fieldLeft();  // a longer value or text, left, wrapped
Look note();       // small grey explanation
Look section();    // a bar naming a part of the paper
Look caption();    // a vertical caption down a narrow column: one character per line
Look signature();  // the sign-off lines of a paper, top-left
}  // namespace looks

class Paper {
public:
  explicit Paper(engine::Worksheet& sheet);
  engine::Worksheet& sheet() { return sheet_; }

  // ---- content: `where` is a cell ("C5") or a block ("A2:L2"); a block is merged and the
  // content goes into its top-left cell. Every cell of the block takes the look.
  void text(std::string_view where, std::string_view text, const Look& look);
  void number(std::string_view where, double value, const Look& look);
  // An A1 formula with its leading "=", written as typed.
  void formula(std::string_view where, std::string_view formula, const Look& look);
  // A cell left free for a value the commands write later: only its look (and merge).
  void field(std::string_view where, const Look& look);
  // The look alone, over any block, without merging.
  void look(std::string_view where, const Look& look);

  // ---- lines: borders are drawn after the content and keep it.
  void grid(std::string_view block, engine::BorderStyle style = engine::BorderStyle::Thin);
  void outline(std::string_view block, engine::BorderStyle style = engine::BorderStyle::Thin);
  void lineBelow(std::string_view block, engine::BorderStyle style = engine::BorderStyle::Thin);
  void lineAbove(std::string_view block, engine::BorderStyle style = engine::BorderStyle::Thin);

  // ---- sizes
  // Widths of consecutive columns starting at `firstColumn` ("A").
  void widths(std::string_view firstColumn, const std::vector<double>& widths);
  void widths(std::string_view firstColumn, std::span<const double> widths);
  void width(std::string_view columns, double width);  // "C" or "P:U"
  void height(int row, double points);
  void heights(int firstRow, int lastRow, double points);
  // The sizes of a page template as its generated sheet gives every page: the page's column
  // widths, the sheet's row height on every row of the page, and the page's own row heights.
  void pageSizes(const layout::PageLayout& page);

  // ---- printing: A4, the given margins in centimetres, one page wide (and `pagesTall` pages
  // tall; 0 lets the height run over as many pages as the content needs).
  void printA4(bool landscape = false, int pagesTall = 1, double sideCm = 1.5, double topCm = 1.5);

private:
  engine::Worksheet& sheet_;
};

engine::RangeAddr block(std::string_view where);
engine::CellAddr cell(std::string_view where);

// The height in points that `text` needs in a wrapped cell `widthUnits` characters wide.
double wrappedHeight(std::string_view text, double widthUnits, double fontPoints);

}  // namespace xlt
