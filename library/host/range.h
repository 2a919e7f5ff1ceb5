#pragma once
// A range of cells on one worksheet: a small value that names the sheet and the rectangle, with
// the operations the commands call on it. Every operation goes to the worksheet that owns the
// cells, so a range stays valid as long as its workbook is open.

#include <optional>
#include <string>
#include <string_view>

#include "library/host/variant.h"

namespace host {

class Worksheet;

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// The host's special colour indexes; 0 to 56 are palette indexes.
inline constexpr int kColorIndexNone = -4142;
inline constexpr int kColorIndexAutomatic = -4105;
// Interior patterns the commands use.
inline constexpr int kPatternSolid = 1;
inline constexpr int kPatternNone = -4142;

// A column as its letters: 35 -> "AI".
std::string columnLetters(int column);

enum class Shift : int { Up = -4162, ToLeft = -4159 };
enum class LookIn : int { Formulas = -4123, Values = -4163 };
enum class SearchDirection : int { Next = 1, Previous = 2 };

// An inclusive rectangle, 1-based. Whole columns run over every row, whole rows over every column.
struct Area {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;

  static Area cell(int row, int column) { return {row, column, row, column}; }
  static Area wholeSheet() { return {1, 1, kMaxRows, kMaxColumns}; }
  int rows() const { return lastRow - firstRow + 1; }
  int columns() const { return lastColumn - firstColumn + 1; }
  bool isWholeColumns() const { return firstRow == 1 && lastRow == kMaxRows; }
  bool isWholeRows() const { return firstColumn == 1 && lastColumn == kMaxColumns; }
  bool contains(int row, int column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
  friend bool operator==(const Area&, const Area&) = default;
};

class Range {
public:
  Range(Worksheet& sheet, const Area& area) : sheet_(&sheet), area_(area) {}

  Worksheet& worksheet() const { return *sheet_; }
  const Area& area() const { return area_; }
  // "B3" or "A1:L9" (relative form, no dollar signs).
  std::string address() const;

  // ---- contents
  // The value of the top-left cell (a date-formatted number reads as a date).
  Variant value() const;
  // Writes every cell. A text is read as typed input, as the host reads it.
  void setValue(const Variant& v) const;
  // The formula of the top-left cell, or its constant as text.
  std::string formula() const;
  std::string formulaR1C1() const;
  // Typed input into every cell: "=..." in A1 or R1C1 makes a formula, "001" the number 1, a
  // date text a date, "" empties the cell.
  void setFormula(std::string_view text) const;
  void setFormulaR1C1(std::string_view text) const;
  void clearContents() const;

  // ---- formats
  int fontColorIndex() const;
  void setFontColorIndex(int index) const;
  int interiorColorIndex() const;  // kColorIndexNone without a fill
  void setInteriorColorIndex(int index) const;
  int interiorPattern() const;
  void setInteriorPattern(int pattern) const;
  double columnWidth() const;  // of the first column, in character units
  void setColumnWidth(double width) const;
  double rowHeight() const;  // of the first row, in points
  void setRowHeight(double height) const;
  void autofitColumns() const;  // Columns.AutoFit
  // Whole rows or whole columns only, as in the host.
  bool hidden() const;
  void setHidden(bool hidden) const;

  // ---- position and cursor
  int row() const { return area_.firstRow; }
  int column() const { return area_.firstColumn; }
  // The n-th row (1-based) of the range, and a cell relative to its top-left corner.
  Range rows(int n) const;
  Range cells(int row, int column) const;
  // Selecting needs the range's sheet to be the active sheet.
  void select() const;
  void activate() const;

  // ---- blocks
  // Puts the block on the host's clipboard; Worksheet::paste puts it down.
  void copy() const;
  void remove(Shift shift) const;  // Delete(Shift)
  // The first cell after (Next) or before (Previous) the range's top-left cell, in row order,
  // wrapping around the range, whose value (LookIn::Values) or formula text matches `what`;
  // "*" and "?" are wildcards, and a match may be part of the text. Nullopt when none matches.
  std::optional<Range> find(std::string_view what, LookIn lookIn = LookIn::Formulas,
                            SearchDirection direction = SearchDirection::Next) const;

private:
  Worksheet* sheet_;
  Area area_;
};

}  // namespace host
