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
#include "library/vehicles/page_templates.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/row_pass.h"
#include "library/vehicles/texts.h"
#include "library/vehicles/vehicles.h"
#include "platform/ui/prompter.h"

namespace vehicles {

namespace {
constexpr const layout::PageLayout& kPage = layout::kVehiclePaper;
}

using papers::compose;
using papers::LF;

// "生成底稿" for vehicles: one working paper per selected vehicle, stacked down "交通车辆底稿"
// from the page template "交通", after the row pass has made numbers, marks and formulas
// current. Every failing step is skipped and remembered; the closing message says what was built.
core::Outcome generateWorkingPapers() {
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  papers::BatchTally tally;
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet pageTemplate(app, kPage.pageTemplate);
  papers::NamedSheet paperSheet(app, kPage.generatedSheet);
  papers::NamedSheet home(app, core::model::kHomeSheet);

  papers::PageStack pages(app, paperSheet, kPage);
  int lastRow = 0;
  steps.skipFailure([&] { lastRow = papers::lastRowWithValue(parameters()); });
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::Outcome::Done;

  if (papers::startedAwayFrom(app, kTypeCode, kParameterSheet))
    ui::messageBox(
        compose({texts::kNeedsParameterSheet, LF, LF, texts::kJumpToGenerate, LF, LF, texts::kReadHelp}),
        papers::kInformationStyle, texts::kNoticeTitle);
  steps.skipFailure([&] { parameters().select(); });

  host::Variant count, summary, batches;
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  if (papers::nothingToMake(count)) {
    ui::messageBox(compose({texts::kNoPapers, LF}), papers::kQuestionStyle43, texts::kNoPapersTitle);
    return core::Outcome::Done;
  }
  steps.skipFailure([&] { summary = parameters().range(kSummaryCell).value(); });
  steps.skipFailure([&] { batches = parameters().range(kBatchesCell).value(); });
  if (!papers::confirmBatch(count,
                            {compose({summary, LF, LF, texts::kAllEntered, LF}), texts::kPapersSummaryTitle},
                            {compose({texts::kManyPapers1, count, texts::kManyPapers2, batches,
                                      texts::kManyPapers3, LF, LF, texts::kOkToGeneratePapers, LF}),
                             texts::kManyPapersTitle}))
    return core::Outcome::Done;

  // Numbers, marks and formulas made current; a pass that stops leaves the rest as it was.
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) tally.passFailed(pass, kSelectionPass);

  steps.skipFailure([&] { showPageTemplate(app, pageTemplate); });

  // The directory lists the paper sheet as shown, and the sheet is shown.
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  papers::listGeneratedSheetAsShown(steps, home, kPage);
  steps.skipFailure([&] { paperSheet().setVisible(true); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });

  // The papers of the last run go, every cell with them.
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  papers::clearPages(steps, paperSheet, kPage);
  steps.skipFailure([&] { paperSheet().range(kPage.restCell).select(); });
  steps.skipFailure([&] {
    app.setStatusBar(compose({texts::kPapersIndent, texts::kCreating, count, texts::kPapersProgress}));
  });
  papers::setSheetFormats(steps, paperSheet, kPage);
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { paperSheet().select(); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    papers::reportRowReached(i, lastRow);
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kMarkColumn).value(); })) continue;
    if (!(mark == host::Variant(kSelectedMark))) continue;
    tally.rowSelected();

    papers::fillPageTemplate(steps, i, parameters, pageTemplate, kPage);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(steps, i, parameters, kNumberColumn, pageTemplate, kPage);

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool firstBlock = pages.putBlock(steps, i, pageTemplate, kPage.block1);
    pages.setPageHeights(steps, i);
    // The user sees each new paper, one row below its top.
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      paperSheet().select();
      paperSheet().cells(pages.pageRow() + 1, 1).select();
    });

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool secondBlock = pages.putBlock(steps, i, pageTemplate, kPage.block2);
    pages.endPage(tally, firstBlock && secondBlock);
  }

  steps.skipFailure([&] { hidePageTemplate(app, pageTemplate); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { paperSheet().range(kPage.restCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });

  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  papers::closeBatch(
      app, tally, steps,
      {compose({texts::kPapersGenerated1, count, texts::kPapersGenerated2, LF, LF, texts::kPapersProtected}),
       0,
       {}},
      texts::kPapersUnit);
  return core::Outcome::Done;
}

}  // namespace vehicles
