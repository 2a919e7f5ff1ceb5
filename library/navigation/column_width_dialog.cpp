#include "library/navigation/column_width_dialog.h"

#include <memory>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/texts.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;

namespace {

// The text as the host converts it to a width; the range is the host's to refuse.
double widthOf(const std::string& text) {
  const auto number = host::Variant(text).toNumber();
  if (!number) throw host::Error("the column width \"" + text + "\" is not a number");
  return *number;
}

bool onHome(host::Application& app) {
  bool home = false;
  ignoreFailure([&] { home = app.activeSheet().name() == model::kHomeSheet; });
  return home;
}

core::Outcome showOffHome(core::Marker marker, bool noticeOnHome) {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, marker)) return core::notAppraisalWorkbook();
  if (onHome(app)) {
    if (noticeOnHome) ui::messageBox(texts::kNotOnHome, ui::style::kInformation, texts::kNoticeTitle);
    return core::Outcome::refused("column widths are not set on the home sheet");
  }
  showDialogOfThread<ColumnWidthDialog>(DialogKind::ColumnWidth);
  return core::Outcome::done();
}

}  // namespace

ColumnWidthDialog::ColumnWidthDialog() {
  ignoreFailure([&] { text_ = host::Variant(host::attach().activeCell().columnWidth()).toText(); });
}

void ColumnWidthDialog::setText(std::string text) {
  text_ = std::move(text);
  refresh();
}

core::Outcome ColumnWidthDialog::pressOk() {
  host::Application* app = nullptr;
  if (auto gone = backToItsWorkbook(app, kCaption)) {
    unload();
    return std::move(*gone);
  }
  std::string refusal;
  const bool done = [&] {
    try {
      papers::unprotect(app->activeSheet());
      app->selection().setColumnWidth(widthOf(text_));
      papers::protectFull(app->activeSheet());
      return true;
    } catch (const host::Error& e) {
      refusal = e.what();
      return false;
    }
  }();
  if (!done) {
    if (app) ignoreFailure([&] { papers::protectFull(app->activeSheet()); });
    ui::messageBox(texts::kWidthRefused, ui::style::kOkOnly, texts::kWidthRefusedTitle);
  }
  unload();
  return done ? core::Outcome::done() : core::Outcome::refused(refusal);
}

// A failing step ends the fit; the sheet is fully protected again all the same, so no button
// leaves it open.
core::Outcome ColumnWidthDialog::pressFit() {
  host::Application* app = nullptr;
  if (auto gone = backToItsWorkbook(app, kCaption)) {
    unload();
    return std::move(*gone);
  }
  std::string failure;
  try {
    papers::unprotect(app->activeSheet());
    app->selection().autofitColumns();
  } catch (const host::Error& e) {
    failure = e.what();
  }
  if (app) ignoreFailure([&] { papers::protectFull(app->activeSheet()); });
  unload();
  return failure.empty() ? core::Outcome::done()
                         : core::Outcome::unfinished("the columns were not fitted: " + failure);
}

ColumnWidthDialog* openColumnWidthDialog() {
  return openDialogOfThread<ColumnWidthDialog>(DialogKind::ColumnWidth);
}

core::Outcome showColumnWidthDialog() { return showOffHome(core::Marker::Message, true); }

core::Outcome showColumnWidthDialogQuietly() { return showOffHome(core::Marker::Silent, false); }

}  // namespace navigation
