#include "library/navigation/dialog.h"

#include <atomic>

namespace navigation {

namespace {
DialogViews* installedViews = nullptr;
std::atomic<int> openDialogs{0};
}  // namespace

void installDialogViews(DialogViews* views) { installedViews = views; }

bool anyDialogOpen() { return openDialogs.load() > 0; }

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
