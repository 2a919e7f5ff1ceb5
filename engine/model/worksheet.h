#pragma once
// One sheet of a workbook: sparse cells, row and column formats, merges, page breaks,
// protection, view and page setup. Every change goes through this class, and the rules a
// spreadsheet enforces (protected cells, limits on widths and heights) are enforced here for
// every caller; a refusal throws engine::Refused with a message a person can read.
//
// Cells are stored per row, sorted by column (see row_table.h), so a page of cells is copied
// without hashing and a whole sheet is written out in order.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/value.h"
#include "engine/formula/formula.h"
#include "engine/model/cell.h"
#include "engine/model/errors.h"
#include "engine/model/kept_content.h"
#include "engine/model/protection.h"
#include "engine/model/row_table.h"
#include "engine/model/style.h"

namespace engine {

class Workbook;

enum class Visibility : std::uint8_t { Visible, Hidden, VeryHidden };

// A column without a custom size uses the sheet's default.
struct ColumnInfo {
  std::optional<double> width;  // character units
  std::optional<StyleId> style;
  bool hidden = false;
  std::uint8_t outlineLevel = 0;  // of a grouped column, 0 when not grouped
  bool collapsed = false;
  friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

struct SheetView {
  CellAddr activeCell{1, 1};
  RangeAddr selection{{1, 1}, {1, 1}};
  bool showHeadings = true;
  bool showGridLines = true;
  int frozenRows = 0;  // rows above the split stay in view
  int frozenColumns = 0;
  int zoomPercent = 100;
  friend bool operator==(const SheetView&, const SheetView&) = default;
};

struct PageSetup {
  // Margins in inches, as the file format keeps them.
  double marginLeft = 0.7, marginRight = 0.7, marginTop = 0.75, marginBottom = 0.75;
  double marginHeader = 0.3, marginFooter = 0.3;
  int paperSize = 9;  // 9 = A4
  bool landscape = false;
  bool fitToPage = false;  // scale by fitToWidth/fitToHeight instead of `scale`
  int fitToWidth = 1;      // pages across; 0 = as many as needed
  int fitToHeight = 1;     // pages down; 0 = as many as needed
  int scale = 100;
  bool centerHorizontally = false;
  bool centerVertically = false;
  std::string headerText;  // OOXML header/footer codes, e.g. "&C&P / &N"
  std::string footerText;
  friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// What Copy takes from a sheet: the block's cells, their formats and its merges, held
// until pasted. Row heights and column widths are not part of it, as in the host.
struct Clipboard {
  const Workbook* book = nullptr;  // whose StyleTable the style ids belong to
  RangeAddr source;
  std::vector<std::pair<CellAddr, Cell>> cells;  // positions relative to source.first (0-based)
  std::vector<RangeAddr> merges;                 // relative, 0-based
};

class Worksheet {
public:
  Worksheet(Workbook& book, std::string name);
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  Workbook& workbook() { return book_; }
  const Workbook& workbook() const { return book_; }
  const std::string& name() const { return name_; }
  Visibility visibility() const { return visibility_; }

  // ---- reading cells
  // The stored cell, or nullptr when nothing is stored there.
  const Cell* cellAt(CellAddr a) const;
  // The cell's value, computing its formula if it is out of date.
  Value value(CellAddr a);
  // The Formula / FormulaR1C1 properties: the formula text, or the constant as text.
  std::string formulaA1(CellAddr a) const;
  std::string formulaR1C1(CellAddr a) const;
  // The format in force: the cell's own, else the row's, else the column's, else the default.
  StyleId effectiveStyle(CellAddr a) const;

  // Rows 1..maxRow() may hold cells or row settings; beyond, nothing.
  int maxRow() const { return rows_.last(); }
  // The first row after `row` / the last before it that may hold cells or row settings, 0
  // when there is none: walks a sheet by what it holds, not by its highest row.
  int nextRow(int row) const { return rows_.next(row); }
  int previousRow(int row) const { return rows_.previous(row); }
  std::span<const CellEntry> rowCells(int row) const;
  const RowInfo& rowInfo(int row) const;
  int maxColumn() const { return static_cast<int>(columns_.size()); }
  const ColumnInfo& columnInfo(int col) const;
  // The smallest rectangle holding every stored cell, or nullopt for an empty sheet.
  std::optional<RangeAddr> usedRange() const;
  // The cell holding a value that a backward search for "*" in values meets first:
  // the last row that holds any non-empty value, its rightmost such cell.
  std::optional<CellAddr> findLastValue();

  // ---- writing cells (refused on a locked cell of a protected sheet)
  void setValue(CellAddr a, const Value& v);
  void setFormula(CellAddr a, const formula::Formula& f);
  // A formula with the result a file recorded for it, which the cell shows until the formula
  // is first computed (on the first read of its value, or before a save). Used by the reader.
  void setFormulaWithCachedValue(CellAddr a, const formula::Formula& f, const Value& cached);
  // The Formula property's write: `text` is read as typed input (a leading "=" makes a
  // formula in A1 or R1C1, "001" a number, "15%" a percentage, "2020-1-5" a date, ...).
  // Throws Refused for a formula that does not parse.
  void enterText(CellAddr a, std::string_view text);
  // Values and formulas go; formats stay.
  void clearContents(const RangeAddr& r);

  // ---- formats (refused on a protected sheet unless its options allow formatting)
  void setCellStyle(CellAddr a, StyleId style);
  // Changes the format of every cell of the range through `edit`. Whole columns and whole
  // rows also change the column and row formats, so cells written later inherit them.
  void editStyle(const RangeAddr& r, const std::function<void(Style&)>& edit);
  void setColumnStyle(int firstCol, int lastCol, StyleId style);
  void setRowStyle(int firstRow, int lastRow, StyleId style);

  // Width in character units, 0 to 255; height in points, 0 to 409. Out of range is refused.
  void setColumnWidth(int firstCol, int lastCol, double width);
  void setRowHeight(int firstRow, int lastRow, double height);
  double columnWidth(int col) const;
  double rowHeight(int row) const;
  double defaultRowHeight() const { return defaultRowHeight_; }
  double defaultColumnWidth() const { return defaultColumnWidth_; }
  void setDefaultRowHeight(double points);
  void setDefaultColumnWidth(double width);
  // Fits each column to its longest displayed text (CJK characters count double).
  void autofitColumns(int firstCol, int lastCol);
  void setColumnsHidden(int firstCol, int lastCol, bool hidden);
  void setRowsHidden(int firstRow, int lastRow, bool hidden);
  // Outline groups and fitted heights as a file has them (levels 0 to 7).
  void setRowsOutline(int firstRow, int lastRow, int level, bool collapsed);
  void setColumnsOutline(int firstCol, int lastCol, int level, bool collapsed);
  void setFittedRowHeight(int row, double height);

  // ---- blocks and structure
  Clipboard copy(const RangeAddr& r) const;
  // Pastes at `topLeft`: values, formulas (relative references move with the block),
  // formats and merges. Refused when any target cell is locked on a protected sheet.
  void paste(const Clipboard& clip, CellAddr topLeft);
  // Deletes whole rows: rows below move up; formulas in every sheet follow, and references
  // into the deleted rows become #REF!. Column formats stay.
  void deleteRows(int firstRow, int count);
  // Deletes the cells of `r` with shift up. Only ranges of whole rows (the whole sheet
  // included) are supported; any other range is refused.
  void deleteCellsShiftUp(const RangeAddr& r);

  void merge(const RangeAddr& r);
  // Merged areas, ordered by their top row (then left column).
  const std::vector<RangeAddr>& merges() const { return merges_; }

  // Manual page break before `row`. At most kMaxRowBreaks per sheet, as the file formats allow.
  static constexpr int kMaxRowBreaks = 1023;
  void addRowBreak(int beforeRow);
  const std::vector<int>& rowBreaks() const { return rowBreaks_; }

  // ---- protection
  // A sheet protected with a password needs the same password to unprotect; unprotecting
  // an unprotected sheet does nothing. A wrong password is refused.
  void protect(std::string_view password, const ProtectionOptions& options = {});
  void unprotect(std::string_view password);
  bool isProtected() const { return protection_.enabled; }
  const SheetProtection& protection() const { return protection_; }
  // For the file reader: protection as a file stored it.
  void setProtection(const SheetProtection& p) { protection_ = p; }

  // ---- view and printing (not protected: they are the window's, not the sheet's)
  // What the file held beyond the model, for the next save (see kept_content.h), and how
  // many times rows were deleted or cells shifted since, which moves what it refers to.
  const KeptContent* kept() const { return kept_.get(); }
  void setKept(std::shared_ptr<const KeptContent> k) { kept_ = std::move(k); }
  unsigned structureEdits() const { return structureEdits_; }

  SheetView& view() { return view_; }
  const SheetView& view() const { return view_; }
  PageSetup& pageSetup() { return pageSetup_; }
  const PageSetup& pageSetup() const { return pageSetup_; }

private:
  friend class Workbook;
  friend class Recalc;
  friend class WorkbookContext;
  void setVisibilityUnchecked(Visibility v) { visibility_ = v; }
  Cell& touchCell(CellAddr a);
  Cell* findCell(CellAddr a);
  void requireUnlocked(CellAddr a, const char* action) const;
  void requireUnlocked(const RangeAddr& r, const char* action) const;
  void requireFormatting(const char* action) const;
  void storeFormula(CellAddr a, const formula::Formula& f, const Value* cached);
  void storeValue(CellAddr a, const Value& v);
  void clearCell(CellAddr a);
  // Indexes into merges_ of the merged areas that touch rows first..last.
  std::pair<std::size_t, std::size_t> mergesTouchingRows(int first, int last) const;
  void insertMerge(const RangeAddr& r);

  Workbook& book_;
  std::string name_;
  Visibility visibility_ = Visibility::Visible;

  RowStore& touchRow(int row);
  RowTable rows_;
  std::vector<ColumnInfo> columns_;  // index col-1
  double defaultRowHeight_ = 14.25;
  double defaultColumnWidth_ = 8.43;
  std::vector<RangeAddr> merges_;  // sorted by top row, then left column
  int tallestMerge_ = 1;           // rows of the tallest merge ever added; bounds lookups
  std::vector<int> rowBreaks_;     // sorted
  SheetProtection protection_;
  SheetView view_;
  PageSetup pageSetup_;
  std::shared_ptr<const KeptContent> kept_;
  unsigned structureEdits_ = 0;
};

}  // namespace engine
