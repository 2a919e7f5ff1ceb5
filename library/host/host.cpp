#include "library/host/host.h"

namespace host {

// ---- Range: every operation goes to the sheet that owns the cells.

std::string columnLetters(int column) {
  std::string s;
  for (; column > 0; column = (column - 1) / 26)
    s.insert(s.begin(), static_cast<char>('A' + (column - 1) % 26));
  return s;
}

std::string Range::address() const {
  const Area& a = area_;
  if (a.isWholeColumns()) return columnLetters(a.firstColumn) + ":" + columnLetters(a.lastColumn);
  if (a.isWholeRows()) return std::to_string(a.firstRow) + ":" + std::to_string(a.lastRow);
  std::string first = columnLetters(a.firstColumn) + std::to_string(a.firstRow);
  if (a.rows() == 1 && a.columns() == 1) return first;
  return first + ":" + columnLetters(a.lastColumn) + std::to_string(a.lastRow);
}

Variant Range::value() const { return sheet_->value(area_); }
void Range::setValue(const Variant& v) const { sheet_->setValue(area_, v); }
std::string Range::formula() const { return sheet_->formula(area_, false); }
std::string Range::formulaR1C1() const { return sheet_->formula(area_, true); }
void Range::setFormula(std::string_view text) const { sheet_->setFormula(area_, text, false); }
void Range::setFormulaR1C1(std::string_view text) const { sheet_->setFormula(area_, text, true); }
void Range::clearContents() const { sheet_->clearContents(area_); }
int Range::fontColorIndex() const { return sheet_->fontColorIndex(area_); }
void Range::setFontColorIndex(int index) const { sheet_->setFontColorIndex(area_, index); }
int Range::interiorColorIndex() const { return sheet_->interiorColorIndex(area_); }
void Range::setInteriorColorIndex(int index) const { sheet_->setInteriorColorIndex(area_, index); }
int Range::interiorPattern() const { return sheet_->interiorPattern(area_); }
void Range::setInteriorPattern(int pattern) const { sheet_->setInteriorPattern(area_, pattern); }
double Range::columnWidth() const { return sheet_->columnWidth(area_); }
void Range::setColumnWidth(double width) const { sheet_->setColumnWidth(area_, width); }
double Range::rowHeight() const { return sheet_->rowHeight(area_); }
void Range::setRowHeight(double height) const { sheet_->setRowHeight(area_, height); }
void Range::autofitColumns() const { sheet_->autofitColumns(area_); }
bool Range::hidden() const { return sheet_->hidden(area_); }
void Range::setHidden(bool hidden) const { sheet_->setHidden(area_, hidden); }
void Range::select() const { sheet_->select(area_); }
void Range::activate() const { sheet_->activate(area_); }
void Range::copy() const { sheet_->copy(area_); }
void Range::remove(Shift shift) const { sheet_->remove(area_, shift); }

std::optional<Range> Range::find(std::string_view what, LookIn lookIn, SearchDirection direction) const {
  if (auto found = sheet_->find(area_, what, lookIn, direction)) return Range(*sheet_, *found);
  return std::nullopt;
}

Range Range::rows(int n) const {
  if (n < 1 || n > area_.rows())
    throw Error(Refusal::OutsideSheet, {sheet_->name(), address()},
                "row " + std::to_string(n) + " is outside the range " + address());
  const int row = area_.firstRow + n - 1;
  return Range(*sheet_, {row, area_.firstColumn, row, area_.lastColumn});
}

Range Range::cells(int row, int column) const {
  const int r = area_.firstRow + row - 1, c = area_.firstColumn + column - 1;
  if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns)
    throw Error(Refusal::OutsideSheet, {sheet_->name(), {}},
                "cell (" + std::to_string(row) + ", " + std::to_string(column) + ") of the range " +
                    address() + " lies outside the sheet");
  return Range(*sheet_, Area::cell(r, c));
}

// ---- Application: the active workbook's collections.

Worksheet& Application::worksheets(std::string_view name) { return activeWorkbook().worksheet(name); }
Range Application::range(std::string_view address) { return activeSheet().range(address); }
Range Application::cells(int row, int column) { return activeSheet().cells(row, column); }
Range Application::cells() { return activeSheet().cells(); }
Range Application::columns(std::string_view address) { return activeSheet().columns(address); }
Range Application::rows(std::string_view address) { return activeSheet().rows(address); }

}  // namespace host
