#include <string>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/unfinished.h"
#include "library/host/attach.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/texts.h"
#include "library/machinery/working_paper_layout.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/papers/skipped_steps.h"
#include "library/papers/row_pass.h"
#include "library/papers/value_copy.h"
#include "platform/ui/prompter.h"

namespace machinery {

using namespace working_paper;
using papers::compose;
using papers::LF;

// "生成底稿": one working paper per selected row, stacked down "机器设备评估工作底稿" from
// the page template "设备", after the row pass has made numbers, marks and formulas current.
// Every failing step is skipped and remembered; the closing message says what was built.
core::Outcome scgcsbdg() {
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  papers::BatchTally tally;
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet pageTemplate(app, kPageTemplate);
  papers::NamedSheet paperSheet(app, kPaperSheet);
  papers::NamedSheet home(app, core::model::kHomeSheet);

  int r = 1;  // where the next page starts on the paper sheet
  int lastRow = 0;
  steps.skipFailure([&] { lastRow = papers::lastRowWithValue(parameters()); });
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::Outcome::Done;

  if (papers::startedAwayFrom(app, kTypeCode, kParameterSheet))
    ui::messageBox(compose({texts::kNeedsParameterSheet, LF, LF, texts::kJumpToGenerate, LF, LF,
                            texts::kReadHelp}),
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
          {compose({texts::kManyPapers1, count, texts::kManyPapers2, batches, texts::kManyPapers3, LF,
                    LF, texts::kOkToGeneratePapers, LF}),
           texts::kManyPapersTitle}))
  {
    core::reportUnfinished("cancelled at the confirmation; nothing was made");
    return core::Outcome::Done;
  }

  // Numbers, marks and formulas made current; a pass that stops leaves the rest as it was.
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) tally.passFailed(pass, papers::kSelectionPass);

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotect(app.activeSheet()); });
  steps.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  steps.skipFailure([&] { pageTemplate().setVisible(true); });

  // The directory lists the paper sheet as shown.
  steps.skipFailure([&] { papers::unprotect(home()); });
  steps.skipFailure([&] { papers::listAsShown(home(), kDirectoryRow); });
  steps.skipFailure([&] { papers::protectPlain(home()); });

  steps.skipFailure([&] { paperSheet().setVisible(true); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  steps.skipFailure([&] { paperSheet().range(kRestCell).select(); });

  // The pages of the last run go, every cell with them.
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { paperSheet().cells().select(); });
  steps.skipFailure([&] { paperSheet().cells().remove(host::Shift::Up); });
  steps.skipFailure([&] { paperSheet().cells().setInteriorColorIndex(host::kColorIndexNone); });
  steps.skipFailure([&] {
    paperSheet().columns(kMarginColumns).setInteriorColorIndex(core::model::kColorMarginGrey);
    paperSheet().columns(kMarginColumns).setInteriorPattern(host::kPatternSolid);
  });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { paperSheet().cells().select(); });
  steps.skipFailure([&] { paperSheet().cells().setRowHeight(kRowHeight); });
  steps.skipFailure([&] { papers::setColumnWidths(paperSheet(), kColumnWidths); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { paperSheet().select(); });

  for (int i = core::model::kFirstAssetRow; i <= lastRow; ++i) {
    steps.skipFailure(i, [&] { app.setStatusBar(compose({texts::kStatusIndent, texts::kPapersTip})); });
    host::Variant mark;
    if (!steps.skipFailure(i, [&] { mark = parameters().cells(i, kColumnB).value(); })) continue;
    if (papers::isBlank(mark)) continue;
    tally.rowSelected();

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    steps.skipFailure(i, [&] { papers::copyRowValues(parameters(), i, pageTemplate(), kCellMap, steps); });
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      pageTemplate().range(kNumberCell).setFormula(compose({kNumberPrefix, parameters().cells(i, kColumnA).value()}));
    });

    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool firstBlock = steps.skipFailure(i, [&] { pageTemplate().range(kBlock1).copy(); }) &&
                            steps.skipFailure(i, [&] { papers::pasteAt(paperSheet(), r); });
    steps.skipFailure(i, [&] { papers::setRowHeights(paperSheet(), r, kPageRowHeights); });
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      paperSheet().select();
      paperSheet().cells(r, 1).select();
    });

    r += kBlock1Rows;
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });
    const bool secondBlock = steps.skipFailure(i, [&] { pageTemplate().range(kBlock2).copy(); }) &&
                             steps.skipFailure(i, [&] { papers::pasteAt(paperSheet(), r); });
    r += kBlock2Rows;
    if (firstBlock && secondBlock) tally.pageBuilt();

    try {
      papers::addPageBreakAbove(app, paperSheet().rows(std::to_string(r)));
    } catch (const host::Error& e) {
      tally.breakMissing(tally.selectedRows(), e.what());
    }
  }

  steps.skipFailure([&] { pageTemplate().setVisible(false); });
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  steps.skipFailure([&] {
    app.setStatusBar(tally.complete(steps)
                         ? compose({texts::kStatusIndent, texts::kGenerated, count, texts::kPapersGeneratedStatus})
                         : compose({texts::kStatusIndent, "本次为选中的", tally.selectedRows(), "行生成了",
                                    tally.pagesBuilt(), texts::kPapersUnit, "，未能全部完成。"}));
  });

  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { paperSheet().range(kRestCell).select(); });
  steps.skipFailure([&] { papers::protectFull(app.activeSheet()); });
  steps.skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  if (tally.complete(steps))
    ui::messageBox(compose({texts::kGenerated, count, texts::kPapersGenerated, LF, LF, texts::kPapersProtected}),
                   papers::kInformationStyle, texts::kNoticeTitle);
  else {
    ui::messageBox(tally.report(steps, texts::kPapersUnit), papers::kExclamationStyle, papers::kShortfallTitle);
    core::reportUnfinished(tally.shortfall(steps));
  }
  core::skipFailure([&] { app.resetStatusBar(); });
  return core::Outcome::Done;
}

}  // namespace machinery
