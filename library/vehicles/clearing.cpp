#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/texts.h"
#include "library/vehicles/vehicles.h"
#include "platform/ui/prompter.h"

namespace vehicles {

using core::ignoreFailure;
using papers::compose;
using papers::LF;

namespace {

constexpr const layout::PageLayout& kPaper = layout::kVehiclePaper;
constexpr const layout::PageLayout& kSurvey = layout::kVehicleSurvey;

// Empties the survey sheet, hides it and lists it as cleared; "首页" is left unprotected for
// the command to protect. Every failing step here is skipped.
void clearSurveySheet(host::Application& app) {
  papers::NamedSheet surveySheet(app, kSurvey.generatedSheet);
  papers::NamedSheet home(app, core::model::kHomeSheet);
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { app.setScreenUpdating(false); });
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  // Selected while it may still be hidden, and again once it is shown.
  ignoreFailure([&] { surveySheet().select(); });
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { surveySheet().setVisible(true); });
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { surveySheet().select(); });
  ignoreFailure([&] { app.setScreenUpdating(true); });
  ignoreFailure([&] { papers::deleteEveryRow(surveySheet()); });
  ignoreFailure([&] { surveySheet().range(kSurvey.placeholderCell).setFormula(kSurvey.placeholder); });
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { surveySheet().setVisible(false); });
  ignoreFailure([&] { papers::unprotect(home()); });
  ignoreFailure([&] { papers::listAsCleared(home(), kSurvey.directoryRow, kSurvey.directoryRow); });
  ignoreFailure([&] { app.setScreenUpdating(true); });
}

}  // namespace

// "清空底稿" for vehicles: erases the vehicle rows, deletes every working paper and survey,
// leaves a placeholder on each generated sheet, hides both and resets their directory rows.
// No trap up to the survey sheet: the first failing call there ends the command and is
// returned to the caller, whichever method started it. From the directory on, failing steps
// are skipped.
core::Outcome clearPapers() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToClear);
  host::Worksheet& parameters = app.worksheets(kParameterSheet);
  parameters.select();
  if (!papers::confirmed(compose({texts::kClear1, LF, texts::kClear2, LF, LF, texts::kOkToClear, LF}),
                         texts::kClearTitle))
    return core::Outcome::cancelled("cancelled at the confirmation; nothing was cleared");

  // The vehicle rows lose their contents and keep their formats; rows 1 to 4 stay.
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  papers::unprotect(app.activeSheet());
  parameters.select();
  parameters.rows(kAssetRowsToClear).select();
  parameters.rows(kAssetRowsToClear).clearContents();

  // The working papers go, down to the placeholder.
  host::Worksheet& paperSheet = app.worksheets(kPaper.generatedSheet);
  papers::unprotectStructure(app.activeWorkbook());
  paperSheet.setVisible(true);
  paperSheet.select();
  papers::unprotect(app.activeSheet());
  paperSheet.cells().select();
  papers::unprotect(app.activeSheet());
  papers::deleteEveryRow(paperSheet);
  paperSheet.range(kPaper.placeholderCell).setFormula(kPaper.placeholder);

  clearSurveySheet(app);

  // The paper sheet listed as cleared and hidden; everything protected again.
  papers::NamedSheet home(app, core::model::kHomeSheet);
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { papers::unprotect(home()); });
  ignoreFailure([&] { papers::listAsCleared(home(), kPaper.directoryRow, kPaper.directoryRow); });
  ignoreFailure([&] { papers::protectPlain(home()); });
  ignoreFailure([&] { paperSheet.setVisible(false); });
  ignoreFailure([&] { app.setScreenUpdating(true); });
  ignoreFailure([&] { parameters.select(); });
  ignoreFailure([&] { papers::protectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  ignoreFailure([&] { app.range(kCursorCell).select(); });
  ui::messageBox(texts::kCleared);
  return core::Outcome::done();
}

}  // namespace vehicles
