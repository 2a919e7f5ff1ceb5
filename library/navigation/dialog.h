#pragma once
// The dialogs of the commands outlive the command that opens them: the command shows one and
// returns, and the dialog's buttons do their work later. Each dialog is a presenter, holding its
// state and doing what its buttons do, and a view, which a front end installs to put it on
// screen and pass the person's clicks back. Without a view (the CLI, the tests) the presenter is
// driven directly. One instance of each dialog exists per thread; while any is open the library
// must stay loaded.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "library/core/outcome.h"
#include "library/host/host.h"

namespace navigation {

// What a front end shows of one dialog. The presenter calls it; the view reads the presenter's
// state and calls its buttons.
class DialogView {
public:
  virtual ~DialogView() = default;
  // Shows the dialog without making it modal, or brings it forward when it is shown already.
  virtual void show() = 0;
  virtual void hide() = 0;
  // The presenter's state changed: ticks, lists, enabled buttons.
  virtual void refresh() = 0;
  // The dialog is unloaded: the view leaves the screen and calls the presenter no more.
  virtual void unload() = 0;
};

class PaperChooser;
class PrintDialog;
class ColumnWidthDialog;

// A front end's views, one maker for each dialog.
class DialogViews {
public:
  virtual ~DialogViews() = default;
  virtual std::unique_ptr<DialogView> paperChooser(PaperChooser& presenter) = 0;
  virtual std::unique_ptr<DialogView> printDialog(PrintDialog& presenter) = 0;
  virtual std::unique_ptr<DialogView> columnWidth(ColumnWidthDialog& presenter) = 0;
};

// Installs the views of this process (nullptr: dialogs open without a view). The caller keeps
// `views` alive while it is installed.
void installDialogViews(DialogViews* views);

// Whether a dialog is open on any thread.
bool anyDialogOpen();

class Dialog;
enum class DialogKind { PaperChooser, Print, ColumnWidth };
// Where this thread keeps its one dialog of each kind, open or closed.
std::unique_ptr<Dialog>& dialogOfThread(DialogKind kind);
// Closes and destroys this thread's dialogs with their views, as a front end does before its
// windows go.
void releaseDialogs();

class Dialog {
public:
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  virtual ~Dialog();

  bool isOpen() const { return open_; }
  // Shows the dialog; when it is open already it is brought forward, its state left as it is.
  void show();
  // The close box: the dialog unloads and the workbook stays as it is.
  void close() { unload(); }

protected:
  // Remembers the workbook active as the dialog opens: the one its buttons work on.
  Dialog();
  void hide();
  void refresh();
  void unload();
  // For a button's work: the host, with the workbook this dialog was opened on made active again,
  // whichever document the person turned to meanwhile. When that workbook is no longer open, a box
  // says so, naming the dialog by `caption`, and the work ends unfinished with nothing written.
  core::Stop backToItsWorkbook(host::Application*& app, std::string_view caption);

private:
  virtual std::unique_ptr<DialogView> makeView(DialogViews& views) = 0;

  std::string bookName_;
  std::filesystem::path bookPath_;

  std::unique_ptr<DialogView> view_;
  bool open_ = false;
  bool everShown_ = false;
};

// This thread's dialog of `kind` when it is open, else nullptr.
template <class D>
D* openDialogOfThread(DialogKind kind) {
  Dialog* dialog = dialogOfThread(kind).get();
  return dialog && dialog->isOpen() ? static_cast<D*>(dialog) : nullptr;
}

// Shows this thread's dialog of `kind`: the open one comes forward as it is; otherwise a new
// one, filled as its constructor fills it, takes the place of the one closed before.
template <class D>
void showDialogOfThread(DialogKind kind) {
  if (D* open = openDialogOfThread<D>(kind)) {
    open->show();
    return;
  }
  auto made = std::make_unique<D>();
  D& dialog = *made;
  dialogOfThread(kind) = std::move(made);
  dialog.show();
}

}  // namespace navigation
