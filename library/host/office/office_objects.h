#pragma once
// The workbook and worksheet objects of the office host. Internal to the adapter.

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/address.h"
#include "library/host/office/cell_buffer.h"
#include "library/host/office/office_host.h"
#include "library/host/office/uno.h"

namespace host::office {

class OfficeWorkbook;

// The office's 0-based range address as the host's area.
Area areaOf(const css::table::CellRangeAddress& r);

class OfficeWorksheet final : public Worksheet {
public:
  // The SDK's Reference has no move constructor: a reference is taken and copied once.
  OfficeWorksheet(OfficeWorkbook& book, const Reference<css::sheet::XSpreadsheet>& sheet, std::string name);

  const Reference<css::sheet::XSpreadsheet>& uno() const { return sheet_; }
  bool isActive() const;
  // Sends the buffered writes of this sheet.
  void flushWrites();
  // Sends the block copy into this sheet that is held back, if any.
  void flushPaste();
  bool hasPendingWrites() const { return !pending_.empty(); }
  // The cursor as the person left it in the office's view, then as the commands moved it.
  Area selectionArea() const { return selection_; }
  engine::CellAddr cursor() const { return {cursor_.firstRow, cursor_.firstColumn}; }
  // Where the person's selection stands when the command starts: the cursor on its first cell.
  void startFrom(const Area& selection) {
    selection_ = selection;
    cursor_ = Area::cell(selection.firstRow, selection.firstColumn);
  }
  // Sends the buffered row heights of this sheet.
  void flushRowHeights();
  // Formula results read since the last write are no longer current.
  void formulasChanged() { formulaValues_.clear(); }
  // Cells known to hold a number format of their own, which typed input leaves as it is: a page
  // template written page after page is asked once. Forgotten when cells move.
  bool keepsItsFormat(engine::CellAddr cell) const { return formatted_.count({cell.row, cell.col}) > 0; }
  void hasItsFormat(engine::CellAddr cell) { formatted_.insert({cell.row, cell.col}); }
  // The sheet's position in its workbook, for block copies between sheets.
  short index();

  Workbook& workbook() override;
  std::string name() const override { return name_; }
  bool visible() const override;
  void setVisible(bool visible) override;
  void select() override;
  void protect(std::string_view password) override;
  void protect(std::string_view password, const ProtectOptions& options) override;
  void unprotect(std::string_view password) override;
  bool protectContents() const override;
  void printPreview() override;
  void printOut(int copies, bool collate) override;
  void paste() override;
  Range range(std::string_view address) override;
  Range columns(std::string_view address) override;
  Range rows(std::string_view address) override;

protected:
  Variant value(const Area& a) override;
  void setValue(const Area& a, const Variant& v) override;
  std::string formula(const Area& a, bool r1c1) override;
  void setFormula(const Area& a, std::string_view text, bool r1c1) override;
  void clearContents(const Area& a) override;
  int fontColorIndex(const Area& a) override;
  void setFontColorIndex(const Area& a, int index) override;
  int interiorColorIndex(const Area& a) override;
  void setInteriorColorIndex(const Area& a, int index) override;
  int interiorPattern(const Area& a) override;
  void setInteriorPattern(const Area& a, int pattern) override;
  double columnWidth(const Area& a) override;
  void setColumnWidth(const Area& a, double width) override;
  double rowHeight(const Area& a) override;
  void setRowHeight(const Area& a, double height) override;
  void autofitColumns(const Area& a) override;
  bool hidden(const Area& a) override;
  void setHidden(const Area& a, bool hidden) override;
  void select(const Area& a) override;
  void activate(const Area& a) override;
  void copy(const Area& a) override;
  void remove(const Area& a, Shift shift) override;
  std::optional<Area> find(const Area& a, std::string_view what, LookIn lookIn,
                           SearchDirection direction) override;

private:
  friend class OfficeWorkbook;
  Reference<css::table::XCellRange> cellRange(const Area& a) const;
  // Rows given one height in one call each; false (nothing lost) where the office's view could
  // not take them, and the caller sets them run by run.
  bool setHeightThroughView(int height, const std::vector<std::pair<int, int>>& runs);
  Reference<css::beans::XPropertySet> rangeProperties(const Area& a) const;
  // Refusals the office does not make through its API: what a protected sheet keeps.
  void requireWritable(const Area& a, const char* action);
  void requireFormattable(const Area& a, const char* action);
  void requireActive(const Area& a, const char* action) const;
  void write(const Area& a, const std::function<CellContent(int row, int column)>& content);
  void readBlock(int row, int column);
  Variant readFormulaValue(int row, int column);
  // Before an operation the buffer cannot follow: writes sent, reads forgotten.
  void settle();
  bool isProtected();
  std::string describe(const Area& a) const;
  Places places(const Area& a) const;

  OfficeWorkbook& book_;
  Reference<css::sheet::XSpreadsheet> sheet_;
  std::string name_;
  short index_ = -1;
  PendingWrites pending_;
  ReadCache cache_;
  std::map<std::pair<int, int>, Variant> formulaValues_;
  std::map<int, int> pendingHeights_;  // row -> height in 1/100 mm
  std::set<std::pair<int, int>> formatted_;
  // A block copy held back until the office is next asked anything: the block pasted right
  // below it, from right below its source, with nothing written in between, joins it (a page's
  // two blocks go over as one copy).
  struct PendingPaste {
    short sourceSheet;
    Area from;
    engine::CellAddr to;
    std::string where;
  };
  std::optional<PendingPaste> pendingPaste_;
  std::optional<bool> protected_;
  bool allowFormatting_ = false;
  mutable std::optional<bool> visible_;
  Area selection_ = Area::cell(1, 1);
  Area cursor_ = Area::cell(1, 1);
};

class OfficeWorkbook final : public Workbook {
public:
  OfficeWorkbook(OfficeApplication& app, const Reference<css::frame::XModel>& model, bool openedHere);
  ~OfficeWorkbook() override;

  OfficeApplication& application() { return app_; }
  const Reference<css::frame::XModel>& model() const { return model_; }
  bool openedHere() const { return openedHere_; }
  // Every sheet's held-back block copies and buffered writes sent, in that order; formula results
  // read before are no longer current.
  void flushWrites();
  void flushPastes();
  bool hasPendingWrites() const;
  // Writes, then the active sheet and the cursor, sent to the office's view when a command moved
  // them: a command that did not leaves the person's place as it was.
  void flushView();
  // A command selected a sheet or cells of this workbook.
  void viewMoved() { viewMoved_ = true; }
  // Formula results read before a write are no longer current, on any sheet.
  void formulasStale();
  // From the first change a command makes until the work is handed over (flushView) or the
  // workbook is let go, the office does not repaint after every call: its controllers and
  // actions are locked, and unlocked on every path, before the office saves, prints or shows the
  // view. (Its automatic calculation stays on: a command reads formula results after most of its
  // writes, and holding it only moved the same recalculation into calls of its own.)
  void quiet();
  void loud();
  // A percentage or date typed into a General cell gives the cell that format.
  void applyTypedFormat(OfficeWorksheet& sheet, engine::CellAddr cell, const std::string& format);
  void setActive(OfficeWorksheet& sheet) { active_ = &sheet; }
  OfficeWorksheet& wrap(const std::string& name);

  std::string name() const override;
  std::filesystem::path path() const override;
  void protect(std::string_view password) override;
  void unprotect(std::string_view password) override;
  bool protectStructure() const override;
  std::size_t sheetCount() const override;
  Worksheet& sheet(std::size_t index) override;
  Worksheet& worksheet(std::string_view name) override;
  bool hasWorksheet(std::string_view name) const override;
  Worksheet& activeSheet() override;
  void activate() override { app_.activate(*this); }
  // The office hashes a password itself, with salts of its own, whenever it protects.
  void renewSalts(std::string_view, std::string_view) override {}
  bool saved() const override;
  void saveAs(const std::filesystem::path& file) override;
  void close() override;

private:
  std::vector<std::string> sheetNames() const;
  // The document's number formats, with the keys of the format codes asked for so far and
  // whether a key is the General format.
  const Reference<css::util::XNumberFormats>& numberFormats();
  sal_Int32 numberFormatKey(const std::string& code);
  bool isGeneral(sal_Int32 key);

  OfficeApplication& app_;
  Reference<css::frame::XModel> model_;
  Reference<css::sheet::XSpreadsheetDocument> document_;
  bool openedHere_;
  mutable std::optional<std::vector<std::string>> names_;
  mutable std::optional<bool> structure_;
  std::vector<std::unique_ptr<OfficeWorksheet>> sheets_;
  OfficeWorksheet* active_ = nullptr;
  bool viewMoved_ = false;
  bool quiet_ = false;
  Reference<css::util::XNumberFormats> numberFormats_;
  std::map<std::string, sal_Int32> formatKeys_;
  std::map<sal_Int32, bool> generalKeys_;
};

}  // namespace host::office
