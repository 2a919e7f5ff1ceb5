/*
 * Tallies a batch while generators work and then turns the tally into outcomes and messages.
 * Generators call rowSelected, pageBuilt, breakMissing and passFailed or passCancelled as they go.
 * Afterwards, complete decides whether report or shortfall is needed, and batchOutcome picks the
 * command's outcome from the same counts. Breaks refused by the sheet's break limit only draw a
 * note; other missing breaks make the batch incomplete.
 */
#include "library/papers/batch_report.h"

#include <algorithm>
#include <vector>

#include "library/core/workbook_model.h"
#include "library/host/progress.h"
#include "library/papers/message.h"
#include "library/papers/page_blocks.h"

namespace papers {

namespace {

// Rows named one by one before the rest are only counted.
constexpr std::size_t kRowsNamed = 5;
// A batch of this many pages needs every break a sheet holds: none follows the last page.
constexpr int kPagesPerBatch = kMaxManualPageBreaks + 1;

// The note on further gaps is added only when the row had more skipped steps: a row with two more
// gets its reason and then the count 2.
std::string rowLine(const SkippedStep& s) {
  std::string line = compose({"第", s.row, "行：", s.reason});
  if (s.alsoSkipped > 0) line += compose({"（该行另有", s.alsoSkipped, "处未完成）"});
  return line;
}

// "甲", "甲和乙", "甲、乙和丙".
std::string listed(const std::vector<std::string>& items) {
  // A separator goes before each item but the first: "和" before the last item, "、" before the
  // others. One item stands alone, and no items give an empty string.
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? "和" : "、";
    text += items[i];
  }
  return text;
}

// What a filled row gets from the pass, in the order it gets it.
std::vector<std::string> rowWrites(const PassWords& words) {
  // stoppedRow splits this list at the pass's write count, so the order must match the order of
  // writing: mark, then number, then one formula per column.
  std::vector<std::string> items{"选中标记", "编号"};
  for (const layout::RowFormula& f : words.formulas)
    items.push_back(host::columnLetters(f.column) + "列公式");
  return items;
}

// What the row the pass ended at got, and what it did not; empty when the row was not read.
std::string stoppedRow(const RowPassEnd& end, const PassWords& words) {
  const int row = end.row;
  // An empty row is cleared rather than filled. A write count of 0 means nothing was cleared, 1
  // means only the mark was cleared, and 2 or more means both were.
  if (end.rowIs == RowPassEnd::Row::Empty) {
    if (end.rowWrites == 0) return compose({"第", row, "行是空行，其选中标记和编号没有清空；"});
    if (end.rowWrites == 1) return compose({"第", row, "行是空行，选中标记已清空，编号没有清空；"});
    return compose({"第", row, "行是空行，其选中标记和编号已清空；"});
  }
  if (end.rowIs != RowPassEnd::Row::Filled) return {};
  const std::vector<std::string> items = rowWrites(words);
  // The write count is capped at the list's length. With two formulas there are four items, so
  // rowWrites 3 gives mark, number and the first formula as written, and the second formula as
  // missed.
  const auto split =
      items.begin() + std::min<std::ptrdiff_t>(end.rowWrites, static_cast<std::ptrdiff_t>(items.size()));
  const std::vector<std::string> got(items.begin(), split), missed(split, items.end());
  if (got.empty()) return compose({"第", row, "行的", listed(missed), "都没有写入；"});
  if (missed.empty()) return compose({"第", row, "行已写入", listed(got), "；"});
  return compose({"第", row, "行已写入", listed(got), "，", listed(missed), "没有写入；"});
}

}  // namespace

std::string passStopped(const RowPassEnd& end, const PassWords& words) {
  if (end.how == RowPassEnd::How::NotProtected)
    return compose({words.name, "已处理完参数表各行，但未能重新保护参数表：", end.reason});
  // A stop row of 0 or less means the pass failed before its first row, so no row is described.
  if (end.row <= 0)
    return compose(
        {words.name, "未能开始：", end.reason, LF, LF, "参数表各行的", words.writes, "都没有更新。"});
  const std::string row = stoppedRow(end, words);
  // When the stop row was read, the untouched rows begin below it. A failure on filled row 12
  // gives 13; on a row that was not read, it gives 12.
  const int firstUntouched = row.empty() ? end.row : end.row + 1;
  return compose({words.name, "在第", end.row, "行中止：", end.reason, LF, LF, row, "第", firstUntouched,
                  "行及以下各行的", words.writes, "没有更新，仍是上一次的内容。请更正第", end.row,
                  "行后重新操作。"});
}

core::Outcome passOutcome(const RowPassEnd& end) {
  const std::string row = std::to_string(end.row);
  if (end.how == RowPassEnd::How::Cancelled)
    return core::Outcome::cancelled("cancelled at the question on row " + row + "; row " + row +
                                    " and the rows below it were not numbered");
  if (end.how == RowPassEnd::How::NotProtected)
    return core::Outcome::unfinished("every row was numbered, but the sheet could not be protected again: " +
                                     end.detail);
  if (end.failed())
    return core::Outcome::unfinished("the row pass stopped at row " + row + ": " + end.detail + "; row " +
                                     row + " and the rows below it keep what an earlier run wrote");
  return core::Outcome::done();
}

void BatchTally::breakMissing(int page, const host::Error& e) {
  // Breaks refused for the break limit are counted apart and keep no reason. The post-increment
  // records the first such page only once.
  if (e.kind() == host::Refusal::PageBreakLimit) {
    if (pagesPastLimit_++ == 0) firstPagePastLimit_ = page;
    lastPagePastLimit_ = page;
    return;
  }
  // Only the first other failure keeps its reason and detail; later ones only move the last page
  // on.
  if (pagesWithoutBreak_++ == 0) {
    firstPageWithoutBreak_ = page;
    breakReason_ = host::refusalText(e);
    breakDetail_ = e.what();
  }
  lastPageWithoutBreak_ = page;
}

int BatchTally::breaksPagesNeed() const {
  // The last selected page needs no following break, so a failure on it is dropped: with 10 rows
  // selected and breaks missing after pages 4 and 10, one is counted.
  return pagesWithoutBreak_ - (pagesWithoutBreak_ > 0 && lastPageWithoutBreak_ == selectedRows_ ? 1 : 0);
}

int BatchTally::breaksPastLimit() const {
  return pagesPastLimit_ - (pagesPastLimit_ > 0 && lastPagePastLimit_ == selectedRows_ ? 1 : 0);
}

std::string BatchTally::breakLimitNote() const {
  if (breaksPastLimit() == 0) return {};
  // Ceiling division: one page more than two full batches gives three batches.
  const int batches = (selectedRows_ + kPagesPerBatch - 1) / kPagesPerBatch;
  return compose({"一张工作表最多只能保存", kMaxManualPageBreaks, "个人工分页符，第", firstPagePastLimit_,
                  "页之后的", breaksPastLimit(),
                  "个分页符未能保存：打印时这些页不再逐页分开，而是在页面排满处分页。如需逐页打印，建议您分",
                  batches, "批生成，每批不超过", kPagesPerBatch, "份。"});
}

std::string BatchTally::breakLimitWarning() const {
  if (breaksPastLimit() == 0) return {};
  return std::to_string(breaksPastLimit()) + " manual page breaks after page " +
         std::to_string(firstPagePastLimit_) + " were left out: a sheet holds at most " +
         std::to_string(kMaxManualPageBreaks) + ", so those pages break where they are full when printed";
}

void BatchTally::passFailed(const RowPassEnd& end, const PassWords& words) {
  passStopped_ = passStopped(end, words);
  passDetail_ = end.detail;
}

bool BatchTally::complete(const SkippedSteps& steps) const {
  return steps.empty() && breaksPagesNeed() == 0 && passStopped_.empty();
}

std::string BatchTally::report(const SkippedSteps& steps, std::string_view unit) const {
  std::string text =
      compose({"本次为选中的", selectedRows_, "行生成了", pagesBuilt_, unit, "，未能全部完成。"});

  const auto rows = steps.rows();
  if (!rows.empty()) {
    text += compose({LF, LF, "以下各行未能完整生成："});
    // At most kRowsNamed rows are named; with more, an ellipsis follows before the total.
    for (std::size_t i = 0; i < rows.size() && i < kRowsNamed; ++i) text += compose({LF, rowLine(rows[i])});
    if (rows.size() > kRowsNamed) text += compose({LF, "……"});
    text += compose({LF, "共", static_cast<int>(rows.size()), "行未能完整生成。"});
  }

  const auto others = steps.others();
  if (!others.empty()) {
    text += compose({LF, LF, "另有", static_cast<int>(others.size()), "个步骤未能完成，第一个是：",
                     others.front().reason});
  }

  if (breaksPagesNeed() > 0)
    text += compose({LF, LF, "从第", firstPageWithoutBreak_, "页起共", breaksPagesNeed(),
                     "页之后没有插入分页符：", breakReason_});
  if (breaksPastLimit() > 0) text += compose({LF, LF, breakLimitNote()});

  if (!passStopped_.empty()) text += compose({LF, LF, passStopped_});
  return text;
}

std::string BatchTally::shortfall(const SkippedSteps& steps) const {
  std::string text =
      std::to_string(pagesBuilt_) + " of " + std::to_string(selectedRows_) + " selected rows were made";
  const auto others = steps.others();
  const auto rows = steps.rows();
  // Only the first failure is named, in this priority. Breaks past the limit never appear here,
  // because they leave a batch complete.
  if (!others.empty()) text += "; a step failed: " + others.front().detail;
  else if (!rows.empty())
    text += "; row " + std::to_string(rows.front().row) + " failed: " + rows.front().detail;
  else if (breaksPagesNeed() > 0)
    text += "; no page break after page " + std::to_string(firstPageWithoutBreak_) + ": " + breakDetail_;
  else if (!passStopped_.empty()) text += "; the numbering pass stopped early: " + passDetail_;
  return text;
}

core::Outcome batchOutcome(const BatchTally& tally, const SkippedSteps& steps) {
  // An incomplete batch reports its shortfall even when the pass was cancelled; a cancellation in
  // turn outranks the break-limit warning.
  if (!tally.complete(steps)) return core::Outcome::unfinished(tally.shortfall(steps));
  if (!tally.passCancelled().empty()) return core::Outcome::cancelled(tally.passCancelled());
  const std::string warning = tally.breakLimitWarning();
  if (warning.empty()) return core::Outcome::done();
  return core::Outcome::doneWithWarnings({warning});
}

void reportRowReached(int row, int lastRow) {
  // Turns sheet rows into 1-based positions: the first asset row reports 1 of lastRow minus the
  // first asset row plus one.
  host::reportProgress(row - core::model::kFirstAssetRow + 1, lastRow - core::model::kFirstAssetRow + 1);
}

}  // namespace papers
