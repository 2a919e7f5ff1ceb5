#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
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
  papers::PageBatch batch(app, kParameterSheet, kForm);
  if (auto refused = papers::openBatch(batch, kTypeCode, texts::kNeedsParameterSheet, texts::kJumpToGenerate))
    return std::move(*refused);

  host::Variant count, batches;
  if (auto nothing =
          papers::somethingToMake(batch, kCountCell, count, texts::kNoSurveys, texts::kNoSurveysTitle))
    return std::move(*nothing);
  batch.readParameter(kBatchesCell, batches);
  if (auto cancelled =
          papers::confirmBatch(count, batches,
                               {compose({texts::kSurveysSummary1, count, texts::kSurveysSummary2, LF, LF,
                                         texts::kSurveysCheckFirst, LF, LF, texts::kOkToGenerateSurveys, LF}),
                                texts::kSurveysSummaryTitle},
                               {texts::kManySurveys1, texts::kManySurveys2, texts::kManySurveys3,
                                texts::kOkToGenerateSurveys, texts::kManySurveysTitle}))
    return std::move(*cancelled);

  // Survey numbering from a start number of its own; one that is no number ends the command
  // before anything is written.
  std::string startNumber;
  if (auto refused = papers::askStartNumber(startNumber)) return std::move(*refused);
  papers::RowPassEnd numbering;
  batch.skipFailure([&] { numbering = numberSurveys(app, startNumber); });
  batch.noteRowPass(numbering, papers::kSurveyNumbering);

  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  batch.skipFailure([&] { batch.pageTemplate().setVisible(true); });

  // The directory lists the survey sheet as shown.
  papers::listGeneratedSheetAsShown(batch);
  batch.skipFailure([&] { batch.sheet().setVisible(true); });

  host::Variant progress;
  batch.readParameter(kSurveyCountCell, progress);
  batch.skipFailure([&] {
    app.setStatusBar(compose({texts::kSurveysProgress1, progress, texts::kSurveysProgress2}));
  });

  // The forms of the last run go, every cell with them.
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  papers::clearPages(batch);
  batch.skipFailure([&] { batch.sheet().range(kForm.restCell).select(); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  papers::setSheetFormats(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });

  // Each block is copied through a selection on the form template.
  papers::forEachTickedRow(batch, kMarkColumn, kSelectedMark, [&](int i) {
    papers::fillPageTemplate(batch, i);
    batch.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(batch, i, kNumberColumn);
    papers::putPage(batch, i, papers::BlockCopy::ThroughSelection);
  });

  batch.skipFailure([&] { batch.pageTemplate().setVisible(false); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { papers::protectFull(batch.parameters()); });
  papers::selectRestCell(batch);
  batch.skipFailure([&] { papers::protectFull(app.activeSheet()); });

  batch.readParameter(kCountCell, count);
  return papers::closeBatch(
      batch,
      {compose({texts::kGenerated, count, texts::kSurveysGenerated, LF, LF, texts::kSurveysLocked}),
       papers::kInformationStyle, texts::kNoticeTitle},
      texts::kSurveysUnit);
}

}  // namespace machinery
