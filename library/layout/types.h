#pragma once
// The vocabulary of the layout facts: a column by its letters, a cell map line, a row height
// within a page, a page block, a page layout. Constants only, standard library only, so that the
// template builder, the commands and the tests read the same facts.

#include <cstddef>
#include <span>
#include <string_view>

namespace layout {

// "AH" -> 34, at compile time.
consteval int column(std::string_view letters) {
  int c = 0;
  for (char ch : letters) c = c * 26 + (ch - 'A' + 1);
  return c;
}

// One line of a cell map: the parameter column of the row, the cell of the page template.
struct CellCopy {
  int fromColumn;
  int toRow;
  int toColumn;
};

// cellCopy("AJ", "G23"): column AJ of the row into G23 of the page template.
consteval CellCopy cellCopy(std::string_view fromColumn, std::string_view toCell) {
  std::size_t digits = 0;
  while (digits < toCell.size() && (toCell[digits] < '0' || toCell[digits] > '9')) ++digits;
  int row = 0;
  for (char ch : toCell.substr(digits)) row = row * 10 + (ch - '0');
  return {column(fromColumn), row, column(toCell.substr(0, digits))};
}

// A height in points for the row `offset` rows below a page's first row.
struct RowHeight {
  int offset;
  double points;
};

// A block of a page template, copied and pasted as one: its range as the template's own
// addresses spell it, and the rows the paste row advances by after it.
struct Block {
  std::string_view range;  // "A1:l9"
  int rows;
};

// The top-left cell of a range, "J1:L2" -> "J1", for checking at compile time that a fixed
// cell and the block the template merges around it agree.
constexpr std::string_view topLeft(std::string_view range) {
  const std::size_t colon = range.find(':');
  return colon == std::string_view::npos ? range : range.substr(0, colon);
}

// One page type: the page template and the generated sheet the pages are stacked on, the two
// blocks of a page, the number text, the cell map from a parameter row into the template, and
// the formats of the generated sheet. The page template is built with the same widths and
// heights, so it prints as the pages will.
struct PageLayout {
  std::string_view pageTemplate;    // the hidden sheet the values are copied into ("设备")
  std::string_view generatedSheet;  // the sheet the pages are stacked on
  int directoryRow;                 // its row in the home directory
  Block block1;
  Block block2;
  std::string_view numberCell;                // the number text's cell on the page template
  std::string_view numberPrefix;              // written before the paper number ("设备底稿编号：00")
  std::span<const CellCopy> cellMap;          // in the order the values are written
  std::span<const double> columnWidths;       // from column A on
  double rowHeight;                           // every row of the generated sheet
  std::span<const RowHeight> pageRowHeights;  // rows of one page that differ, by offset
  std::string_view marginColumns;             // greyed right of the pages ("M:IV")
  std::string_view restCell;                  // selected when the sheet is left
  // What the generated sheet holds when no page has been made (a fresh workbook, or cleared).
  std::string_view placeholderCell;
  std::string_view placeholder;

  constexpr int pageRows() const { return block1.rows + block2.rows; }
  constexpr int columns() const { return static_cast<int>(columnWidths.size()); }
};

}  // namespace layout

namespace layout {

// The bounds of a row pass over a parameter sheet.
struct RowPassBounds {
  int firstRow;
  int lastRow;                     // the last row the pass may visit
  int lookAhead;                   // empty rows looked at below an empty row
  std::string_view endOfDataCell;  // selected on the active sheet when the data ends
};

// A valuation formula the row pass writes into a filled row: the column and the text, in the
// relative notation it is written in.
struct RowFormula {
  int column;
  std::string_view text;
};

}  // namespace layout
