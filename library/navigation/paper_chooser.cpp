#include "library/navigation/paper_chooser.h"

#include <memory>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/directory_rows.h"
#include "library/papers/protection.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;

namespace {

void goHome(host::Application& app) {
  if (app.activeSheet().name() != model::kHomeSheet) app.worksheets(model::kHomeSheet).select();
}

}  // namespace

PaperChooser::PaperChooser() {
  ignoreFailure([&] {
    host::Application& app = host::attach();
    ignoreFailure([&] { goHome(app); });
    const int last = wholeRow(lastDirectoryRowValue(app)).value_or(0);
    host::Worksheet& home = app.worksheets(model::kHomeSheet);
    for (int row = model::kFirstDirectoryRow; row <= last; ++row) {
      const std::string name = home.range(nameCell(row)).value().toText();
      if (name.empty()) break;
      // Any content of the mark cell counts as shown, not only the mark itself.
      items_.push_back({name, !home.range(markCell(row)).value().toText().empty()});
    }
  });
}

void PaperChooser::setTicked(std::size_t item, bool ticked) {
  if (item >= items_.size()) return;
  items_[item].ticked = ticked;
  refresh();
}

void PaperChooser::pressAll() {
  if (items_.empty()) return;
  const bool state = !items_.front().ticked;
  for (Item& item : items_) item.ticked = state;
  refresh();
}

// Every step may fail and is skipped: a row naming no sheet, a sheet the host will not hide, or
// protection under another password still leave the other rows written and the dialog closed.
// The ticks go into the workbook the chooser was opened on; when it is no longer open they are
// written nowhere, and the person and the caller are told so.
core::Outcome PaperChooser::pressOk() {
  host::Application* app = nullptr;
  if (auto gone = backToItsWorkbook(app, kCaption)) {
    unload();
    return std::move(*gone);
  }
  if (app) {
    ignoreFailure([&] { goHome(*app); });
    ignoreFailure([&] { app->setScreenUpdating(false); });
    ignoreFailure([&] { papers::unprotect(app->activeSheet()); });
    ignoreFailure([&] { papers::unprotectStructure(app->activeWorkbook()); });
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const int row = model::kFirstDirectoryRow + static_cast<int>(i);
      const bool ticked = items_[i].ticked;
      ignoreFailure([&] {
        app->activeSheet().range(markCell(row)).setValue(host::Variant(ticked ? model::kShownMark : ""));
      });
      ignoreFailure([&] {
        app->activeSheet()
            .range(nameCell(row))
            .setFontColorIndex(ticked ? model::kColorShown : model::kColorHiddenByUser);
      });
      // The sheet follows the mark as it now reads, so sheet and mark agree.
      ignoreFailure([&] {
        host::Worksheet& home = app->activeSheet();
        const bool shown = !home.range(markCell(row)).value().toText().empty();
        app->worksheets(home.range(nameCell(row)).value().toText()).setVisible(shown);
      });
    }
    ignoreFailure([&] { app->setScreenUpdating(true); });
    ignoreFailure([&] { papers::protectFull(app->activeSheet()); });
    ignoreFailure([&] { papers::protectStructure(app->activeWorkbook()); });
  }
  unload();
  ignoreFailure([&] { app->setVisible(true); });
  return core::Outcome::done();
}

PaperChooser* openPaperChooser() { return openDialogOfThread<PaperChooser>(DialogKind::PaperChooser); }

core::Outcome showPaperChooser() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  showDialogOfThread<PaperChooser>(DialogKind::PaperChooser);
  return core::Outcome::done();
}

}  // namespace navigation
