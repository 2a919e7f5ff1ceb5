#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/unfinished.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
#include "library/papers/skipped_steps.h"
#include "library/papers/start_number.h"
#include "platform/ui/prompter.h"

namespace machinery {

namespace {
constexpr const layout::PageLayout& kForm = layout::kDomesticSurvey;
}

using papers::compose;
using papers::LF;

// "生成调查表": asks for a start number and renumbers the rows, then builds one condition
// survey per row marked "√" on "国产设备状况调查表" from the page template "状况调查表".
// Every failing step is skipped and remembered; the closing message says what was built.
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
        compose({texts::kNeedsParameterSheet, LF, LF, texts::kJumpToGenerate, LF, LF, texts::kReadHelp}),
        papers::kInformationStyle, texts::kNoticeTitle);
  steps.skipFailure([&] { parameters().select(); });

  host::Variant count, batches;
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  if (papers::nothingToMake(count)) {
    ui::messageBox(compose({texts::kNoSurveys, LF}), papers::kQuestionStyle43, texts::kNoSurveysTitle);
    return core::Outcome::Done;
  }
  steps.skipFailure([&] { batches = parameters().range(kBatchesCell).value(); });
  if (!papers::confirmBatch(count,
                            {compose({texts::kSurveysSummary1, count, texts::kSurveysSummary2, LF, LF,
                                      texts::kSurveysCheckFirst, LF, LF, texts::kOkToGenerateSurveys, LF}),
                             texts::kSurveysSummaryTitle},
                            {compose({texts::kManySurveys1, count, texts::kManySurveys2, batches,
                                      texts::kManySurveys3, LF, LF, texts::kOkToGenerateSurveys, LF}),
                             texts::kManySurveysTitle})) {
    core::reportUnfinished("cancelled at the confirmation; nothing was made");
    return core::Outcome::Done;
  }

  // Survey numbering from a start number of its own; one that is not a whole number ends the
  // command before anything is written.
  const auto startNumber = papers::askStartNumber();
  if (!startNumber) {
    core::reportUnfinished("no start number was given; nothing was made");
    return core::Outcome::Done;
  }
  papers::RowPassEnd numbering;
  steps.skipFailure([&] { numbering = numberSurveys(app, *startNumber); });
  if (numbering.failed()) tally.passFailed(numbering, papers::kSurveyNumbering);

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  steps.skipFailure([&] { formTemplate().setVisible(true); });

  // The directory lists the survey sheet as shown.
  papers::listGeneratedSheetAsShown(steps, home, kForm);
  steps.skipFailure([&] { surveySheet().setVisible(true); });

  host::Variant progress;
  steps.skipFailure([&] { progress = parameters().range(kSurveyCountCell).value(); });
  steps.skipFailure([&] {
    app.setStatusBar(compose({texts::kSurveysProgress1, progress, texts::kSurveysProgress2}));
  });

  // The forms of the last run go, every cell with them.
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { papers::unprotect(surveySheet()); });
  papers::clearPages(steps, surveySheet, kForm);
  steps.skipFailure([&] { surveySheet().range(kForm.restCell).select(); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  papers::setSheetFormats(steps, surveySheet, kForm);
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    papers::reportRowReached(i, lastRow);
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kMarkColumn).value(); })) continue;
    if (!(mark == host::Variant(kSelectedMark))) continue;
    tally.rowSelected();

    papers::fillPageTemplate(steps, i, parameters, formTemplate, kForm);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(steps, i, parameters, kNumberColumn, formTemplate, kForm);

    // Each block is copied through a selection on the form template.
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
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

  steps.skipFailure([&] { formTemplate().setVisible(false); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { surveySheet().range(kForm.restCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });

  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  papers::closeBatch(
      app, tally, steps,
      {compose({texts::kGenerated, count, texts::kSurveysGenerated, LF, LF, texts::kSurveysLocked}),
       papers::kInformationStyle, texts::kNoticeTitle},
      texts::kSurveysUnit);
  return core::Outcome::Done;
}

}  // namespace machinery
