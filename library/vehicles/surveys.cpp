#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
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
// entered rows from it into `pass`, then protects the active sheet in full. Its own steps are
// skipped when they fail; the pass stops at its first failure and its end says where. A refused
// start number ends it before anything is written, and the protection lifted before the question
// is put back on that way out too.
core::Stop runSurveyNumbering(host::Application& app, papers::RowPassEnd& pass) {
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  const core::OnExit protectAgain([&] { papers::protectFull(app.activeSheet()); });
  std::string startNumber;
  if (auto refused = papers::askStartNumber(startNumber)) return refused;
  ignoreFailure(
      [&] { app.worksheets(kParameterSheet).range(kSurveyStartNumberCell).setFormula(startNumber); });
  pass = numberSurveyRows(app);
  return std::nullopt;
}

}  // namespace

// The survey numbering alone. It checks the workbook marker first, silently, so that a foreign
// workbook is left as it was.
core::Outcome numberSurveys() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::RowPassEnd pass;
  if (auto refused = runSurveyNumbering(app, pass)) return std::move(*refused);
  if (pass.failed())
    ui::messageBox(papers::passStopped(pass, papers::kSurveyNumbering), papers::kExclamationStyle,
                   texts::kNoticeTitle);
  return papers::passOutcome(pass);
}

// "生成调查表" for vehicles: asks for a survey start number and renumbers the rows, then builds
// one condition survey per row marked "√" on "运输车辆状况调查表" from the page template
// "车辆调查". The workbook marker is checked before anything is written; then, before any
// question, the directory lists the survey sheet as shown and the sheet is shown, so a run that
// ends early leaves them so. Every failing step is skipped and remembered; the closing message
// says what was built.
core::Outcome generateSurveys() {
  host::Application& app = host::attach();
  papers::PageBatch batch(app, kParameterSheet, kForm);
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  showGeneratedSheet(app, batch);
  if (auto refused = papers::openBatch(batch, kTypeCode, texts::kNeedsParameterSheet, texts::kJumpToSurveys))
    return std::move(*refused);

  host::Variant count, summary, batches;
  if (auto nothing =
          papers::somethingToMake(batch, kCountCell, count, texts::kNoSurveys, texts::kNoSurveysTitle))
    return std::move(*nothing);
  batch.readParameter(kSurveySummaryCell, summary);
  batch.readParameter(kBatchesCell, batches);
  if (auto cancelled = papers::confirmBatch(
          count, batches,
          {compose({summary, LF, LF, texts::kOkToGenerateSurveys, LF}), texts::kSurveysSummaryTitle},
          {texts::kManySurveys1, texts::kManySurveys2, texts::kManySurveys3, texts::kOkToGenerateManySurveys,
           texts::kManySurveysTitle}))
    return std::move(*cancelled);

  // Survey numbering from a start number of its own; one that is no number ends the command
  // before anything more is written.
  papers::RowPassEnd numbering;
  if (auto refused = runSurveyNumbering(app, numbering)) return std::move(*refused);
  batch.noteRowPass(numbering, papers::kSurveyNumbering);

  batch.skipFailure([&] { showPageTemplate(app, batch.pageTemplate); });

  // The directory lists the survey sheet as shown, and the sheet is shown.
  showGeneratedSheet(app, batch);

  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::unprotect(app.activeSheet()); });
  // The count as the numbering left it, not as it stood before the questions.
  batch.readParameter(kCountCell, count);
  batch.skipFailure([&] { app.setStatusBar(compose({texts::kCreating, count, texts::kSurveysProgress})); });

  // The forms of the last run go, every cell with them.
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  papers::clearPages(batch);
  papers::setSheetFormats(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });

  batch.skipFailure([&] { showPageTemplate(app, batch.pageTemplate); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { batch.sheet().select(); });

  // The form number in I1 is written last, after the cell map; each block is copied through a
  // selection on the form template.
  papers::forEachTickedRow(batch, kMarkColumn, kSelectedMark, [&](int i) {
    papers::fillPageTemplate(batch, i);
    papers::writeNumberText(batch, i, kNumberColumn);
    batch.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::putPage(batch, i, papers::BlockCopy::ThroughSelection);
  });
  batch.skipFailure([&] { app.setScreenUpdating(true); });

  // The template hidden; the active sheet is protected plainly a second time.
  batch.skipFailure([&] {
    hidePageTemplate(app, batch.pageTemplate);
    papers::protectPlain(app.activeSheet());
  });
  batch.skipFailure([&] { papers::protectFull(batch.parameters()); });
  ignoreFailure([&] { app.resetStatusBar(); });
  papers::selectRestCell(batch);
  batch.skipFailure([&] { papers::protectFull(app.activeSheet()); });
  batch.skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  batch.readParameter(kCountCell, count);
  return papers::showClosing(batch,
                             {compose({texts::kSurveysGenerated1, count, texts::kSurveysGenerated2, LF, LF,
                                       texts::kSurveysProtected}),
                              0,
                              {}},
                             texts::kSurveysUnit);
}

}  // namespace vehicles
