#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>
#include <com/sun/star/task/XStatusIndicatorFactory.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "library/host/office/call_profile.h"
#include "library/host/office/connection.h"
#include "library/host/office/office_objects.h"

namespace host::office {

rtl::OUString fileUrl(const std::filesystem::path& file);  // workbook.cpp

// The window shows the active sheet of the active workbook.
class OfficeApplication::ActiveWindow final : public Window {
public:
  explicit ActiveWindow(OfficeApplication& app) : app_(app) {}

  bool displayHeadings() const override {
    return guarded("cannot read whether headings are shown",
                   [&] { return get<sal_Bool>(view(), "HasColumnRowHeaders") != 0; });
  }
  void setDisplayHeadings(bool shown) override {
    guarded("cannot show or hide the headings", [&] { put(view(), "HasColumnRowHeaders", sal_Bool(shown)); });
  }
  void addPageBreak(const Range& before) override {
    auto& sheet = static_cast<OfficeWorksheet&>(app_.activeSheet());
    guarded(
        "cannot add a page break on '" + sheet.name() + "' before row " + std::to_string(before.row()), [&] {
          auto rows = Reference<css::table::XColumnRowRange>(
                          sheet.uno()->getCellRangeByPosition(0, before.row() - 1, 0, before.row() - 1),
                          UNO_QUERY_THROW)
                          ->getRows();
          put(Reference<css::beans::XPropertySet>(rows, UNO_QUERY_THROW), "IsStartOfNewPage", sal_Bool(true));
        });
  }

private:
  Reference<css::beans::XPropertySet> view() const {
    auto& book = static_cast<OfficeWorkbook&>(app_.activeWorkbook());
    return Reference<css::beans::XPropertySet>(book.model()->getCurrentController(), UNO_QUERY_THROW);
  }
  OfficeApplication& app_;
};

// The office's status indicator of the active document's window, while a text stands in it.
class OfficeApplication::StatusIndicator {
public:
  Reference<css::task::XStatusIndicator> indicator;
};

OfficeApplication::OfficeApplication(const OfficeSettings& settings)
    : settings_(std::make_unique<OfficeSettings>(settings)), window_(std::make_unique<ActiveWindow>(*this)) {}

OfficeApplication::~OfficeApplication() {
  indicator_.reset();
  books_.clear();
  connection_.reset();
}

Connection& OfficeApplication::connection() {
  if (!connection_) connection_ = std::make_unique<Connection>(*settings_);
  return *connection_;
}

bool OfficeApplication::startedOffice() const { return connection_ && connection_->startedHere(); }

void OfficeApplication::keepOfficeRunning() {
  if (connection_) connection_->leaveRunning();
}

void OfficeApplication::refreshBooks() const {
  auto& self = const_cast<OfficeApplication&>(*this);
  std::vector<Reference<css::frame::XModel>> open;
  guarded("cannot list the documents open in the office", [&] {
    auto components = self.connection().desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
      Reference<css::sheet::XSpreadsheetDocument> doc(components->nextElement(), UNO_QUERY);
      if (doc.is()) open.emplace_back(doc, UNO_QUERY);
    }
  });
  // Workbooks closed in the office go; the ones new to us are wrapped, after the ones we know.
  std::erase_if(books_, [&](const auto& b) {
    const bool gone = std::none_of(open.begin(), open.end(), [&](const auto& m) { return m == b->model(); });
    if (gone && self.active_ == b.get()) self.active_ = nullptr;
    return gone;
  });
  for (const auto& m : open)
    if (std::none_of(books_.begin(), books_.end(), [&](const auto& b) { return b->model() == m; }))
      books_.push_back(std::make_unique<OfficeWorkbook>(self, m, false));
}

Workbook& OfficeApplication::activeWorkbook() {
  if (active_) return *active_;
  refreshBooks();
  // The document of the office's current frame; a hidden document is never current, so the
  // one opened last stands in.
  Reference<css::frame::XModel> current = guarded("cannot ask the office for its current document", [&] {
    return Reference<css::frame::XModel>(connection().desktop()->getCurrentComponent(), UNO_QUERY);
  });
  for (auto& b : books_)
    if (current.is() && b->model() == current) active_ = b.get();
  if (!active_ && !books_.empty()) active_ = books_.back().get();
  if (!active_) throw Error(Refusal::NoWorkbook, {}, "no workbook is open");
  return *active_;
}

bool OfficeApplication::hasActiveWorkbook() const {
  if (active_) return true;
  try {
    const_cast<OfficeApplication&>(*this).activeWorkbook();
    return true;
  } catch (const Error&) {
    return false;
  }
}

std::size_t OfficeApplication::workbookCount() const {
  refreshBooks();
  return books_.size();
}

Workbook& OfficeApplication::workbook(std::size_t index) {
  refreshBooks();
  if (index >= books_.size())
    throw Error("there is no open workbook number " + std::to_string(index + 1) + " (" +
                std::to_string(books_.size()) + " open)");
  return *books_[index];
}

Workbook& OfficeApplication::open(const std::filesystem::path& file) {
  std::error_code ec;
  const auto absolute = std::filesystem::weakly_canonical(file, ec);
  const auto& where = ec ? file : absolute;
  refreshBooks();
  for (auto& b : books_)
    if (b->path() == where) {
      active_ = b.get();
      return *b;
    }
  const auto url = fileUrl(where);
  Reference<css::frame::XModel> model = guarded("cannot open " + where.string(), [&] {
    Reference<css::frame::XComponentLoader> loader(connection().desktop(), UNO_QUERY_THROW);
    // A headless office aborts on a document loaded visible.
    return Reference<css::frame::XModel>(
        loader->loadComponentFromURL(url, ou("_blank"), 0,
                                     properties({property("Hidden", Any(sal_Bool(settings_->headless)))})),
        UNO_QUERY);
  });
  if (!model.is() || !Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is())
    throw Error("cannot open " + where.string() + ": the office did not load it as a workbook");
  books_.push_back(std::make_unique<OfficeWorkbook>(*this, model, true));
  active_ = books_.back().get();
  return *active_;
}

Worksheet& OfficeApplication::activeSheet() { return activeWorkbook().activeSheet(); }

Range OfficeApplication::activeCell() {
  auto& sheet = static_cast<OfficeWorksheet&>(activeSheet());
  const auto cell = sheet.cursor();
  return Range(sheet, Area::cell(cell.row, cell.col));
}

Range OfficeApplication::selection() {
  auto& sheet = static_cast<OfficeWorksheet&>(activeSheet());
  return Range(sheet, sheet.selectionArea());
}

Window& OfficeApplication::activeWindow() {
  activeWorkbook();  // no window without a workbook
  return *window_;
}

void OfficeApplication::setStatusBar(std::string_view text) {
  if (statusBar_ && *statusBar_ == text) return;
  statusBar_ = std::string(text);
  showStatusInOffice();
  if (statusListener_) statusListener_(statusBar_);
}

void OfficeApplication::resetStatusBar() {
  if (!statusBar_) return;
  statusBar_.reset();
  showStatusInOffice();
  if (statusListener_) statusListener_(statusBar_);
}

// The status bar is a courtesy to the person: an office that cannot show it (headless, or a
// document without a window) costs the command nothing.
void OfficeApplication::showStatusInOffice() {
  try {
    guarded("cannot show the status text in the office", [&] {
      if (!statusBar_) {
        if (indicator_ && indicator_->indicator.is()) indicator_->indicator->end();
        indicator_.reset();
        return;
      }
      if (!indicator_) {
        auto& book = static_cast<OfficeWorkbook&>(activeWorkbook());
        Reference<css::frame::XController> controller = book.model()->getCurrentController();
        if (!controller.is()) return;
        Reference<css::task::XStatusIndicatorFactory> factory(controller->getFrame(), UNO_QUERY);
        if (!factory.is()) return;
        indicator_ = std::make_unique<StatusIndicator>();
        indicator_->indicator = factory->createStatusIndicator();
        indicator_->indicator->start(ou(*statusBar_), 0);
        return;
      }
      indicator_->indicator->setText(ou(*statusBar_));
    });
  } catch (const Error& e) {
    if (e.kind() == Refusal::HostGone) throw;
  }
}

void OfficeApplication::onStatusBar(std::function<void(const std::optional<std::string>&)> listener) {
  statusListener_ = std::move(listener);
}

void OfficeApplication::flush() {
  for (auto& b : books_) b->flushView();
}

void OfficeApplication::disconnect() {
  if (const char* times = std::getenv("PAPERGEN_OFFICE_TIMES"); times && std::string(times) == "1")
    for (const auto& t : callProfile())
      std::fprintf(stderr, "office calls: %8.3f s %7ld x %s\n", t.seconds, t.calls, t.what.c_str());
  indicator_.reset();
  books_.clear();
  active_ = nullptr;
  clipboard_.reset();
  if (connection_) connection_->close();
  connection_.reset();
}

void OfficeApplication::closed(OfficeWorkbook& book) {
  if (clipboard_ && clipboard_->book == &book) clipboard_.reset();
  if (active_ == &book) active_ = nullptr;
  std::erase_if(books_, [&](const auto& b) { return b.get() == &book; });
}

OwnOffice::OwnOffice(const OfficeSettings& settings) : connection_(std::make_unique<Connection>(settings)) {}
OwnOffice::~OwnOffice() = default;

namespace {
std::unique_ptr<OfficeApplication>& processInstance() {
  static std::unique_ptr<OfficeApplication> app;
  return app;
}
}  // namespace

OfficeApplication& processApplication() {
  auto& app = processInstance();
  if (!app) app = std::make_unique<OfficeApplication>(OfficeSettings::fromEnvironment());
  return *app;
}

bool processApplicationExists() { return processInstance() != nullptr; }

}  // namespace host::office
