#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace machinery {

using papers::compose;
using papers::LF;

namespace {

constexpr const layout::PageLayout& kPaper = layout::kMachineryPaper;
constexpr const layout::PageLayout& kSurvey = layout::kDomesticSurvey;

// Empties the survey sheet and hides it. Every failing step here is skipped.
void clearSurveySheet(host::Application& app) {
  using core::ignoreFailure;
  papers::NamedSheet surveySheet(app, kSurvey.generatedSheet);
  ignoreFailure([&] { app.setScreenUpdating(false); });
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] {
    surveySheet().setVisible(true);
    surveySheet().select();
  });
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { papers::deleteEveryRow(surveySheet()); });
  ignoreFailure([&] { surveySheet().range(kSurvey.placeholderCell).setFormula(kSurvey.placeholder); });
  ignoreFailure([&] {
    papers::unprotectStructure(app.activeWorkbook());
    surveySheet().setVisible(false);
  });
  ignoreFailure([&] { app.setScreenUpdating(true); });
}

}  // namespace

// "清空本页": erases the machinery rows, deletes every working paper and survey, leaves a
// placeholder on each generated sheet, hides both and resets their directory rows. No trap:
// the first failing call ends the command and is returned to the caller, except in the steps
// that clear the survey sheet.
core::Outcome clearPapers() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToClear);
  host::Worksheet& parameters = app.worksheets(kParameterSheet);
  parameters.select();
  papers::unprotect(app.activeSheet());
  // Cancel leaves the parameter sheet unprotected, as it stands after the question; a front end
  // that keeps a file leaves the file as it was.
  if (!papers::confirmed(
          compose({texts::kClear1, LF, texts::kClear2, LF, texts::kClear3, LF, LF, texts::kOkToClear, LF}),
          texts::kClearTitle))
    return core::Outcome::cancelled("cancelled at the confirmation; nothing was cleared");

  // The asset rows lose their contents and keep their formats.
  app.setScreenUpdating(false);
  papers::unprotect(app.activeSheet());
  parameters.select();
  parameters.rows(kAssetRowsToClear).select();
  parameters.rows(kAssetRowsToClear).clearContents();
  papers::protectPlain(app.activeSheet());

  // The working papers go, down to the placeholder.
  host::Worksheet& paperSheet = app.worksheets(kPaper.generatedSheet);
  papers::unprotectStructure(app.activeWorkbook());
  paperSheet.setVisible(true);
  paperSheet.select();
  paperSheet.cells().select();
  app.setScreenUpdating(true);
  papers::unprotect(app.activeSheet());
  papers::deleteEveryRow(paperSheet);
  paperSheet.cells().select();
  paperSheet.cells().setInteriorColorIndex(host::kColorIndexNone);
  paperSheet.range(kPaper.placeholderCell).setFormula(kPaper.placeholder);
  paperSheet.cells().setFontColorIndex(core::model::kColorCleared);

  clearSurveySheet(app);

  papers::unprotectStructure(app.activeWorkbook());
  paperSheet.setVisible(false);

  // Both directory rows listed as cleared; the home sheet stays unprotected.
  host::Worksheet& home = app.worksheets(core::model::kHomeSheet);
  papers::unprotectStructure(app.activeWorkbook());
  papers::unprotect(home);
  papers::listAsCleared(home, kPaper.directoryRow, kSurvey.directoryRow);

  papers::protectStructure(app.activeWorkbook());
  app.setScreenUpdating(true);
  parameters.select();
  app.range(kCursorCell).select();
  ui::messageBox(texts::kCleared);
  papers::protectFull(app.activeSheet());
  return core::Outcome::done();
}

}  // namespace machinery
