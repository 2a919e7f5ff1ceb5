/*
 * OfficeWorkbook wraps one office spreadsheet document for the commands' host: it lists and wraps
 * its sheets, tracks the active sheet, and handles number formats, protection, saving and closing.
 * Sheet wrappers are made on demand by wrap() and kept in sheets_ for the workbook's life, so
 * references handed out stay valid. The sheets' buffered work reaches the office in a fixed order:
 * held pastes, then cell writes, then row heights. After that the view is unlocked and the
 * command's cursor is shown. quiet() locks the office's controllers and actions while work is
 * batched, and loud() undoes it; the destructor and close() both call loud().
 */
#include <fcntl.h>
#include <unistd.h>

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <osl/file.hxx>

#include <algorithm>
#include <random>

#include "library/host/office/office_objects.h"

namespace host::office {

namespace {

// Turns a document URL into a local path. An empty URL, as for a document never stored, or one the
// office cannot map gives an empty path, which callers read as no file.
std::filesystem::path pathOfUrl(const rtl::OUString& url) {
  if (url.isEmpty()) return {};
  rtl::OUString system;
  if (osl::FileBase::getSystemPathFromFileURL(url, system) != osl::FileBase::E_None) return {};
  return utf8(system);
}

// Unlike pathOfUrl, a path the office cannot convert is an error here, because the URL is about to
// be written to.
rtl::OUString urlOfPath(const std::filesystem::path& file) {
  rtl::OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(ou(file.string()), url) != osl::FileBase::E_None)
    throw Error(file.string() + " is not a path the office can open");
  return url;
}

}  // namespace

rtl::OUString fileUrl(const std::filesystem::path& file) { return urlOfPath(file); }

// document_ is queried with UNO_QUERY_THROW, so a model without the spreadsheet document interface
// fails at construction rather than at first use.
OfficeWorkbook::OfficeWorkbook(OfficeApplication& app, const Reference<css::frame::XModel>& model,
                               bool openedHere)
    : app_(app), model_(model), document_(model_, UNO_QUERY_THROW), openedHere_(openedHere) {}

OfficeWorkbook::~OfficeWorkbook() {
  try {
    loud();
  } catch (const Error&) {
    // The office went away or closed the document: there is nothing left to put back.
  }
}

// quiet_ is set before the action lock is added. If adding that lock fails, loud() still finds
// quiet_ set and unlocks the controllers locked just before. Repeated calls do nothing.
void OfficeWorkbook::quiet() {
  if (quiet_) return;
  guarded("cannot lock the office's view of a workbook", [&] {
    model_->lockControllers();
    quiet_ = true;
    Reference<css::document::XActionLockable>(model_, UNO_QUERY_THROW)->addActionLock();
  });
}

void OfficeWorkbook::loud() {
  if (!quiet_) return;
  // quiet_ is cleared before the office is touched, so a failing unlock is not tried again by the
  // destructor. Each lock is removed only while the office still holds it.
  quiet_ = false;
  guarded("cannot unlock the office's view of a workbook", [&] {
    Reference<css::document::XActionLockable> actions(model_, UNO_QUERY_THROW);
    if (actions->isActionLocked()) actions->removeActionLock();
    if (model_->hasControllersLocked()) model_->unlockControllers();
  });
}

std::string OfficeWorkbook::name() const {
  return guarded("cannot read the name of a workbook", [&] {
    // A stored document is named by its file name. One never stored has no URL and falls back to
    // the title the office shows.
    const auto file = pathOfUrl(model_->getURL());
    if (!file.empty()) return file.filename().string();
    return utf8(Reference<css::frame::XTitle>(model_, UNO_QUERY_THROW)->getTitle());
  });
}

std::filesystem::path OfficeWorkbook::path() const {
  return guarded("cannot read where a workbook is stored", [&] { return pathOfUrl(model_->getURL()); });
}

std::vector<std::string> OfficeWorkbook::sheetNames() const {
  // The names are read from the office once and kept in names_. sheetCount, hasWorksheet and sheet
  // all use that copy.
  if (!names_) {
    names_ = guarded("cannot list the sheets of '" + name() + "'", [&] {
      std::vector<std::string> list;
      const auto names = document_->getSheets()->getElementNames();
      for (const auto& n : names) list.push_back(utf8(n));
      return list;
    });
  }
  return *names_;
}

OfficeWorksheet& OfficeWorkbook::wrap(const std::string& sheetName) {
  // A sheet is wrapped once per name, so every caller shares its buffered writes and cached reads.
  // The elements are unique_ptr, so references stay valid when sheets_ grows.
  for (auto& s : sheets_)
    if (s->name() == sheetName) return *s;
  Reference<css::sheet::XSpreadsheet> sheet = guarded("cannot reach the sheet '" + sheetName + "'", [&] {
    return Reference<css::sheet::XSpreadsheet>(document_->getSheets()->getByName(ou(sheetName)),
                                               UNO_QUERY_THROW);
  });
  sheets_.push_back(std::make_unique<OfficeWorksheet>(*this, sheet, sheetName));
  return *sheets_.back();
}

std::size_t OfficeWorkbook::sheetCount() const { return sheetNames().size(); }

Worksheet& OfficeWorkbook::sheet(std::size_t index) {
  // Indexes count from 0 and the message counts from 1: index 3 in a book of three sheets is
  // refused as sheet number 4.
  const auto names = sheetNames();
  if (index >= names.size())
    throw Error("there is no sheet number " + std::to_string(index + 1) + " in '" + name() + "'");
  return wrap(names[index]);
}

bool OfficeWorkbook::hasWorksheet(std::string_view sheetName) const {
  for (const auto& n : sheetNames())
    if (n == sheetName) return true;
  return false;
}

Worksheet& OfficeWorkbook::worksheet(std::string_view sheetName) {
  // The name is checked against the listed names before wrap(), so a missing sheet gives a
  // MissingSheet refusal instead of a failure from the office's getByName.
  if (!hasWorksheet(sheetName))
    throw Error(Refusal::MissingSheet, {std::string(sheetName), {}},
                "there is no sheet named '" + std::string(sheetName) + "' in '" + name() + "'");
  return wrap(std::string(sheetName));
}

namespace {

// The person's selection in the office's view: one range, or the first of several; nullopt when
// the view selects no cells (a drawing, a chart).
std::optional<Area> selectionInView(const Reference<css::frame::XController>& controller) {
  // A single range answers XCellRangeAddressable. A multiple selection answers XSheetCellRanges
  // instead, and only its first range is used.
  const Any selected = Reference<css::view::XSelectionSupplier>(controller, UNO_QUERY_THROW)->getSelection();
  Reference<css::sheet::XCellRangeAddressable> range(selected, UNO_QUERY);
  if (!range.is()) {
    Reference<css::sheet::XSheetCellRanges> ranges(selected, UNO_QUERY);
    if (ranges.is()) {
      const auto addresses = ranges->getRangeAddresses();
      if (addresses.getLength() > 0) return areaOf(addresses[0]);
    }
    return std::nullopt;
  }
  return areaOf(range->getRangeAddress());
}

}  // namespace

// The sheet the person looks at, with the person's selection on it: where a command starts.
Worksheet& OfficeWorkbook::activeSheet() {
  // The active sheet and the selection are read from the office once. After that, active_ is the
  // host's own record and the office's view is not asked again.
  if (!active_) {
    std::optional<Area> selection;
    const std::string sheetName = guarded("cannot find the active sheet of '" + name() + "'", [&] {
      Reference<css::sheet::XSpreadsheetView> view(model_->getCurrentController(), UNO_QUERY_THROW);
      selection = selectionInView(model_->getCurrentController());
      return utf8(Reference<css::container::XNamed>(view->getActiveSheet(), UNO_QUERY_THROW)->getName());
    });
    active_ = &wrap(sheetName);
    // startFrom gives the person's selection to the wrapped sheet, so the command's cursor begins
    // there.
    if (selection) active_->startFrom(*selection);
  }
  return *active_;
}

// Each wrapped sheet is told that formula results may have changed; a sheet never wrapped has
// nothing cached.
void OfficeWorkbook::formulasStale() {
  for (auto& s : sheets_) s->formulasChanged();
}

void OfficeWorkbook::flushPastes() {
  for (auto& s : sheets_) s->flushPaste();
}

bool OfficeWorkbook::hasPendingWrites() const {
  return std::any_of(sheets_.begin(), sheets_.end(), [](const auto& s) { return s->hasPendingWrites(); });
}

void OfficeWorkbook::flushWrites() {
  // Pastes go first. paste() flushes earlier writes before it holds a copy, so any pending write
  // was made after the held copy and must land over it.
  flushPastes();
  for (auto& s : sheets_) s->flushWrites();
  formulasStale();
}

void OfficeWorkbook::flushView() {
  // When a flush fails, the view is still unlocked before the error goes on, so the office is not
  // left locked.
  try {
    flushWrites();
    for (auto& s : sheets_) s->flushRowHeights();
  } catch (const Error&) {
    loud();
    throw;
  }
  loud();
  // The view is moved only after a command changed the sheet or the cursor, and only once for each
  // change. Areas count from 1 and the office from 0: the selection B2:C3 is sent as columns 1 to
  // 2 and rows 1 to 2.
  if (!active_ || !viewMoved_) return;
  viewMoved_ = false;
  guarded("cannot show the cursor in '" + name() + "'", [&] {
    Reference<css::sheet::XSpreadsheetView> view(model_->getCurrentController(), UNO_QUERY);
    // Without a spreadsheet controller there is no view to move.
    if (!view.is()) return;
    view->setActiveSheet(active_->uno());
    const Area a = active_->selectionArea();
    Reference<css::view::XSelectionSupplier>(view, UNO_QUERY_THROW)
        ->select(Any(active_->uno()->getCellRangeByPosition(a.firstColumn - 1, a.firstRow - 1,
                                                            a.lastColumn - 1, a.lastRow - 1)));
  });
}

const Reference<css::util::XNumberFormats>& OfficeWorkbook::numberFormats() {
  // The formats container is fetched on first use and kept.
  if (!numberFormats_.is())
    numberFormats_ =
        Reference<css::util::XNumberFormatsSupplier>(model_, UNO_QUERY_THROW)->getNumberFormats();
  return numberFormats_;
}

sal_Int32 OfficeWorkbook::numberFormatKey(const std::string& code) {
  if (auto it = formatKeys_.find(code); it != formatKeys_.end()) return it->second;
  // Codes are looked up and added in the en-US locale, so they are read in English syntax whatever
  // the office's own locale. queryKey gives a negative key for an unknown code, which is then
  // added. The resulting key is cached per code in formatKeys_.
  css::lang::Locale english;
  english.Language = ou("en");
  english.Country = ou("US");
  sal_Int32 key = numberFormats()->queryKey(ou(code), english, false);
  if (key < 0) key = numberFormats()->addNew(ou(code), english);
  formatKeys_[code] = key;
  return key;
}

bool OfficeWorkbook::isGeneral(sal_Int32 key) {
  // A key counts as general when its format string is General or Standard, and the answer is
  // cached per key.
  if (auto it = generalKeys_.find(key); it != generalKeys_.end()) return it->second;
  const auto code = utf8(get<rtl::OUString>(numberFormats()->getByKey(key), "FormatString"));
  return generalKeys_[key] = code == "General" || code == "Standard";
}

void OfficeWorkbook::applyTypedFormat(OfficeWorksheet& sheet, engine::CellAddr cell,
                                      const std::string& format) {
  // A cell that keepsItsFormat reports is left alone. Every cell that gets past this check is
  // reported with hasItsFormat, whether its format changed or not.
  if (sheet.keepsItsFormat(cell)) return;
  Reference<css::beans::XPropertySet> props(sheet.uno()->getCellByPosition(cell.col - 1, cell.row - 1),
                                            UNO_QUERY_THROW);
  // A cell with a format keeps it.
  if (isGeneral(get<sal_Int32>(props, "NumberFormat"))) put(props, "NumberFormat", numberFormatKey(format));
  sheet.hasItsFormat(cell);
}

void OfficeWorkbook::protect(std::string_view password) {
  // A document that is already protected keeps its existing protection. structure_ becomes true
  // either way.
  guarded("cannot protect the workbook '" + name() + "'", [&] {
    Reference<css::util::XProtectable> p(document_, UNO_QUERY_THROW);
    if (!p->isProtected()) p->protect(ou(password));
  });
  structure_ = true;
}

void OfficeWorkbook::unprotect(std::string_view password) {
  // When the structure is not protected, nothing is done and no password is checked.
  if (!protectStructure()) return;
  bool wrong = false;
  guarded("cannot unprotect the workbook '" + name() + "'", [&] {
    try {
      Reference<css::util::XProtectable>(document_, UNO_QUERY_THROW)->unprotect(ou(password));
    } catch (const css::lang::IllegalArgumentException&) {
      wrong = true;  // the office's message is not passed on: it may carry the password
    }
  });
  // The refusal is thrown outside guarded, so it reaches the caller as the host's own
  // WrongPassword error.
  if (wrong)
    throw Error(Refusal::WrongPassword, {}, "the password is not correct: the workbook stays protected");
  structure_ = false;
}

bool OfficeWorkbook::protectStructure() const {
  // The office is asked once; protect and unprotect keep structure_ up to date after that.
  if (!structure_) {
    structure_ = guarded("cannot read the protection of '" + name() + "'", [&] {
      return Reference<css::util::XProtectable>(document_, UNO_QUERY_THROW)->isProtected() != 0;
    });
  }
  return *structure_;
}

bool OfficeWorkbook::saved() const {
  // Buffered writes change the document only when flushed, so they are pushed first. The
  // const_cast is needed because flushing changes the workbook's buffers.
  const_cast<OfficeWorkbook*>(this)->flushView();
  return guarded("cannot read whether '" + name() + "' changed",
                 [&] { return !Reference<css::util::XModifiable>(model_, UNO_QUERY_THROW)->isModified(); });
}

// The office writes a temporary file beside the target; it is flushed and renamed over the
// target, so the previous file stays whole if anything fails on the way.
void OfficeWorkbook::saveAs(const std::filesystem::path& file) {
  // The view is flushed first, so the file holds every buffered write and the view is unlocked.
  flushView();
  const auto target = std::filesystem::absolute(file);
  std::random_device random;
  // For example, saving to book.xlsx writes .book.xlsx.<random number>.tmp in the same directory,
  // which keeps the rename within one file system.
  const auto temp =
      target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
  guarded("cannot save '" + name() + "' to " + target.string(), [&] {
    rtl::OUString filter;
    // The filter the document was loaded with is kept, so a file is saved in its own format. A
    // document without one gets the filter named here.
    for (const auto& arg : model_->getArgs())
      if (arg.Name == "FilterName") arg.Value >>= filter;
    if (filter.isEmpty()) filter = ou("Calc MS Excel 2007 XML");
    // storeToURL writes a copy and leaves the document's own URL unchanged. Overwrite replaces a
    // left-over temporary file of the same name.
    Reference<css::frame::XStorable>(model_, UNO_QUERY_THROW)
        ->storeToURL(urlOfPath(temp), properties({property("FilterName", Any(filter)),
                                                  property("Overwrite", Any(sal_Bool(true)))}));
  });
  // The temporary file is reopened and synced, so its contents are on disk before the rename makes
  // it the target.
  const int fd = ::open(temp.c_str(), O_RDONLY);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (synced) std::filesystem::rename(temp, target, ec);
  // After a failed sync or rename, the temporary file is removed. The error code from that removal
  // is not checked, because the save is reported as failed anyway.
  if (!synced || ec) {
    std::filesystem::remove(temp, ec);
    throw Error("cannot save '" + name() + "' to " + target.string() + ": the file could not be written");
  }
  // Because storeToURL leaves the document's URL alone, the document is marked unmodified only
  // when the target is the file it came from. Saving elsewhere leaves it marked modified.
  if (target == path())
    guarded("cannot mark '" + name() + "' saved",
            [&] { Reference<css::util::XModifiable>(model_, UNO_QUERY_THROW)->setModified(false); });
}

void OfficeWorkbook::close() {
  // Locks are removed before closing, so the office is not left locked. close(true) hands
  // ownership to the office, and only then is the application told this workbook is gone.
  loud();
  guarded("cannot close '" + name() + "'",
          [&] { Reference<css::util::XCloseable>(model_, UNO_QUERY_THROW)->close(true); });
  app_.closed(*this);
}

}  // namespace host::office
