#include "library/host/attach.h"
#include "library/layout/pages.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
#include "library/vehicles/description.h"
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
  papers::PageBatch batch(app, kWorkingPapers.parameterSheet, kWorkingPapers.page);
  host::Variant count;
  if (auto stop = papers::openGenerator(batch, kWorkingPapers, count)) return std::move(*stop);

  batch.skipFailure([&] { showPageTemplate(app, batch.pageTemplate); });

  // The directory lists the paper sheet as shown, and the sheet is shown.
  showGeneratedSheet(app, batch);

  // The papers of the last run go, every cell with them.
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  papers::clearPages(batch);
  batch.skipFailure([&] { batch.sheet().range(kPage.restCell).select(); });
  // The count as the row pass left it, not as it stood before the questions.
  batch.readParameter(kCountCell, count);
  batch.skipFailure([&] {
    app.setStatusBar(compose({texts::kPapersIndent, texts::kCreating, count, texts::kPapersProgress}));
  });
  papers::setSheetFormats(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { batch.sheet().select(); });

  // The user sees each new paper, one row below its top.
  papers::forEachTickedRow(batch, kMarkColumn, kSelectedMark, [&](int i) {
    papers::fillPageTemplate(batch, i);
    batch.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(batch, i, kNumberColumn);
    papers::putPage(batch, i, papers::BlockCopy::Direct, 1);
  });

  batch.skipFailure([&] { hidePageTemplate(app, batch.pageTemplate); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { papers::protectFull(batch.parameters()); });
  papers::selectRestCell(batch);
  batch.skipFailure([&] { papers::protectFull(app.activeSheet()); });

  batch.readParameter(kCountCell, count);
  return papers::closeBatch(
      batch,
      {compose({texts::kPapersGenerated1, count, texts::kPapersGenerated2, LF, LF, texts::kPapersProtected}),
       0,
       {}},
      kWorkingPapers.texts.unit);
}

}  // namespace vehicles
