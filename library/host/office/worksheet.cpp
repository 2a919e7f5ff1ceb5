/*
 * OfficeWorksheet is the host's view of one sheet of an office document, with rows and columns
 * counted from 1 where the office counts from 0. Cell writes are buffered in pending_ and mirrored
 * in the read cache, and reads fetch aligned blocks through readBlock. A copy is held in
 * pendingPaste_ and joined with copies that continue it, and row heights wait in pendingHeights_;
 * the workbook flushes these in that order. Protection is checked here before writing, because the
 * office's API would write anyway. The selection and cursor are kept here, and the office shows
 * them only when the workbook flushes its view.
 */
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellDeleteMode.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/CellProtection.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/util/XSearchDescriptor.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include "engine/base/address.h"
#include "library/host/office/connection.h"
#include "library/host/office/formula_syntax.h"
#include "library/host/office/office_objects.h"
#include "library/host/office/printing.h"
#include "library/host/office/units.h"

namespace host::office {

namespace {

// 1 << 20 is 1048576 cells. write() calls the content function and buffers every cell one at a
// time, so larger areas are refused before anything is buffered.
constexpr long long kMaxCellsPerWrite = 1 << 20;

// The office's error codes as the error values the commands know.
ErrorValue errorValueOf(sal_Int32 code) {
  // Only the codes listed here have their own value; any other code becomes Value.
  switch (code) {
    case 532:
      return ErrorValue::Div0;
    case 524:
      return ErrorValue::Ref;
    case 525:
      return ErrorValue::Name;
    case 503:
      return ErrorValue::Num;
    case 521:
      return ErrorValue::Null;
    case 32767:
      return ErrorValue::NA;
    default:
      return ErrorValue::Value;
  }
}

// The host's wildcards as the office's regular expression; a match may be part of the text.
std::string wildcardRegex(std::string_view what) {
  // A pattern of stars only, or an empty one, finds no non-star character and becomes .+, which
  // matches any cell with text.
  if (what.find_first_not_of('*') == std::string_view::npos) return ".+";
  std::string re;
  // Example: a?c* becomes a.c.* and 1.5 becomes 1\.5, because regular expression characters are
  // escaped so they match themselves.
  for (char c : what) {
    if (c == '*') re += ".*";
    else if (c == '?') re += ".";
    else if (std::string_view("\\^$.|+()[]{}").find(c) != std::string_view::npos) (re += '\\') += c;
    else re += c;
  }
  return re;
}

}  // namespace

// Each office coordinate gains 1, in the order row, column, row, column: StartRow 0 and
// StartColumn 2 give row 1, column 3.
Area areaOf(const css::table::CellRangeAddress& r) {
  return {r.StartRow + 1, r.StartColumn + 1, r.EndRow + 1, r.EndColumn + 1};
}

OfficeWorksheet::OfficeWorksheet(OfficeWorkbook& book, const Reference<css::sheet::XSpreadsheet>& sheet,
                                 std::string name)
    : book_(book), sheet_(sheet), name_(std::move(name)) {}

Workbook& OfficeWorksheet::workbook() { return book_; }

std::string OfficeWorksheet::describe(const Area& a) const {
  // The result is the quoted sheet name, then !, then the range's address. Range takes a non-const
  // sheet, hence the const_cast.
  return "'" + name_ + "'!" + Range(const_cast<OfficeWorksheet&>(*this), a).address();
}

Places OfficeWorksheet::places(const Area& a) const {
  return {name_, Range(const_cast<OfficeWorksheet&>(*this), a).address()};
}

bool OfficeWorksheet::isActive() const {
  // A sheet is active only when its workbook is the application's active one and that workbook's
  // active sheet is this object. The first call may ask the office which sheet is shown.
  return book_.application().hasActiveWorkbook() && &book_.application().activeWorkbook() == &book_ &&
         &book_.activeSheet() == this;
}

short OfficeWorksheet::index() {
  // A negative index_ means not read yet. The office's range address of the sheet carries the
  // sheet's position in the document, and it is read once.
  if (index_ < 0) {
    index_ = guarded("cannot find the sheet '" + name_ + "'", [&] {
      Reference<css::sheet::XCellRangeAddressable> addressable(sheet_, UNO_QUERY_THROW);
      return addressable->getRangeAddress().Sheet;
    });
  }
  return index_;
}

Reference<css::table::XCellRange> OfficeWorksheet::cellRange(const Area& a) const {
  // Area coordinates count from 1 and the office's from 0, so each loses 1: row 1, column 1 is the
  // office's 0, 0.
  return sheet_->getCellRangeByPosition(a.firstColumn - 1, a.firstRow - 1, a.lastColumn - 1, a.lastRow - 1);
}

Reference<css::beans::XPropertySet> OfficeWorksheet::rangeProperties(const Area& a) const {
  return Reference<css::beans::XPropertySet>(cellRange(a), UNO_QUERY_THROW);
}

void OfficeWorksheet::requireActive(const Area& a, const char* action) const {
  if (!isActive())
    throw Error(Refusal::NotActiveSheet, places(a),
                std::string("cannot ") + action + " " + describe(a) + ": the sheet is not the active sheet");
}

bool OfficeWorksheet::isProtected() {
  // The office is asked once; protect and unprotect keep protected_ up to date after that.
  if (!protected_) {
    protected_ = guarded("cannot read the protection of '" + name_ + "'", [&] {
      return Reference<css::util::XProtectable>(sheet_, UNO_QUERY_THROW)->isProtected() != 0;
    });
  }
  return *protected_;
}

// The office lets its API write into a protected sheet; the commands' host does not, and the
// commands rely on the refusal.
void OfficeWorksheet::requireWritable(const Area& a, const char* action) {
  if (!isProtected()) return;
  // A held paste is flushed before reading, because the copied cells bring their own protection.
  book_.flushPastes();  // a copied block brings its cells' protection
  const bool locked = guarded("cannot read the cell protection of " + describe(a), [&] {
    auto props = rangeProperties(a);
    Reference<css::beans::XPropertyState> state(props, UNO_QUERY);
    // When the cells of the range differ in protection, the property state is ambiguous and the
    // range counts as locked, since at least one of its cells is.
    if (state.is() &&
        state->getPropertyState(ou("CellProtection")) == css::beans::PropertyState_AMBIGUOUS_VALUE)
      return true;  // some cells differ: some are locked
    return get<css::util::CellProtection>(props, "CellProtection").IsLocked != 0;
  });
  // The message depends on size: a single cell is called the cell, while a larger area is said to
  // hold locked cells.
  if (locked)
    throw Error(Refusal::LockedCells, places(a),
                std::string("cannot ") + action + " " + describe(a) +
                    (a.rows() * a.columns() == 1 ? ": the cell is locked and the sheet is protected"
                                                 : ": it holds locked cells and the sheet is protected"));
}

void OfficeWorksheet::requireFormattable(const Area&, const char* action) {
  // allowFormatting_ is set only by protect() with allowFormattingCells, so a protected sheet
  // refuses formatting unless that option was given.
  if (isProtected() && !allowFormatting_)
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                std::string("cannot ") + action + " on '" + name_ + "': the sheet is protected");
}

void OfficeWorksheet::settle() {
  // Every buffered write of the book goes in and the read cache and formatted_ are emptied. This
  // comes before office calls that change cells outside the buffers, so later reads come from the
  // office again.
  book_.flushWrites();
  cache_.forget();
  formatted_.clear();
}

// ---- the sheet

bool OfficeWorksheet::visible() const {
  // Visibility is read once and kept; setVisible updates visible_ after each change.
  if (!visible_) {
    visible_ = guarded("cannot read whether '" + name_ + "' is visible", [&] {
      return get<sal_Bool>(Reference<css::beans::XPropertySet>(sheet_, UNO_QUERY_THROW), "IsVisible") != 0;
    });
  }
  return *visible_;
}

void OfficeWorksheet::setVisible(bool show) {
  // A sheet already in the state asked for needs no checks, so even a protected structure gives no
  // refusal then.
  if (visible() == show) return;
  if (book_.protectStructure())
    throw Error(Refusal::ProtectedStructure, {name_, {}},
                "cannot " + std::string(show ? "show" : "hide") + " the sheet '" + name_ +
                    "': the workbook structure is protected");
  if (!show) {
    std::size_t shown = 0;
    // Every sheet is counted, wrapping any sheet not yet wrapped. A second-to-last visible sheet
    // can be hidden, but the last cannot.
    for (std::size_t i = 0; i < book_.sheetCount(); ++i) shown += book_.sheet(i).visible() ? 1 : 0;
    if (shown <= 1)
      throw Error(Refusal::LastVisibleSheet, {name_, {}},
                  "cannot hide the sheet '" + name_ + "': a workbook must keep at least one visible sheet");
  }
  guarded("cannot " + std::string(show ? "show" : "hide") + " the sheet '" + name_ + "'", [&] {
    put(Reference<css::beans::XPropertySet>(sheet_, UNO_QUERY_THROW), "IsVisible", sal_Bool(show));
  });
  visible_ = show;
  // Only the host's record of the active sheet moves here. The office's view follows when the
  // workbook flushes it.
  if (!show && &book_.activeSheet() == this) {
    // The host moves to the next visible sheet, or the one before when none follows.
    std::size_t here = 0;
    while (&book_.sheet(here) != this) ++here;
    for (std::size_t step = 1; step < book_.sheetCount(); ++step) {
      // When step is larger than here, here - step wraps round as an unsigned number and fails the
      // bound check. Example with four sheets and the last one hidden: step 1 tries 4, which is
      // out of range, then 2.
      for (std::size_t candidate : {here + step, here - step}) {
        if (candidate < book_.sheetCount() && book_.sheet(candidate).visible()) {
          book_.setActive(static_cast<OfficeWorksheet&>(book_.sheet(candidate)));
          return;
        }
      }
    }
  }
}

void OfficeWorksheet::select() {
  if (!visible())
    throw Error(Refusal::HiddenSheet, {name_, {}}, "cannot select the sheet '" + name_ + "': it is hidden");
  // The sheet becomes the host's active one, the view is marked to move, and its workbook is made
  // the active one.
  book_.setActive(*this);
  book_.viewMoved();
  book_.application().activate(book_);
}

void OfficeWorksheet::protect(std::string_view password) { protect(password, ProtectOptions{}); }

void OfficeWorksheet::protect(std::string_view password, const ProtectOptions& options) {
  // The office's own writes respect protection: what was written before must arrive before.
  book_.flushPastes();
  flushWrites();
  flushRowHeights();
  guarded("cannot protect the sheet '" + name_ + "'", [&] {
    Reference<css::util::XProtectable> p(sheet_, UNO_QUERY_THROW);
    // A sheet the office already counts as protected is protected again with this password,
    // so that the protection is the one asked for (block copies can leave a sheet flagged
    // protected without a password, and such a flag does not reach the file).
    if (p->isProtected()) {
      try {
        p->unprotect(ou(password));
      } catch (const css::lang::IllegalArgumentException&) {
        // Returning only ends the office call. protected_ and allowFormatting_ below are still
        // set.
        return;  // protected with another password: it stays as it is
      }
    }
    p->protect(ou(password));
  });
  protected_ = true;
  allowFormatting_ = options.allowFormattingCells;
}

void OfficeWorksheet::unprotect(std::string_view password) {
  // An unprotected sheet is left as it is and no password is checked.
  if (!isProtected()) return;
  bool wrong = false;
  guarded("cannot unprotect the sheet '" + name_ + "'", [&] {
    try {
      Reference<css::util::XProtectable>(sheet_, UNO_QUERY_THROW)->unprotect(ou(password));
    } catch (const css::lang::IllegalArgumentException&) {
      wrong = true;  // the office's message is not passed on: it may carry the password
    }
  });
  // The refusal is thrown outside guarded, so it reaches the caller as the host's own
  // WrongPassword error.
  if (wrong)
    throw Error(Refusal::WrongPassword, {name_, {}},
                "cannot unprotect the sheet '" + name_ + "': the password is not correct");
  protected_ = false;
  allowFormatting_ = false;
}

bool OfficeWorksheet::protectContents() const { return const_cast<OfficeWorksheet*>(this)->isProtected(); }

void OfficeWorksheet::printPreview() {
  // Buffered work is flushed so the preview shows it.
  book_.flushView();
  showPrintPreview(book_.application(), book_, *this);
}

void OfficeWorksheet::printOut(int copies, bool collate) {
  // Fewer than one copy is refused before anything is flushed.
  if (copies < 1) throw Error("cannot print " + std::to_string(copies) + " copies of '" + name_ + "'");
  book_.flushView();
  printSheet(book_.application(), book_, *this, copies, collate);
}

void OfficeWorksheet::paste() {
  // Paste works at the cursor, which is kept only for the active sheet.
  requireActive(cursor_, "paste at");
  const auto& clip = book_.application().clipboard();
  if (!clip)
    throw Error(Refusal::NothingCopied, {name_, {}},
                "nothing to paste on '" + name_ + "': no block was copied");
  // Only a block copied from this workbook can be pasted, because flushPaste copies by the source
  // sheet's index within the same document.
  if (clip->book != &book_)
    throw Error(Refusal::NothingCopied, {name_, {}},
                "cannot paste on '" + name_ + "': the block was copied from another workbook");
  auto& source = static_cast<OfficeWorksheet&>(book_.worksheet(clip->sheet));
  // The target takes the clip's size at the cursor. Example: a clip of A1:B3 pasted at C10 gives
  // C10:D12.
  const Area target{cursor_.firstRow, cursor_.firstColumn, cursor_.firstRow + clip->area.rows() - 1,
                    cursor_.firstColumn + clip->area.columns() - 1};
  if (target.lastRow > kMaxRows || target.lastColumn > kMaxColumns)
    throw Error(Refusal::OutsideSheet, places(cursor_),
                "cannot paste " + Range(source, clip->area).address() + " at " + describe(cursor_) +
                    ": the block would run past the edge of the sheet");
  requireWritable(target, "paste into");
  book_.quiet();
  const short from = source.index();
  // A copy joins the held one when it comes from the same other sheet with the same columns,
  // continues the held rows directly, and is pasted just below the previous target. Example: held
  // rows 1 to 5 to row 10, then rows 6 to 8 at row 15, become rows 1 to 8 to row 10. Pending
  // writes stop a join, because they were made after the held copy and must land over it.
  const bool joins = pendingPaste_ && &source != this && pendingPaste_->sourceSheet == from &&
                     !book_.hasPendingWrites() && pendingPaste_->from.firstColumn == clip->area.firstColumn &&
                     pendingPaste_->from.lastColumn == clip->area.lastColumn &&
                     pendingPaste_->from.lastRow + 1 == clip->area.firstRow &&
                     pendingPaste_->to.col == cursor_.firstColumn &&
                     pendingPaste_->to.row + pendingPaste_->from.rows() == cursor_.firstRow;
  if (joins) {
    pendingPaste_->from.lastRow = clip->area.lastRow;
  } else {
    settle();  // what was written before, and a copy held back, go first
    pendingPaste_ =
        PendingPaste{from, clip->area, {cursor_.firstRow, cursor_.firstColumn}, describe(cursor_)};
  }
  // The pasted cells are unknown until the copy is flushed, so cached reads and format marks are
  // dropped.
  cache_.forget();
  formatted_.clear();
  book_.formulasStale();  // formula results change with the pasted block
  // After a paste, the pasted block is selected.
  selection_ = target;
  book_.viewMoved();
}

void OfficeWorksheet::flushPaste() {
  if (!pendingPaste_) return;
  const PendingPaste paste = *pendingPaste_;
  // The held paste is dropped before the office call, so a failure does not repeat the copy at the
  // next flush.
  pendingPaste_.reset();
  guarded("cannot paste at " + paste.where, [&] {
    css::table::CellAddress to;
    // The target is this sheet's own index, so the same call copies between sheets of the
    // document.
    to.Sheet = index();
    to.Column = paste.to.col - 1;
    to.Row = paste.to.row - 1;
    css::table::CellRangeAddress range;
    range.Sheet = paste.sourceSheet;
    range.StartColumn = paste.from.firstColumn - 1;
    range.StartRow = paste.from.firstRow - 1;
    range.EndColumn = paste.from.lastColumn - 1;
    range.EndRow = paste.from.lastRow - 1;
    Reference<css::sheet::XCellRangeMovement>(sheet_, UNO_QUERY_THROW)->copyRange(to, range);
  });
  book_.formulasStale();
}

Range OfficeWorksheet::range(std::string_view address) {
  const auto r = engine::parseA1Range(address);
  if (!r)
    throw Error(Refusal::BadAddress, {name_, std::string(address)},
                "\"" + std::string(address) + "\" is not a cell or range address (on '" + name_ + "')");
  // Only the first and last cells of the parsed address are kept: A1 gives a one-cell area and
  // B2:D4 gives three rows and three columns.
  return Range(*this, {r->first.row, r->first.col, r->last.row, r->last.col});
}

Range OfficeWorksheet::columns(std::string_view address) {
  if (address.find(':') == std::string_view::npos) {
    // A bare column name such as C becomes the whole column 3, rows 1 to kMaxRows. A range with a
    // colon must cover whole columns.
    if (const auto c = engine::parseColumnName(address)) return Range(*this, {1, *c, kMaxRows, *c});
  } else if (const auto r = engine::parseA1Range(address); r && r->isWholeColumns()) {
    return Range(*this, {r->first.row, r->first.col, r->last.row, r->last.col});
  }
  throw Error(Refusal::BadAddress, {name_, std::string(address)},
              "\"" + std::string(address) + "\" names no columns (on '" + name_ + "')");
}

Range OfficeWorksheet::rows(std::string_view address) {
  std::string text(address);
  // A bare row such as 5 is read as 5:5, so a single row and a span are parsed the same way.
  if (address.find(':') == std::string_view::npos) text += ":" + text;
  if (const auto r = engine::parseA1Range(text); r && r->isWholeRows())
    return Range(*this, {r->first.row, r->first.col, r->last.row, r->last.col});
  throw Error(Refusal::BadAddress, {name_, std::string(address)},
              "\"" + std::string(address) + "\" names no rows (on '" + name_ + "')");
}

// ---- contents: writes are buffered, reads come from what was read or written before

void OfficeWorksheet::write(const Area& a, const std::function<CellContent(int, int)>& content) {
  // The cell count is multiplied in long long, so a large area cannot overflow int before the
  // check.
  const long long count = static_cast<long long>(a.rows()) * a.columns();
  if (count > kMaxCellsPerWrite)
    throw Error("cannot write " + std::to_string(count) + " cells of " + describe(a) + " one by one");
  requireWritable(a, "write to");
  book_.quiet();
  // The content function is called row by row, left to right. cache_.written makes each value
  // readable before it reaches the office.
  for (int r = a.firstRow; r <= a.lastRow; ++r)
    for (int c = a.firstColumn; c <= a.lastColumn; ++c) {
      CellContent cell = content(r, c);
      cache_.written(r, c, cell);
      pending_.put(r, c, std::move(cell));
    }
  // Formula results may depend on the cells just written, so every wrapped sheet forgets them.
  book_.formulasStale();
}

void OfficeWorksheet::flushWrites() {
  // Each pending block goes in with a single setFormulaArray call. Cells that have no array text
  // are written afterwards one by one, and typed number formats are applied last, after the
  // contents are in.
  if (pending_.empty()) return;
  guarded("cannot write the cells of '" + name_ + "'", [&] {
    std::vector<std::pair<engine::CellAddr, const CellContent*>> alone;
    std::vector<std::pair<engine::CellAddr, const CellContent*>> formatted;
    for (const auto& block : pending_.blocks()) {
      const int width = block.area.columns();
      Sequence<Sequence<rtl::OUString>> rowsOut(block.area.rows());
      auto* rowsData = rowsOut.getArray();
      for (int r = 0; r < block.area.rows(); ++r) {
        Sequence<rtl::OUString> row(width);
        auto* cells = row.getArray();
        for (int c = 0; c < width; ++c) {
          // Block cells are stored row after row: row r, column c of a block w wide is at r * w +
          // c.
          const CellContent* cell =
              block.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(c)];
          const engine::CellAddr at{block.area.firstRow + r, block.area.firstColumn + c};
          // A cell with no array text keeps an empty string in the array, so the block call
          // empties it before setString gives it its text.
          if (auto text = cell->arrayText()) cells[c] = ou(*text);
          else alone.push_back({at, cell});
          if (cell->numberFormat) formatted.push_back({at, cell});
        }
        rowsData[r] = row;
      }
      Reference<css::sheet::XCellRangeFormula>(cellRange(block.area), UNO_QUERY_THROW)
          ->setFormulaArray(rowsOut);
    }
    // Texts that the office would read as numbers or formulas are set as texts.
    for (const auto& [at, cell] : alone) {
      Reference<css::text::XTextRange> text(sheet_->getCellByPosition(at.col - 1, at.row - 1),
                                            UNO_QUERY_THROW);
      text->setString(ou(cell->text));
    }
    // A percentage or a date typed into a General cell gives it that format.
    for (const auto& [at, cell] : formatted) book_.applyTypedFormat(*this, at, *cell->numberFormat);
  });
  // The buffer is cleared only after every call succeeded. A failure leaves the writes pending.
  pending_.clear();
}

void OfficeWorksheet::readBlock(int row, int column) {
  // Plain names, not a structured binding: the lambdas below capture them, which clang 14 refuses
  // for a binding.
  const auto origin = ReadCache::blockOrigin(row, column);
  const int top = origin.first, left = origin.second;
  // The block starts at the cache's aligned origin and is cut off at the sheet's last row and
  // column. The cells vector always has the full block size, indexed by row times
  // ReadCache::kColumns.
  const Area block{top, left, std::min(kMaxRows, top + ReadCache::kRows - 1),
                   std::min(kMaxColumns, left + ReadCache::kColumns - 1)};
  std::vector<ReadCell> cells(static_cast<std::size_t>(ReadCache::kRows * ReadCache::kColumns));
  // A held copy is flushed first, so the read sees the pasted cells.
  book_.flushPastes();
  guarded("cannot read the cells of " + describe(block), [&] {
    auto range = cellRange(block);
    const auto formulas = Reference<css::sheet::XCellRangeFormula>(range, UNO_QUERY_THROW)->getFormulaArray();
    Sequence<Sequence<Any>> data;
    bool haveData = true;
    try {
      // When the data array fails, every constant in the block is left unknown, and value() reads
      // those cells one by one through readFormulaValue.
      data = Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    } catch (const css::uno::RuntimeException&) {
      haveData = false;  // an error value in the block: its constants are read one by one
    }
    // Numbers shown as dates read as dates.
    const auto dates = Reference<css::sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)
                           ->queryContentCells(css::sheet::CellFlags::DATETIME)
                           ->getRangeAddresses();
    for (int r = 0; r < formulas.getLength(); ++r) {
      for (int c = 0; c < formulas[r].getLength(); ++c) {
        ReadCell& cell =
            cells[static_cast<std::size_t>(r) * ReadCache::kColumns + static_cast<std::size_t>(c)];
        cell.content = utf8(formulas[r][c]);
        // Content of more than one character starting with = is a formula. A lone = is text.
        cell.formula = cell.content.size() > 1 && cell.content.front() == '=';
        cell.known = !cell.formula && haveData;
        if (!cell.known) continue;
        const Any& v = data[r][c];
        double d = 0;
        rtl::OUString s;
        // A number or a non-empty string becomes the value. An empty cell keeps the default
        // Variant.
        if (v >>= d) cell.value = Variant(d);
        else if ((v >>= s) && !s.isEmpty()) cell.value = Variant(utf8(s));
      }
    }
    for (const auto& d : dates) {
      const Area area = areaOf(d);
      for (int r = area.firstRow; r <= area.lastRow; ++r)
        for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
          // Date ranges are absolute and count from 1, so top and left are subtracted to find the
          // cell in the block. Only number values become dates.
          ReadCell& cell = cells[static_cast<std::size_t>(r - top) * ReadCache::kColumns +
                                 static_cast<std::size_t>(c - left)];
          if (cell.value.isNumber()) cell.value = Variant::date(cell.value.asNumber());
        }
    }
  });
  cache_.storeBlock(top, left, std::move(cells));
  // Writes not yet flushed are laid over the freshly read block, so a read never returns the
  // office's older content for a cell written since.
  pending_.forEach([&](int r, int c, const CellContent& content) {
    if (ReadCache::blockOrigin(r, c) == std::pair{top, left}) cache_.written(r, c, content);
  });
}

Variant OfficeWorksheet::readFormulaValue(int row, int column) {
  // The value is cached per cell. Writes are flushed first so the office computes the formula from
  // the cells written so far.
  if (auto it = formulaValues_.find({row, column}); it != formulaValues_.end()) return it->second;
  book_.flushWrites();
  // The value first: one call less than asking for an error first, and errors are rare. The
  // office refuses an error value in a data array, or leaves it out (#N/A): then the error is asked.
  Variant value = guarded("cannot read " + describe(Area::cell(row, column)), [&]() -> Variant {
    auto cell = sheet_->getCellByPosition(column - 1, row - 1);
    Sequence<Sequence<Any>> data;
    try {
      data = Reference<css::sheet::XCellRangeData>(cell, UNO_QUERY_THROW)->getDataArray();
    } catch (const css::uno::RuntimeException&) {
      data = {};
    }
    double d = 0;
    rtl::OUString s;
    if (data.getLength() == 1 && data[0].getLength() == 1) {
      if (data[0][0] >>= d) return Variant(d);
      if (data[0][0] >>= s) return s.isEmpty() ? Variant() : Variant(utf8(s));
    }
    // A non-zero error code from the cell becomes the matching error value; with no error the cell
    // reads as empty.
    if (const sal_Int32 error = cell->getError()) return Variant(errorValueOf(error));
    return Variant();
  });
  formulaValues_[{row, column}] = value;
  return value;
}

Variant OfficeWorksheet::value(const Area& a) {
  const int row = a.firstRow, column = a.firstColumn;
  // A pending write answers first: a constant is returned as written, and a formula is computed by
  // the office after a flush.
  if (const CellContent* pending = pending_.find(row, column)) {
    if (auto constant = pending->constant()) {
      // A number written into a cell shown as a date reads as a date.
      if (constant->isNumber()) {
        // The cell's block is read so the cell's date format can be seen. Example: 45000 written
        // into a cell shown as a date reads back as a date, not as the number.
        if (!cache_.hasBlock(row, column)) readBlock(row, column);
        if (const ReadCell* cell = cache_.find(row, column); cell && cell->value.isDate())
          return Variant::date(constant->asNumber());
      }
      return *constant;
    }
    return readFormulaValue(row, column);
  }
  if (!cache_.hasBlock(row, column)) readBlock(row, column);
  const ReadCell* cell = cache_.find(row, column);
  // Only a known constant comes from the cache. Formulas and cells whose block had an error value
  // are read one by one.
  if (cell && cell->known && !cell->formula) return cell->value;
  return readFormulaValue(row, column);
}

void OfficeWorksheet::setValue(const Area& a, const Variant& v) {
  write(a, [&](int r, int c) { return CellContent::value(v, r, c); });
}

std::string OfficeWorksheet::formula(const Area& a, bool r1c1) {
  const int row = a.firstRow, column = a.firstColumn;
  std::string content;
  if (const CellContent* pending = pending_.find(row, column)) {
    // A pending constant is returned as its text. A pending formula is translated below, like a
    // formula read from the office.
    if (pending->kind == CellContent::Kind::Formula) content = pending->text;
    else return pending->constant().value_or(Variant()).toText();
  } else {
    if (!cache_.hasBlock(row, column)) readBlock(row, column);
    content = cache_.find(row, column)->content;
  }
  // Office formula text is turned into the commands' syntax, in A1 or R1C1 as asked, relative to
  // this cell.
  if (content.size() > 1 && content.front() == '=') return commandsFormula(content, r1c1, {row, column});
  return content;
}

void OfficeWorksheet::setFormula(const Area& a, std::string_view text, bool r1c1) {
  const bool isFormula = text.size() > 1 && text.front() == '=';
  // An A1 formula over several cells is turned into relative R1C1 once, from the top-left corner,
  // and that text is written to each cell. Example: =A1 over B1:B2 leaves B2 referring to A2.
  if (isFormula && !r1c1 && (a.rows() > 1 || a.columns() > 1)) {
    // One formula for the whole range, its relative references moving from cell to cell as
    // if filled from the top-left corner.
    const std::string relative = commandsFormula(officeFormula(text, false, {a.firstRow, a.firstColumn}),
                                                 true, {a.firstRow, a.firstColumn});
    write(a, [&](int r, int c) { return CellContent::typed(relative, true, r, c); });
    return;
  }
  write(a, [&](int r, int c) { return CellContent::typed(text, r1c1, r, c); });
}

void OfficeWorksheet::clearContents(const Area& a) {
  requireWritable(a, "clear");
  // Up to 4096 cells are buffered as empty content. A larger area, such as 100 rows by 50 columns
  // (5000 cells), is cleared by one office call after settle() has put earlier writes in.
  if (static_cast<long long>(a.rows()) * a.columns() <= 4096) {
    write(a, [](int, int) { return CellContent{}; });
    return;
  }
  settle();
  guarded("cannot clear " + describe(a), [&] {
    using namespace css::sheet::CellFlags;
    // Values, dates, texts and formulas are cleared and cell formats are kept.
    Reference<css::sheet::XSheetOperation>(cellRange(a), UNO_QUERY_THROW)
        ->clearContents(VALUE | DATETIME | STRING | FORMULA);
  });
  // The office changed cells outside the buffers, so flushWrites is used here to mark every
  // sheet's formula results stale.
  book_.flushWrites();
}

// ---- formats

int OfficeWorksheet::fontColorIndex(const Area& a) {
  book_.flushPastes();
  // Only the area's top-left cell is read. A negative colour is automatic, and a colour outside
  // the palette also reads as automatic.
  const sal_Int32 rgb = guarded("cannot read the font colour of " + describe(a), [&] {
    return get<sal_Int32>(rangeProperties(Area::cell(a.firstRow, a.firstColumn)), "CharColor");
  });
  if (rgb < 0) return kColorIndexAutomatic;
  return paletteIndex(rgb).value_or(kColorIndexAutomatic);
}

void OfficeWorksheet::setFontColorIndex(const Area& a, int index) {
  // Automatic and none both clear the colour. Any other index must lie in the palette, 0 to 56.
  const bool automatic = index == kColorIndexAutomatic || index == kColorIndexNone;
  if (!automatic && (index < 0 || index > 56))
    throw Error(Refusal::OutOfRange, {name_, {}},
                "font colour index " + std::to_string(index) + " is not a palette index (0 to 56)");
  requireFormattable(a, "change the font colour");
  book_.flushPastes();
  guarded("cannot set the font colour of " + describe(a),
          [&] { put(rangeProperties(a), "CharColor", sal_Int32(automatic ? -1 : paletteColor(index))); });
}

int OfficeWorksheet::interiorColorIndex(const Area& a) {
  book_.flushPastes();
  return guarded("cannot read the fill of " + describe(a), [&] {
    // The top-left cell decides. No colour or a transparent background reads as none, and a colour
    // outside the palette reads as automatic.
    auto props = rangeProperties(Area::cell(a.firstRow, a.firstColumn));
    const sal_Int32 rgb = get<sal_Int32>(props, "CellBackColor");
    if (rgb < 0 || get<sal_Bool>(props, "IsCellBackgroundTransparent")) return kColorIndexNone;
    return paletteIndex(rgb).value_or(kColorIndexAutomatic);
  });
}

void OfficeWorksheet::setInteriorColorIndex(const Area& a, int index) {
  // None and automatic both remove the fill. Any other index must lie in the palette, 0 to 56.
  const bool none = index == kColorIndexNone || index == kColorIndexAutomatic;
  if (!none && (index < 0 || index > 56))
    throw Error(Refusal::OutOfRange, {name_, {}},
                "interior colour index " + std::to_string(index) + " is not a palette index (0 to 56)");
  requireFormattable(a, "change the fill");
  book_.flushPastes();
  guarded("cannot set the fill of " + describe(a),
          [&] { put(rangeProperties(a), "CellBackColor", sal_Int32(none ? -1 : paletteColor(index))); });
}

int OfficeWorksheet::interiorPattern(const Area& a) {
  // Any fill at all reads as solid, because the office has no other pattern.
  return interiorColorIndex(a) == kColorIndexNone ? kPatternNone : kPatternSolid;
}

// The office fills cells solidly or not at all: solid keeps the colour there is, none removes it.
void OfficeWorksheet::setInteriorPattern(const Area& a, int pattern) {
  if (pattern != kPatternSolid && pattern != kPatternNone)
    throw Error("interior pattern " + std::to_string(pattern) +
                " is not one this host draws (solid 1, none -4142)");
  requireFormattable(a, "change the fill");
  if (pattern == kPatternNone) {
    book_.flushPastes();
    guarded("cannot set the fill of " + describe(a),
            [&] { put(rangeProperties(a), "CellBackColor", sal_Int32(-1)); });
  } else if (interiorColorIndex(a) == kColorIndexNone) {
    setInteriorColorIndex(a, 2);  // a solid fill with no colour yet is white
  }
}

namespace {
Reference<css::beans::XPropertySet> columnsOf(const Reference<css::table::XCellRange>& range) {
  return Reference<css::beans::XPropertySet>(
      Reference<css::table::XColumnRowRange>(range, UNO_QUERY_THROW)->getColumns(), UNO_QUERY_THROW);
}
Reference<css::beans::XPropertySet> rowsOf(const Reference<css::table::XCellRange>& range) {
  return Reference<css::beans::XPropertySet>(
      Reference<css::table::XColumnRowRange>(range, UNO_QUERY_THROW)->getRows(), UNO_QUERY_THROW);
}
}  // namespace

double OfficeWorksheet::columnWidth(const Area& a) {
  return guarded("cannot read the width of " + describe(a), [&] {
    // The width of the area's first column is read through its cell in row 1 and converted to the
    // host's units.
    return widthFromOffice(get<sal_Int32>(columnsOf(cellRange(Area::cell(1, a.firstColumn))), "Width"));
  });
}

void OfficeWorksheet::setColumnWidth(const Area& a, double width) {
  // The negated form also refuses NaN, which fails both comparisons.
  if (!(width >= 0 && width <= 255))
    throw Error(Refusal::OutOfRange, {name_, {}},
                "column width " + numberText(width) + " for '" + name_ + "' is out of range 0 to 255");
  if (isProtected() && !allowFormatting_)
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                "cannot change column widths on '" + name_ + "': the sheet is protected");
  guarded("cannot set the width of " + describe(a), [&] {
    put(columnsOf(cellRange({1, a.firstColumn, 1, a.lastColumn})), "Width", sal_Int32(widthToOffice(width)));
  });
}

double OfficeWorksheet::rowHeight(const Area& a) {
  // Pending heights are flushed first so a height just set is the one read.
  flushRowHeights();
  return guarded("cannot read the height of " + describe(a), [&] {
    return heightFromOffice(get<sal_Int32>(rowsOf(cellRange(Area::cell(a.firstRow, 1))), "Height"));
  });
}

void OfficeWorksheet::setRowHeight(const Area& a, double height) {
  // The negated form also refuses NaN, which fails both comparisons.
  if (!(height >= 0 && height <= 409))
    throw Error(Refusal::OutOfRange, {name_, {}},
                "row height " + numberText(height) + " for '" + name_ + "' is out of range 0 to 409");
  if (isProtected() && !allowFormatting_)
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                "cannot change row heights on '" + name_ + "': the sheet is protected");
  const int h = heightToOffice(height);
  book_.quiet();
  // More than 4096 rows at once are set with one call. Earlier pending heights are flushed first,
  // so the big range lands after them and is not overwritten.
  if (a.rows() > 4096) {
    // Every row of a sheet at once: one call, after the heights set before it.
    flushRowHeights();
    guarded("cannot set the height of " + describe(a), [&] {
      put(rowsOf(cellRange({a.firstRow, 1, a.lastRow, 1})), "Height", sal_Int32(h));
    });
    return;
  }
  // Smaller ranges only record their height per row, so a later height for the same row replaces
  // an earlier one before anything is sent.
  for (int r = a.firstRow; r <= a.lastRow; ++r) pendingHeights_[r] = h;
}

// Rows of one height that follow each other are one run. A batch of pages gives a few heights
// over thousands of short runs, and a call per run costs more than a millisecond: there the rows
// of each height are marked in the office's view at once and given their height by one command.
void OfficeWorksheet::flushRowHeights() {
  if (pendingHeights_.empty()) return;
  std::map<int, std::vector<std::pair<int, int>>> runsByHeight;
  std::size_t runCount = 0;
  // Rows are in ascending order in the map. Example: rows 3, 4, 5 at 500 and row 6 at 600 give
  // runs 3 to 5 under 500 and 6 to 6 under 600, two runs in all.
  for (auto it = pendingHeights_.begin(); it != pendingHeights_.end();) {
    const int first = it->first, h = it->second;
    int last = first;
    for (++it; it != pendingHeights_.end() && it->first == last + 1 && it->second == h; ++it)
      last = it->first;
    runsByHeight[h].emplace_back(first, last);
    ++runCount;
  }
  constexpr std::size_t kRunsWorthTheView = 16;
  guarded("cannot set the row heights of '" + name_ + "'", [&] {
    for (const auto& [h, runs] : runsByHeight) {
      // The view path is tried only with at least 16 runs in all, more than one run of this
      // height, and an unprotected sheet. When it reports failure, the runs are set one by one.
      if (runCount >= kRunsWorthTheView && runs.size() > 1 && !isProtected() && setHeightThroughView(h, runs))
        continue;
      for (const auto& [first, last] : runs)
        put(rowsOf(cellRange({first, 1, last, 1})), "Height", sal_Int32(h));
    }
  });
  // Pending heights are cleared only after every height was set. A failure keeps them pending.
  pendingHeights_.clear();
}

bool OfficeWorksheet::setHeightThroughView(int height, const std::vector<std::pair<int, int>>& runs) {
  // Without a spreadsheet view the command cannot run, and the caller sets the rows one by one.
  Reference<css::sheet::XSpreadsheetView> view(book_.model()->getCurrentController(), UNO_QUERY);
  if (!view.is()) return false;
  Reference<css::view::XSelectionSupplier> selection(view, UNO_QUERY_THROW);
  // The person's view is put back as it was: the command's own cursor is shown when the work is
  // handed over.
  const Reference<css::sheet::XSpreadsheet> shownSheet = view->getActiveSheet();
  const Any shownSelection = selection->getSelection();
  Reference<css::sheet::XSheetCellRangeContainer> rows(
      Reference<css::lang::XMultiServiceFactory>(book_.model(), UNO_QUERY_THROW)
          ->createInstance(ou("com.sun.star.sheet.SheetCellRanges")),
      UNO_QUERY_THROW);
  Sequence<css::table::CellRangeAddress> addresses(static_cast<sal_Int32>(runs.size()));
  auto* out = addresses.getArray();
  // Each run is sent as its rows in column A, counted from 0. Selecting those cells lets the row
  // command act on whole rows.
  for (const auto& [first, last] : runs) {
    out->Sheet = index();
    out->StartColumn = 0;
    out->EndColumn = 0;
    out->StartRow = first - 1;
    out->EndRow = last - 1;
    ++out;
  }
  rows->addRangeAddresses(addresses, false);
  view->setActiveSheet(sheet_);
  selection->select(Any(Reference<css::sheet::XSheetCellRanges>(rows, UNO_QUERY_THROW)));
  Reference<css::frame::XDispatchProvider> frame(book_.model()->getCurrentController()->getFrame(),
                                                 UNO_QUERY_THROW);
  // The command takes the height in 1/100 mm, as the rows' Height property does.
  css::frame::DispatchHelper::create(book_.application().connection().context())
      ->executeDispatch(frame, ou(".uno:RowHeight"), ou(""), 0,
                        properties({property("RowHeight", Any(sal_Int16(height)))}));
  // The sheet and selection shown before are restored whether or not the command took effect.
  view->setActiveSheet(shownSheet);
  selection->select(shownSelection);
  // A command the view refused leaves the rows as they were: the last run says whether it went in.
  const int last = runs.back().second;
  // The height is compared in office units, as the command was given.
  return get<sal_Int32>(rowsOf(cellRange({last, 1, last, 1})), "Height") == height;
}

void OfficeWorksheet::autofitColumns(const Area& a) {
  if (isProtected() && !allowFormatting_)
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                "cannot fit column widths on '" + name_ + "': the sheet is protected");
  // Buffered contents go in first, so the widths fit what the cells will hold.
  settle();
  guarded("cannot fit the widths of " + describe(a), [&] {
    put(columnsOf(cellRange({1, a.firstColumn, 1, a.lastColumn})), "OptimalWidth", sal_Bool(true));
  });
}

bool OfficeWorksheet::hidden(const Area& a) {
  if (!a.isWholeRows() && !a.isWholeColumns())
    throw Error("Hidden belongs to whole rows or columns, not to " + describe(a));
  return guarded("cannot read whether " + describe(a) + " is hidden", [&] {
    // Rows are judged by the first row and columns by the first column of the area.
    auto props = a.isWholeRows() ? rowsOf(cellRange(Area::cell(a.firstRow, 1)))
                                 : columnsOf(cellRange(Area::cell(1, a.firstColumn)));
    return get<sal_Bool>(props, "IsVisible") == 0;
  });
}

void OfficeWorksheet::setHidden(const Area& a, bool hide) {
  if (!a.isWholeRows() && !a.isWholeColumns())
    throw Error("Hidden belongs to whole rows or columns, not to " + describe(a));
  if (isProtected() && !allowFormatting_)
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                std::string("cannot hide or show ") + (a.isWholeRows() ? "rows" : "columns") + " on '" +
                    name_ + "': the sheet is protected");
  guarded("cannot hide or show " + describe(a), [&] {
    // Whole rows are set through column A and whole columns through row 1. Either way the change
    // covers the full rows or columns of the area.
    auto props = a.isWholeRows() ? rowsOf(cellRange({a.firstRow, 1, a.lastRow, 1}))
                                 : columnsOf(cellRange({1, a.firstColumn, 1, a.lastColumn}));
    put(props, "IsVisible", sal_Bool(!hide));
  });
}

// ---- cursor and blocks: the cursor is kept here and shown in the office when the work is done

void OfficeWorksheet::select(const Area& a) {
  requireActive(a, "select");
  // The cursor moves to the top-left cell of the new selection.
  selection_ = a;
  cursor_ = Area::cell(a.firstRow, a.firstColumn);
  book_.viewMoved();
}

void OfficeWorksheet::activate(const Area& a) {
  requireActive(a, "activate");
  // A selection that holds the cell is kept; otherwise the selection shrinks to that cell.
  if (!selection_.contains(a.firstRow, a.firstColumn)) selection_ = Area::cell(a.firstRow, a.firstColumn);
  cursor_ = Area::cell(a.firstRow, a.firstColumn);
  book_.viewMoved();
}

// Only the book, sheet name and area are recorded. Nothing reaches the office until a paste is
// flushed.
void OfficeWorksheet::copy(const Area& a) { book_.application().setClipboard({&book_, name_, a}); }

void OfficeWorksheet::remove(const Area& a, Shift shift) {
  if (shift != Shift::Up)
    throw Error("cannot delete " + describe(a) + " shifting cells left: this host shifts up only");
  // Deleting is refused on any protected sheet, even when formatting is allowed.
  if (isProtected())
    throw Error(Refusal::ProtectedSheet, {name_, {}},
                "cannot delete " + describe(a) + ": the sheet is protected");
  // Buffered contents and row heights go in before cells shift, so they land on the rows they were
  // meant for.
  settle();
  flushRowHeights();
  guarded("cannot delete " + describe(a), [&] {
    css::table::CellRangeAddress r;
    r.Sheet = index();
    r.StartColumn = a.firstColumn - 1;
    r.StartRow = a.firstRow - 1;
    r.EndColumn = a.lastColumn - 1;
    r.EndRow = a.lastRow - 1;
    Reference<css::sheet::XCellRangeMovement>(sheet_, UNO_QUERY_THROW)
        ->removeRange(r, a.isWholeRows() ? css::sheet::CellDeleteMode_ROWS : css::sheet::CellDeleteMode_UP);
    // Deleting every row leaves the office's sheet object standing for no cells, and it refuses
    // every later call (hiding the sheet, say): take the sheet afresh from the document.
    if (a.firstRow == 1 && a.lastRow == kMaxRows)
      sheet_.set(Reference<css::sheet::XSpreadsheetDocument>(book_.model(), UNO_QUERY_THROW)
                     ->getSheets()
                     ->getByName(ou(name_)),
                 UNO_QUERY_THROW);
  });
  // The cells shifted outside the buffers, so flushWrites is used here to mark every sheet's
  // formula results stale.
  book_.flushWrites();
}

std::optional<Area> OfficeWorksheet::find(const Area& a, std::string_view what, LookIn lookIn,
                                          SearchDirection direction) {
  // Buffered writes go in first so the search sees them.
  book_.flushWrites();
  return guarded("cannot search " + describe(a), [&]() -> std::optional<Area> {
    Reference<css::util::XSearchable> searchable(cellRange(a), UNO_QUERY_THROW);
    auto descriptor = searchable->createSearchDescriptor();
    descriptor->setSearchString(ou(wildcardRegex(what)));
    Reference<css::beans::XPropertySet> props(descriptor, UNO_QUERY_THROW);
    put(props, "SearchRegularExpression", sal_Bool(true));
    put(props, "SearchCaseSensitive", sal_Bool(false));
    put(props, "SearchByRow", sal_Bool(true));
    put(props, "SearchBackwards", sal_Bool(direction == SearchDirection::Previous));
    // A values search asks for 1 and any other search for 0.
    put(props, "SearchType", sal_Int16(lookIn == LookIn::Values ? 1 : 0));
    auto first = searchable->findFirst(descriptor);
    if (!first.is()) return std::nullopt;
    Area hit =
        areaOf(Reference<css::sheet::XCellRangeAddressable>(first, UNO_QUERY_THROW)->getRangeAddress());
    if (direction == SearchDirection::Next && hit.firstRow == a.firstRow &&
        hit.firstColumn == a.firstColumn) {
      // The search starts after the top-left cell, which comes last.
      if (auto next = searchable->findNext(first, descriptor); next.is())
        hit = areaOf(Reference<css::sheet::XCellRangeAddressable>(next, UNO_QUERY_THROW)->getRangeAddress());
    }
    // Only the top-left cell of the match is returned.
    return Area::cell(hit.firstRow, hit.firstColumn);
  });
}

}  // namespace host::office
