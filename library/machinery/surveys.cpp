#include <string>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/unfinished.h"
#include "library/host/attach.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/survey_layout.h"
#include "library/machinery/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/papers/skipped_steps.h"
#include "library/papers/start_number.h"
#include "library/papers/row_pass.h"
#include "library/papers/value_copy.h"
#include "platform/ui/prompter.h"

namespace machinery {

using namespace survey;
using papers::compose;
using papers::LF;

// "生成调查表": asks for a start number and renumbers the rows, then builds one condition
// survey per row marked "√" on "国产设备状况调查表" from the page template "状况调查表".
// Every failing step is skipped and remembered; the closing message says what was built.
core::Outcome sczkdcb() {
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  papers::BatchTally tally;
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet formTemplate(app, kPageTemplate);
  papers::NamedSheet surveySheet(app, kSurveySheet);
  papers::NamedSheet home(app, core::model::kHomeSheet);

  int r = 1;  // where the next form starts on the survey sheet
  int lastRow = 0;
  steps.skipFailure([&] { lastRow = papers::lastRowWithValue(parameters()); });
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::Outcome::Done;

  if (papers::startedAwayFrom(app, kTypeCode, kParameterSheet))
    ui::messageBox(compose({texts::kNeedsParameterSheet, LF, LF, texts::kJumpToGenerate, LF, LF,
                            texts::kReadHelp}),
                   papers::kInformationStyle, texts::kNoticeTitle);
  steps.skipFailure([&] { parameters().select(); });

  host::Variant count, batches;
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  if (papers::nothingToMake(count)) {
    ui::messageBox(compose({texts::kNoSurveys, LF}), papers::kQuestionStyle43, texts::kNoSurveysTitle);
    return core::Outcome::Done;
  }
  steps.skipFailure([&] { batches = parameters().range(kBatchesCell).value(); });
  if (!papers::confirmBatch(
          count,
          {compose({texts::kSurveysSummary1, count, texts::kSurveysSummary2, LF, LF,
                    texts::kSurveysCheckFirst, LF, LF, texts::kOkToGenerateSurveys, LF}),
           texts::kSurveysSummaryTitle},
          {compose({texts::kManySurveys1, count, texts::kManySurveys2, batches, texts::kManySurveys3,
                    LF, LF, texts::kOkToGenerateSurveys, LF}),
           texts::kManySurveysTitle}))
  {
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
  steps.skipFailure([&] { papers::unprotect(home()); });
  steps.skipFailure([&] { papers::listAsShown(home(), kDirectoryRow); });
  steps.skipFailure([&] { papers::protectPlain(home()); });
  steps.skipFailure([&] { surveySheet().setVisible(true); });

  host::Variant progress;
  steps.skipFailure([&] { progress = parameters().range(kSurveyCountCell).value(); });
  steps.skipFailure([&] { app.setStatusBar(compose({texts::kSurveysProgress1, progress, texts::kSurveysProgress2})); });

  // The forms of the last run go, every cell with them.
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { papers::unprotect(surveySheet()); });
  steps.skipFailure([&] { surveySheet().cells().select(); });
  steps.skipFailure([&] { surveySheet().cells().remove(host::Shift::Up); });
  steps.skipFailure([&] { surveySheet().cells().setInteriorColorIndex(host::kColorIndexNone); });
  steps.skipFailure([&] {
    surveySheet().columns(kMarginColumns).setInteriorColorIndex(core::model::kColorMarginGrey);
    surveySheet().columns(kMarginColumns).setInteriorPattern(host::kPatternSolid);
  });
  steps.skipFailure([&] { surveySheet().range(kRestCell).select(); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { surveySheet().cells().select(); });
  steps.skipFailure([&] { surveySheet().cells().setRowHeight(kRowHeight); });
  steps.skipFailure([&] { papers::setColumnWidths(surveySheet(), kColumnWidths); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kColumnB).value(); })) continue;
    if (!(mark == host::Variant(kSelectedMark))) continue;
    tally.rowSelected();

    steps.skipFailure(i, [&] { papers::copyRowValues(parameters(), i, formTemplate(), kCellMap, steps); });
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      formTemplate().range(kNumberCell).setFormula(compose({kNumberPrefix, parameters().cells(i, kColumnA).value()}));
    });

    // Each block is copied through a selection on the form template.
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool firstBlock =
        steps.skipFailure(i, [&] {
          formTemplate().select();
          formTemplate().range(kBlock1).select();
        }) &&
        steps.skipFailure(i, [&] { formTemplate().range(kBlock1).copy(); }) &&
        steps.skipFailure(i, [&] { papers::pasteAt(surveySheet(), r); });
    steps.skipFailure(i, [&] { papers::setRowHeights(surveySheet(), r, kFormRowHeights); });
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      surveySheet().select();
      surveySheet().cells(r, 1).select();
    });

    r += kBlock1Rows;
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool secondBlock =
        steps.skipFailure(i, [&] {
          formTemplate().select();
          formTemplate().range(kBlock2).select();
        }) &&
        steps.skipFailure(i, [&] { formTemplate().range(kBlock2).copy(); }) &&
        steps.skipFailure(i, [&] { papers::pasteAt(surveySheet(), r); });
    r += kBlock2Rows;
    if (firstBlock && secondBlock) tally.pageBuilt();

    try {
      papers::addPageBreakAbove(app, surveySheet().rows(std::to_string(r)));
    } catch (const host::Error& e) {
      tally.breakMissing(tally.selectedRows(), e.what());
    }
  }

  steps.skipFailure([&] { formTemplate().setVisible(false); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { surveySheet().select(); });
  steps.skipFailure([&] { surveySheet().range(kRestCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });

  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  if (tally.complete(steps))
    ui::messageBox(compose({texts::kGenerated, count, texts::kSurveysGenerated, LF, LF, texts::kSurveysLocked}),
                   papers::kInformationStyle, texts::kNoticeTitle);
  else {
    ui::messageBox(tally.report(steps, texts::kSurveysUnit), papers::kExclamationStyle, papers::kShortfallTitle);
    core::reportUnfinished(tally.shortfall(steps));
  }
  core::skipFailure([&] { app.resetStatusBar(); });
  return core::Outcome::Done;
}

}  // namespace machinery
