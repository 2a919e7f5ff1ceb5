#include <optional>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
#include "library/papers/skipped_steps.h"
#include "library/papers/start_number.h"
#include "library/vehicles/page_templates.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/row_pass.h"
#include "library/vehicles/texts.h"
#include "library/vehicles/vehicles.h"
#include "platform/ui/prompter.h"

namespace vehicles {

namespace {

constexpr const layout::PageLayout& kForm = layout::kVehicleSurvey;

using core::ignoreFailure;
using papers::compose;
using papers::LF;

// The survey numbering: asks for its own start number, writes it into A3 and renumbers the
// entered rows from it, then protects the active sheet in full. Its own steps are skipped when
// they fail; the pass stops at its first failure and its end says where. Nullopt when the start
// number was refused, before anything was written.
std::optional<papers::RowPassEnd> runSurveyNumbering(host::Application& app) {
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  const auto startNumber = papers::askStartNumber();
  if (!startNumber) return std::nullopt;
  ignoreFailure(
      [&] { app.worksheets(kParameterSheet).range(kSurveyStartNumberCell).setFormula(*startNumber); });
  const papers::RowPassEnd pass = numberSurveyRows(app);
  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  return pass;
}

}  // namespace

// The survey numbering alone. It checks the workbook marker first, silently, so that a foreign
// workbook is left as it was.
core::Outcome numberSurveys() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::Outcome::Done;
  const auto pass = runSurveyNumbering(app);
  if (pass && pass->failed())
    ui::messageBox(papers::passStopped(*pass, papers::kSurveyNumbering), papers::kExclamationStyle,
                   texts::kNoticeTitle);
  return core::Outcome::Done;
}

// "生成调查表" for vehicles: asks for a survey start number and renumbers the rows, then builds
// one condition survey per row marked "√" on "运输车辆状况调查表" from the page template
// "车辆调查". The workbook marker is checked before anything is written, and the directory
// lists the survey sheet only once forms are being built. Every failing step is skipped and
// remembered; the closing message says what was built.
core::Outcome generateSurveys() {
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  papers::BatchTally tally;
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet formTemplate(app, kForm.pageTemplate);
  papers::NamedSheet surveySheet(app, kForm.generatedSheet);
  papers::NamedSheet home(app, core::model::kHomeSheet);

  papers::PageStack forms(app, surveySheet, kForm);
  int lastRow = 0;
  steps.skipFailure([&] { lastRow = papers::lastRowWithValue(parameters()); });
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::Outcome::Done;

  if (papers::startedAwayFrom(app, kTypeCode, kParameterSheet))
    ui::messageBox(
        compose({texts::kNeedsParameterSheet, LF, LF, texts::kJumpToSurveys, LF, LF, texts::kReadHelp}),
        papers::kInformationStyle, texts::kNoticeTitle);
  steps.skipFailure([&] { parameters().select(); });

  host::Variant count, summary, batches;
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  if (papers::nothingToMake(count)) {
    ui::messageBox(compose({texts::kNoSurveys, LF}), papers::kQuestionStyle43, texts::kNoSurveysTitle);
    return core::Outcome::Done;
  }
  steps.skipFailure([&] { summary = parameters().range(kSurveySummaryCell).value(); });
  steps.skipFailure([&] { batches = parameters().range(kBatchesCell).value(); });
  if (!papers::confirmBatch(
          count, {compose({summary, LF, LF, texts::kOkToGenerateSurveys, LF}), texts::kSurveysSummaryTitle},
          {compose({texts::kManySurveys1, count, texts::kManySurveys2, batches, texts::kManySurveys3, LF, LF,
                    texts::kOkToGenerateManySurveys, LF}),
           texts::kManySurveysTitle}))
    return core::Outcome::Done;

  // Survey numbering from a start number of its own; one that is not a whole number ends the
  // command before anything is written.
  const auto numbering = runSurveyNumbering(app);
  if (!numbering) return core::Outcome::Done;
  if (numbering->failed()) tally.passFailed(*numbering, papers::kSurveyNumbering);

  steps.skipFailure([&] { showPageTemplate(app, formTemplate); });

  // The directory lists the survey sheet as shown, and the sheet is shown.
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  papers::listGeneratedSheetAsShown(steps, home, kForm);
  steps.skipFailure([&] { surveySheet().setVisible(true); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotect(app.activeSheet()); });
  steps.skipFailure([&] { app.setStatusBar(compose({texts::kCreating, count, texts::kSurveysProgress})); });

  // The forms of the last run go, every cell with them.
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { papers::unprotect(surveySheet()); });
  papers::clearPages(steps, surveySheet, kForm);
  papers::setSheetFormats(steps, surveySheet, kForm);
  steps.skipFailure([&] { app.setScreenUpdating(true); });

  steps.skipFailure([&] { showPageTemplate(app, formTemplate); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { surveySheet().select(); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    papers::reportRowReached(i, lastRow);
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kMarkColumn).value(); })) continue;
    if (!(mark == host::Variant(kSelectedMark))) continue;
    tally.rowSelected();

    // The form number in I1 is written last, after the cell map.
    papers::fillPageTemplate(steps, i, parameters, formTemplate, kForm);
    papers::writeNumberText(steps, i, parameters, kNumberColumn, formTemplate, kForm);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });

    // Each block is copied through a selection on the form template.
    const bool firstBlock =
        forms.putBlock(steps, i, formTemplate, kForm.block1, papers::BlockCopy::ThroughSelection);
    forms.setPageHeights(steps, i);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      surveySheet().select();
      surveySheet().cells(forms.pageRow(), 1).select();
    });

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool secondBlock =
        forms.putBlock(steps, i, formTemplate, kForm.block2, papers::BlockCopy::ThroughSelection);
    forms.endPage(tally, firstBlock && secondBlock);
  }
  steps.skipFailure([&] { app.setScreenUpdating(true); });

  // The template hidden; the active sheet is protected plainly a second time.
  steps.skipFailure([&] {
    hidePageTemplate(app, formTemplate);
    papers::protectPlain(app.activeSheet());
  });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  ignoreFailure([&] { app.resetStatusBar(); });
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { surveySheet().range(kForm.restCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });
  steps.skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  papers::showClosing(tally, steps,
                      {compose({texts::kSurveysGenerated1, count, texts::kSurveysGenerated2, LF, LF,
                                texts::kSurveysProtected}),
                       0,
                       {}},
                      texts::kSurveysUnit);
  return core::Outcome::Done;
}

}  // namespace vehicles
