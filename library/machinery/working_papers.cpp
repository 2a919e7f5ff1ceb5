#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/machinery/description.h"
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
  papers::PageBatch batch(app, kWorkingPapers.parameterSheet, kWorkingPapers.page);
  host::Variant count;
  if (auto stop = papers::openGenerator(batch, kWorkingPapers, count)) return std::move(*stop);

  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::unprotect(app.activeSheet()); });
  batch.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  batch.skipFailure([&] { batch.pageTemplate().setVisible(true); });

  // The directory lists the paper sheet as shown.
  papers::listGeneratedSheetAsShown(batch);

  batch.skipFailure([&] { batch.sheet().setVisible(true); });
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  batch.skipFailure([&] { batch.sheet().range(kPage.restCell).select(); });

  batch.skipFailure([&] { app.setScreenUpdating(false); });
  papers::clearPages(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  papers::setSheetFormats(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { batch.sheet().select(); });

  // Every row with any mark gets a page; the status bar shows the tip at each row.
  for (int i = core::model::kFirstAssetRow; i <= batch.lastRow; ++i) {
    papers::reportRowReached(i, batch.lastRow);
    batch.skipFailure(i, [&] { app.setStatusBar(compose({texts::kStatusIndent, texts::kPapersTip})); });
    if (!papers::rowMarked(batch, i, kMarkColumn)) continue;

    batch.skipFailure(i, [&] { app.setScreenUpdating(false); });
    papers::fillPageTemplate(batch, i);
    batch.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(batch, i, kNumberColumn);
    papers::putPage(batch, i);
  }

  batch.skipFailure([&] { batch.pageTemplate().setVisible(false); });
  batch.readParameter(kCountCell, count);
  batch.skipFailure([&] {
    app.setStatusBar(
        batch.tally.complete(batch.steps)
            ? compose({texts::kStatusIndent, texts::kGenerated, count, texts::kPapersGeneratedStatus})
            : compose({texts::kStatusIndent, "本次为选中的", batch.tally.selectedRows(), "行生成了",
                       batch.tally.pagesBuilt(), texts::kPapersUnit, "，未能全部完成。"}));
  });

  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::protectFull(batch.parameters()); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  papers::selectRestCell(batch);
  batch.skipFailure([&] { papers::protectFull(app.activeSheet()); });
  batch.skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  return papers::closeBatch(
      batch,
      {compose({texts::kGenerated, count, texts::kPapersGenerated, LF, LF, texts::kPapersProtected}),
       papers::kInformationStyle, texts::kNoticeTitle},
      kWorkingPapers.texts.unit);
}

}  // namespace machinery
