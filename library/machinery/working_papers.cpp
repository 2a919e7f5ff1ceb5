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
#include "platform/ui/prompter.h"

namespace machinery {

namespace {
constexpr const layout::PageLayout& kPage = layout::kMachineryPaper;
}

using papers::compose;
using papers::LF;

// "生成底稿": one working paper per selected row, stacked down "机器设备评估工作底稿" from
// the page template "设备", after the row pass has made numbers, marks and formulas current.
// Every failing step is skipped and remembered; the closing message says what was built.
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
  if (!papers::confirmBatch(
          count,
          {compose({summary, LF, LF, texts::kCheckFirst, LF, LF, texts::kOkToGeneratePapers, LF}),
           texts::kPapersSummaryTitle},
          {compose({texts::kManyPapers1, count, texts::kManyPapers2, batches, texts::kManyPapers3, LF, LF,
                    texts::kOkToGeneratePapers, LF}),
           texts::kManyPapersTitle})) {
    core::reportUnfinished("cancelled at the confirmation; nothing was made");
    return core::Outcome::Done;
  }

  // Numbers, marks and formulas made current; a pass that stops leaves the rest as it was.
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) tally.passFailed(pass, kSelectionPass);

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotect(app.activeSheet()); });
  steps.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  steps.skipFailure([&] { pageTemplate().setVisible(true); });

  // The directory lists the paper sheet as shown.
  papers::listGeneratedSheetAsShown(steps, home, kPage);

  steps.skipFailure([&] { paperSheet().setVisible(true); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  steps.skipFailure([&] { paperSheet().range(kPage.restCell).select(); });

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  papers::clearPages(steps, paperSheet, kPage);
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  papers::setSheetFormats(steps, paperSheet, kPage);
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { paperSheet().select(); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    papers::reportRowReached(i, lastRow);
    steps.skipFailure(i, [&] { app.setStatusBar(compose({texts::kStatusIndent, texts::kPapersTip})); });
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kMarkColumn).value(); })) continue;
    if (papers::isBlank(mark)) continue;
    tally.rowSelected();

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    papers::fillPageTemplate(steps, i, parameters, pageTemplate, kPage);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(steps, i, parameters, kNumberColumn, pageTemplate, kPage);

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool firstBlock = pages.putBlock(steps, i, pageTemplate, kPage.block1);
    pages.setPageHeights(steps, i);
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      paperSheet().select();
      paperSheet().cells(pages.pageRow(), 1).select();
    });

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool secondBlock = pages.putBlock(steps, i, pageTemplate, kPage.block2);
    pages.endPage(tally, firstBlock && secondBlock);
  }

  steps.skipFailure([&] { pageTemplate().setVisible(false); });
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  steps.skipFailure([&] {
    app.setStatusBar(
        tally.complete(steps)
            ? compose({texts::kStatusIndent, texts::kGenerated, count, texts::kPapersGeneratedStatus})
            : compose({texts::kStatusIndent, "本次为选中的", tally.selectedRows(), "行生成了",
                       tally.pagesBuilt(), texts::kPapersUnit, "，未能全部完成。"}));
  });

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { paperSheet().range(kPage.restCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });
  steps.skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  papers::closeBatch(
      app, tally, steps,
      {compose({texts::kGenerated, count, texts::kPapersGenerated, LF, LF, texts::kPapersProtected}),
       papers::kInformationStyle, texts::kNoticeTitle},
      texts::kPapersUnit);
  return core::Outcome::Done;
}

}  // namespace machinery
