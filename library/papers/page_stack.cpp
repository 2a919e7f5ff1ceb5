#include "library/papers/page_stack.h"

#include <optional>
#include <string>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/papers/confirmations.h"
#include "library/papers/directory.h"
#include "library/papers/message.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/papers/row_pass.h"
#include "library/papers/texts.h"
#include "library/papers/value_copy.h"
#include "platform/ui/prompter.h"

namespace papers {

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

void PageBatch::readParameter(std::string_view cell, host::Variant& value) {
  steps.skipFailure([&] { value = parameters().range(cell).value(); });
}

void PageBatch::noteRowPass(const RowPassEnd& pass, const PassWords& words) {
  if (pass.failed()) tally.passFailed(pass, words);
  if (pass.how == RowPassEnd::How::Cancelled) tally.passCancelled(passOutcome(pass).reason());
}

core::Stop openBatch(PageBatch& batch, std::string_view typeCode, std::string_view needsParameterSheet,
                     std::string_view jumpLine) {
  batch.skipFailure([&] { batch.lastRow = lastRowWithValue(batch.parameters()); });
  if (!core::passesMarkerCheck(batch.app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  tellWhenStartedAway(batch.app, typeCode, batch.parameters.name(), needsParameterSheet, jumpLine);
  batch.skipFailure([&] { batch.parameters().select(); });
  return std::nullopt;
}

core::Stop somethingToMake(PageBatch& batch, std::string_view countCell, host::Variant& count,
                           std::string_view nothingText, std::string_view nothingTitle) {
  batch.readParameter(countCell, count);
  if (!nothingToMake(count)) return std::nullopt;
  ui::messageBox(compose({nothingText, LF}), kQuestionStyle43, nothingTitle);
  return core::Outcome::refused("no row of " + std::string(batch.parameters.name()) + " is selected (" +
                                std::string(countCell) + " counts none); nothing was made");
}

void listGeneratedSheetAsShown(PageBatch& batch) {
  NamedSheet home(batch.app, core::model::kHomeSheet);
  batch.skipFailure([&] { unprotect(home()); });
  batch.skipFailure([&] { listAsShown(home(), batch.page.directoryRow); });
  batch.skipFailure([&] { protectPlain(home()); });
}

void clearPages(PageBatch& batch) {
  NamedSheet& sheet = batch.sheet;
  batch.skipFailure([&] { sheet().cells().select(); });
  batch.skipFailure([&] { sheet().cells().remove(host::Shift::Up); });
  batch.skipFailure([&] { sheet().cells().setInteriorColorIndex(host::kColorIndexNone); });
  batch.skipFailure([&] {
    sheet().columns(batch.page.marginColumns).setInteriorColorIndex(core::model::kColorMarginGrey);
    sheet().columns(batch.page.marginColumns).setInteriorPattern(host::kPatternSolid);
  });
}

void setSheetFormats(PageBatch& batch) {
  NamedSheet& sheet = batch.sheet;
  batch.skipFailure([&] { sheet().cells().select(); });
  batch.skipFailure([&] { sheet().cells().setRowHeight(batch.page.rowHeight); });
  batch.skipFailure([&] { setColumnWidths(sheet(), batch.page.columnWidths); });
}

namespace {

// The mark of parameter row `row`, or nullopt when it cannot be read (noted against the row).
std::optional<host::Variant> markOf(PageBatch& batch, int row, int markColumn) {
  host::Variant mark;
  if (!batch.skipFailure(row, [&] { mark = batch.parameters().cells(row, markColumn).value(); }))
    return std::nullopt;
  return mark;
}

}  // namespace

bool rowMarked(PageBatch& batch, int row, int markColumn) {
  const auto mark = markOf(batch, row, markColumn);
  if (!mark || isBlank(*mark)) return false;
  batch.tally.rowSelected();
  return true;
}

void forEachTickedRow(PageBatch& batch, int markColumn, std::string_view tick,
                      const std::function<void(int row)>& pageSteps) {
  const host::Variant ticked(tick);
  for (int row = core::model::kFirstAssetRow; row <= batch.lastRow; ++row) {
    reportRowReached(row, batch.lastRow);
    const auto mark = markOf(batch, row, markColumn);
    if (!mark || !(*mark == ticked)) continue;
    batch.tally.rowSelected();
    pageSteps(row);
  }
}

void fillPageTemplate(PageBatch& batch, int row) {
  batch.skipFailure(row, [&] {
    copyRowValues(batch.parameters(), row, batch.pageTemplate(), batch.page.cellMap, batch.steps);
  });
}

void writeNumberText(PageBatch& batch, int row, int numberColumn) {
  batch.skipFailure(row, [&] {
    batch.pageTemplate()
        .range(batch.page.numberCell)
        .setFormula(compose({batch.page.numberPrefix, batch.parameters().cells(row, numberColumn).value()}));
  });
}

void putPage(PageBatch& batch, int row, BlockCopy how, int shownBelowTop) {
  host::Application& app = batch.app;
  PageStack& pages = batch.pages;
  batch.skipFailure(row, [&] { app.setScreenUpdating(false); });
  const bool firstBlock = pages.putBlock(batch.steps, row, batch.pageTemplate, batch.page.block1, how);
  pages.setPageHeights(batch.steps, row);
  batch.skipFailure(row, [&] { app.setScreenUpdating(true); });
  batch.skipFailure(row, [&] {
    batch.sheet().select();
    batch.sheet().cells(pages.pageRow() + shownBelowTop, 1).select();
  });
  batch.skipFailure(row, [&] { app.setScreenUpdating(false); });
  const bool secondBlock = pages.putBlock(batch.steps, row, batch.pageTemplate, batch.page.block2, how);
  pages.endPage(batch.tally, firstBlock && secondBlock);
}

void selectRestCell(PageBatch& batch) {
  batch.skipFailure([&] { batch.sheet().select(); });
  batch.skipFailure([&] { batch.sheet().range(batch.page.restCell).select(); });
}

core::Outcome showClosing(const PageBatch& batch, const Closing& done, std::string_view unit) {
  if (batch.tally.complete(batch.steps)) {
    const std::string note = batch.tally.breakLimitNote();
    ui::messageBox(note.empty() ? done.text : compose({done.text, LF, LF, note}), done.style, done.title);
  } else {
    ui::messageBox(batch.tally.report(batch.steps, unit), kExclamationStyle, kShortfallTitle);
  }
  return batchOutcome(batch.tally, batch.steps);
}

core::Outcome closeBatch(PageBatch& batch, const Closing& done, std::string_view unit) {
  core::Outcome outcome = showClosing(batch, done, unit);
  core::ignoreFailure([&] { batch.app.resetStatusBar(); });
  return outcome;
}

}  // namespace papers
