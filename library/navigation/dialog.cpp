#include "library/navigation/dialog.h"

#include <atomic>

#include "library/host/attach.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace {
DialogViews* installedViews = nullptr;
std::atomic<int> openDialogs{0};
}  // namespace

void installDialogViews(DialogViews* views) { installedViews = views; }

bool anyDialogOpen() { return openDialogs.load() > 0; }

std::unique_ptr<Dialog>& dialogOfThread(DialogKind kind) {
  thread_local std::unique_ptr<Dialog> dialogs[3];
  return dialogs[static_cast<int>(kind)];
}

void releaseDialogs() {
  for (DialogKind kind : {DialogKind::PaperChooser, DialogKind::Print, DialogKind::ColumnWidth}) {
    std::unique_ptr<Dialog>& dialog = dialogOfThread(kind);
    if (dialog) dialog->close();
    dialog.reset();
  }
}

Dialog::Dialog() {
  try {
    host::Application& app = host::attach();
    if (!app.hasActiveWorkbook()) return;
    host::Workbook& book = app.activeWorkbook();
    bookName_ = book.name();
    bookPath_ = book.path();
  } catch (const host::Error&) {
    // No host to ask: the buttons work on whatever workbook is active then.
  }
}

core::Stop Dialog::backToItsWorkbook(host::Application*& app, std::string_view caption) {
  std::string failure;
  try {
    app = &host::attach();
    if (bookName_.empty() && bookPath_.empty()) return std::nullopt;
    for (std::size_t i = 0; i < app->workbookCount(); ++i) {
      host::Workbook& book = app->workbook(i);
      if (bookPath_.empty() ? book.name() == bookName_ : book.path() == bookPath_) {
        book.activate();
        return std::nullopt;
      }
    }
  } catch (const host::Error& e) {
    failure = e.what();
  }
  ui::messageBox("打开“" + std::string(caption) + "”时的工作簿“" + bookName_ +
                     "”已经关闭，或电子表格程序已不再运行。\n\n对话框中的选择没有写入任何工作簿；"
                     "请在电子表格中重新打开该工作簿后再操作。",
                 ui::style::kExclamation + ui::style::kOkOnly, "提示");
  app = nullptr;
  return core::Outcome::unfinished("the workbook \"" + bookName_ +
                                   "\" the dialog was opened on is no longer open" +
                                   (failure.empty() ? "" : ": " + failure) + "; nothing was written");
}

Dialog::~Dialog() {
  if (open_) --openDialogs;
}

void Dialog::show() {
  if (!everShown_) {
    everShown_ = true;
    open_ = true;
    ++openDialogs;
    if (installedViews) view_ = makeView(*installedViews);
  }
  if (open_ && view_) view_->show();
}

void Dialog::hide() {
  if (view_) view_->hide();
}

void Dialog::refresh() {
  if (view_) view_->refresh();
}

void Dialog::unload() {
  if (!open_) return;
  open_ = false;
  --openDialogs;
  if (view_) view_->unload();
}

}  // namespace navigation
