#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/host/sheet_activation.h"
#include "library/navigation/navigation.h"
#include "library/navigation/texts.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;

namespace {
// The columns of "cs" that hold its fixed cells, kept out of sight.
constexpr std::string_view kHiddenColumns = "a:u";
}  // namespace

// Keeps "cs" closed while it is active: the headings go; if they were already off and the hidden
// columns have been shown, they are hidden again and the user is warned. Every failing step is
// skipped. Hidden rows are not looked at.
core::Outcome guardSettingsSheet() {
  host::Application& app = host::attach();
  std::string activeName;
  ignoreFailure([&] { activeName = app.activeSheet().name(); });
  if (activeName != model::kSettingsSheet) return core::Outcome::done();

  bool headingsShown = false;
  ignoreFailure([&] { headingsShown = app.activeWindow().displayHeadings(); });
  if (!headingsShown) {
    bool columnsShown = false;
    ignoreFailure([&] { columnsShown = !app.columns(kHiddenColumns).hidden(); });
    if (columnsShown) {
      ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
      ignoreFailure([&] { app.columns(kHiddenColumns).setHidden(true); });
      ui::messageBox(texts::kGuardWarning, ui::style::kInformation + ui::style::kOkOnly, texts::kGuardTitle);
    }
  }
  ignoreFailure([&] { app.activeWindow().setDisplayHeadings(false); });
  ignoreFailure([&] { papers::protectPlain(app.activeSheet()); });
  return core::Outcome::done();
}

namespace {

// The host says a sheet became active; the guard answers for "cs", as the template's sheet
// event would.
void answerActivation(host::Application&, host::Worksheet& sheet) {
  // The guard's outcome has no caller to reach: the sheet became active whatever it did.
  if (sheet.name() == model::kSettingsSheet) static_cast<void>(guardSettingsSheet());
}

// Installed as the library loads, so the guard stands before any command or front end makes a
// sheet active.
[[maybe_unused]] const bool kAnswersActivation = (host::onSheetActivated(&answerActivation), true);

}  // namespace

}  // namespace navigation
