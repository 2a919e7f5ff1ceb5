#include "library/core/prologue.h"
#include "library/host/attach.h"
#include "library/imported/imported.h"
#include "library/imported/paper_sheet_steps.h"
#include "library/imported/parameter_sheet.h"
#include "library/imported/row_pass.h"
#include "library/imported/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
#include "library/papers/skipped_steps.h"
#include "platform/ui/prompter.h"

namespace imported {

namespace {
// Selected once on the paper sheet before its rows are formatted.
constexpr std::string_view kFormattingCell = "A2";
}  // namespace

using papers::compose;
using papers::LF;

// "生成底稿": one working paper per row marked "√", stacked down "进口设备底稿" from the page
// template "进口", after the row pass has made numbers, marks and formulas current. Every
// failing step is skipped and remembered; the closing message says what was built.
core::Outcome generateWorkingPapers() {
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  papers::BatchTally tally;
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet pageTemplate(app, kPage.pageTemplate);
  papers::NamedSheet paperSheet(app, kPage.generatedSheet);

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
                                      texts::kManyPapers3, LF, LF, texts::kOkToGenerate, LF}),
                             texts::kManyPapersTitle}))
    return core::Outcome::Done;

  // Numbers, marks and formulas made current; a pass that stops leaves the rest as it was.
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) tally.passFailed(pass, kSelectionPass);

  // The paper sheet shown and listed, the page template shown.
  steps.skipFailure([&] { markImportedPapers(app); });
  steps.skipFailure([&] { showImportedTemplate(app); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::unprotect(parameters()); });

  // The papers of the last run go; the sheet gets its formats.
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  papers::clearPages(steps, paperSheet, kPage);
  steps.skipFailure([&] { paperSheet().range(kFormattingCell).select(); });
  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  steps.skipFailure([&] { app.setStatusBar(compose({texts::kProgress1, count, texts::kProgress2})); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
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
    steps.skipFailure(i, [&] { app.setScreenUpdating(true); });
    steps.skipFailure(i, [&] {
      paperSheet().select();
      paperSheet().cells(pages.pageRow(), 1).select();
    });
    steps.skipFailure(i, [&] { app.setScreenUpdating(false); });

    const bool secondBlock = pages.putBlock(steps, i, pageTemplate, kPage.block2);
    pages.endPage(tally, firstBlock && secondBlock);
  }

  // The template hidden and the structure protected; the progress text stays to the end.
  steps.skipFailure([&] { hideImportedTemplate(app); });
  steps.skipFailure([&] { app.setScreenUpdating(false); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  steps.skipFailure([&] { app.setScreenUpdating(true); });
  steps.skipFailure([&] { paperSheet().select(); });
  steps.skipFailure([&] { paperSheet().range(kPage.restCell).select(); });
  steps.skipFailure([&] { papers::protectFull(paperSheet()); });

  steps.skipFailure([&] { count = parameters().range(kCountCell).value(); });
  papers::closeBatch(
      app, tally, steps,
      {compose({texts::kGenerated, count, texts::kPapersGenerated, LF, LF, texts::kPapersProtected}),
       ui::style::kOkOnly,
       {}},
      texts::kPapersUnit);
  return core::Outcome::Done;
}

}  // namespace imported
