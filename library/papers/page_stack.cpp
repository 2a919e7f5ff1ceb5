#include "library/papers/page_stack.h"

#include <string>

#include "library/core/steps.h"
#include "library/core/unfinished.h"
#include "library/core/workbook_model.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/papers/value_copy.h"
#include "platform/ui/prompter.h"

namespace papers {

void listGeneratedSheetAsShown(SkippedSteps& steps, NamedSheet& home, const layout::PageLayout& page) {
  steps.skipFailure([&] { unprotect(home()); });
  steps.skipFailure([&] { listAsShown(home(), page.directoryRow); });
  steps.skipFailure([&] { protectPlain(home()); });
}

void clearPages(SkippedSteps& steps, NamedSheet& sheet, const layout::PageLayout& page) {
  steps.skipFailure([&] { sheet().cells().select(); });
  steps.skipFailure([&] { sheet().cells().remove(host::Shift::Up); });
  steps.skipFailure([&] { sheet().cells().setInteriorColorIndex(host::kColorIndexNone); });
  steps.skipFailure([&] {
    sheet().columns(page.marginColumns).setInteriorColorIndex(core::model::kColorMarginGrey);
    sheet().columns(page.marginColumns).setInteriorPattern(host::kPatternSolid);
  });
}

void setSheetFormats(SkippedSteps& steps, NamedSheet& sheet, const layout::PageLayout& page) {
  steps.skipFailure([&] { sheet().cells().select(); });
  steps.skipFailure([&] { sheet().cells().setRowHeight(page.rowHeight); });
  steps.skipFailure([&] { setColumnWidths(sheet(), page.columnWidths); });
}

void fillPageTemplate(SkippedSteps& steps, int row, NamedSheet& parameters, NamedSheet& pageTemplate,
                      const layout::PageLayout& page) {
  steps.skipFailure(row, [&] { copyRowValues(parameters(), row, pageTemplate(), page.cellMap, steps); });
}

void writeNumberText(SkippedSteps& steps, int row, NamedSheet& parameters, int numberColumn,
                     NamedSheet& pageTemplate, const layout::PageLayout& page) {
  steps.skipFailure(row, [&] {
    pageTemplate()
        .range(page.numberCell)
        .setFormula(compose({page.numberPrefix, parameters().cells(row, numberColumn).value()}));
  });
}

bool PageStack::putBlock(SkippedSteps& steps, int row, NamedSheet& pageTemplate, const layout::Block& block,
                         BlockCopy how) {
  const int at = nextRow_;
  const bool put =
      (how == BlockCopy::Direct || steps.skipFailure(row,
                                                     [&] {
                                                       pageTemplate().select();
                                                       pageTemplate().range(block.range).select();
                                                     })) &&
      steps.skipFailure(row, [&] { pageTemplate().range(block.range).copy(); }) &&
      steps.skipFailure(row, [&] { pasteAt(sheet_(), at); });
  nextRow_ += block.rows;
  return put;
}

void PageStack::setPageHeights(SkippedSteps& steps, int row) {
  steps.skipFailure(row, [&] { setRowHeights(sheet_(), pageRow_, page_.pageRowHeights); });
}

void PageStack::endPage(BatchTally& tally, bool built) {
  if (built) tally.pageBuilt();
  try {
    addPageBreakAbove(app_, sheet_().rows(std::to_string(nextRow_)));
  } catch (const host::Error& e) {
    tally.breakMissing(tally.selectedRows(), e);
  }
  pageRow_ = nextRow_;
}

void showClosing(const BatchTally& tally, const SkippedSteps& steps, const Closing& done,
                 std::string_view unit) {
  if (tally.complete(steps)) ui::messageBox(done.text, done.style, done.title);
  else {
    ui::messageBox(tally.report(steps, unit), kExclamationStyle, kShortfallTitle);
    core::reportUnfinished(tally.shortfall(steps));
  }
}

void closeBatch(host::Application& app, const BatchTally& tally, const SkippedSteps& steps,
                const Closing& done, std::string_view unit) {
  showClosing(tally, steps, done, unit);
  core::ignoreFailure([&] { app.resetStatusBar(); });
}

}  // namespace papers
