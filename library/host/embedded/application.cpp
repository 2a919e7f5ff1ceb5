#include <algorithm>

#include "engine/xlsx/xlsx.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/embedded/embedded_objects.h"
#include "library/host/embedded/translate.h"

namespace host::embedded {

// The window shows the active sheet of the active workbook.
class EmbeddedApplication::ActiveWindow final : public Window {
public:
  explicit ActiveWindow(EmbeddedApplication& app) : app_(app) {}

  bool displayHeadings() const override { return sheet().model().view().showHeadings; }
  void setDisplayHeadings(bool shown) override {
    EmbeddedWorksheet& s = sheet();
    s.model().view().showHeadings = shown;
    static_cast<EmbeddedWorkbook&>(s.workbook()).markChanged();
  }
  void addPageBreak(const Range& before) override {
    EmbeddedWorksheet& s = sheet();
    guarded([&] { s.model().addRowBreak(before.row()); });
    static_cast<EmbeddedWorkbook&>(s.workbook()).markChanged();
  }

private:
  EmbeddedWorksheet& sheet() const { return static_cast<EmbeddedWorksheet&>(app_.activeSheet()); }
  EmbeddedApplication& app_;
};

EmbeddedApplication::EmbeddedApplication() : window_(std::make_unique<ActiveWindow>(*this)) {}
EmbeddedApplication::~EmbeddedApplication() = default;

Workbook& EmbeddedApplication::activeWorkbook() {
  if (!active_) throw Error(Refusal::NoWorkbook, {}, "no workbook is open");
  return *active_;
}

bool EmbeddedApplication::hasActiveWorkbook() const { return active_ != nullptr; }

Workbook& EmbeddedApplication::workbook(std::size_t index) {
  if (index >= books_.size())
    throw Error("there is no open workbook number " + std::to_string(index + 1) + " (" +
                std::to_string(books_.size()) + " open)");
  return *books_[index];
}

EmbeddedWorkbook& EmbeddedApplication::add(std::unique_ptr<engine::Workbook> book) {
  books_.push_back(std::make_unique<EmbeddedWorkbook>(*this, std::move(book)));
  active_ = books_.back().get();
  return *active_;
}

Workbook& EmbeddedApplication::open(const std::filesystem::path& file) {
  std::error_code ec;
  const auto absolute = std::filesystem::weakly_canonical(file, ec);
  const auto& where = ec ? file : absolute;
  for (auto& b : books_) {
    if (!b->path().empty() && b->path() == where) {
      active_ = b.get();
      return *b;
    }
  }
  auto loaded = guarded([&] { return engine::xlsx::load(where); });
  openWarnings_ = std::move(loaded.warnings);
  auto& book = *loaded.workbook;
  if (loaded.kind == engine::xlsx::ContentKind::Template) {
    // A new workbook based on the template: no file of its own, named after the template.
    const std::string stem = where.stem().string();
    book.setTemplate(true);
    book.setPath({});
    book.setName(stem + std::to_string(++templateCounters_[stem]));
  } else {
    book.setTemplate(false);
    book.setPath(where.string());
    book.setName(where.filename().string());
  }
  return add(std::move(loaded.workbook));
}

Workbook& EmbeddedApplication::adopt(std::unique_ptr<engine::Workbook> book) {
  if (!book) throw Error("no workbook to open");
  return add(std::move(book));
}

engine::Workbook& EmbeddedApplication::model(Workbook& book) {
  for (auto& b : books_)
    if (b.get() == &book) return b->model();
  throw Error("the workbook '" + book.name() + "' is not open in this host");
}

Worksheet& EmbeddedApplication::activeSheet() { return activeWorkbook().activeSheet(); }

Range EmbeddedApplication::activeCell() {
  auto& sheet = static_cast<EmbeddedWorksheet&>(activeSheet());
  const auto cell = sheet.model().view().activeCell;
  return Range(sheet, Area::cell(cell.row, cell.col));
}

Range EmbeddedApplication::selection() {
  auto& sheet = static_cast<EmbeddedWorksheet&>(activeSheet());
  const auto& s = sheet.model().view().selection;
  return Range(sheet, {s.first.row, s.first.col, s.last.row, s.last.col});
}

Window& EmbeddedApplication::activeWindow() {
  activeWorkbook();  // no window without a workbook
  return *window_;
}

void EmbeddedApplication::setStatusBar(std::string_view text) {
  if (statusBar_ && *statusBar_ == text) return;
  statusBar_ = std::string(text);
  if (statusListener_) statusListener_(statusBar_);
}

void EmbeddedApplication::resetStatusBar() {
  if (!statusBar_) return;
  statusBar_.reset();
  if (statusListener_) statusListener_(statusBar_);
}

void EmbeddedApplication::reset() {
  books_.clear();
  active_ = nullptr;
  clipboard_.reset();
  templateCounters_.clear();
  openWarnings_.clear();
  screenUpdating_ = true;
  statusBar_.reset();
  visible_ = false;
}

void EmbeddedApplication::onStatusBar(std::function<void(const std::optional<std::string>&)> listener) {
  statusListener_ = std::move(listener);
}

void EmbeddedApplication::onPrint(std::function<void(const PrintJob&, engine::Worksheet&)> printer) {
  printer_ = std::move(printer);
}

void EmbeddedApplication::activate(EmbeddedWorkbook& book) { active_ = &book; }

bool EmbeddedApplication::isActive(const EmbeddedWorkbook& book) const { return active_ == &book; }

void EmbeddedApplication::close(EmbeddedWorkbook& book) {
  auto it = std::find_if(books_.begin(), books_.end(), [&](auto& b) { return b.get() == &book; });
  if (it == books_.end()) return;
  // A copied block of a closed workbook refers to its styles; it goes with it.
  if (clipboard_ && clipboard_->book == &book.model()) clipboard_.reset();
  const bool wasActive = active_ == &book;
  books_.erase(it);
  if (wasActive) active_ = books_.empty() ? nullptr : books_.back().get();
}

void EmbeddedApplication::print(const PrintJob& job, engine::Worksheet& sheet) {
  if (!printer_)
    throw Error(Refusal::NoPrinter, {job.sheet, {}},
                "cannot print '" + job.sheet + "': no printer is set up in this host");
  guarded([&] { printer_(job, sheet); });
}

EmbeddedApplication& processApplication() {
  static EmbeddedApplication app;
  return app;
}

}  // namespace host::embedded
