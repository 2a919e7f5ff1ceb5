#include "library/navigation/dialog.h"

#include <atomic>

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
