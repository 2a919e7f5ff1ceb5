#include "library/host/attach.h"
#include "library/imported/description.h"
#include "library/imported/imported.h"
#include "library/imported/paper_sheet_steps.h"
#include "library/imported/parameter_sheet.h"
#include "library/imported/row_pass.h"
#include "library/imported/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/page_stack.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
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
  papers::PageBatch batch(app, kWorkingPapers.parameterSheet, kWorkingPapers.page);
  host::Variant count;
  if (auto stop = papers::openGenerator(batch, kWorkingPapers, count)) return std::move(*stop);

  // The paper sheet shown and listed, the page template shown.
  batch.skipFailure([&] { markImportedPapers(app); });
  batch.skipFailure([&] { showImportedTemplate(app); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::unprotect(batch.parameters()); });

  // The papers of the last run go; the sheet gets its formats.
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  papers::clearPages(batch);
  batch.skipFailure([&] { batch.sheet().range(kFormattingCell).select(); });
  batch.readParameter(kCountCell, count);
  batch.skipFailure([&] { app.setStatusBar(compose({texts::kProgress1, count, texts::kProgress2})); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { papers::unprotect(batch.sheet()); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  papers::setSheetFormats(batch);
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { batch.sheet().select(); });

  papers::forEachTickedRow(batch, kMarkColumn, kSelectedMark, [&](int i) {
    papers::fillPageTemplate(batch, i);
    batch.skipFailure(i, [&] { app.setScreenUpdating(true); });
    papers::writeNumberText(batch, i, kNumberColumn);
    papers::putPage(batch, i);
  });

  // The template hidden and the structure protected; the progress text stays to the end.
  batch.skipFailure([&] { hideImportedTemplate(app); });
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::protectFull(batch.parameters()); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
  papers::selectRestCell(batch);
  batch.skipFailure([&] { papers::protectFull(batch.sheet()); });

  batch.readParameter(kCountCell, count);
  return papers::closeBatch(
      batch,
      {compose({texts::kGenerated, count, texts::kPapersGenerated, LF, LF, texts::kPapersProtected}),
       ui::style::kOkOnly,
       {}},
      kWorkingPapers.texts.unit);
}

}  // namespace imported
