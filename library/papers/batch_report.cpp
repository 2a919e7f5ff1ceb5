#include "library/papers/batch_report.h"

#include "library/core/workbook_model.h"
#include "library/host/progress.h"
#include "library/papers/message.h"
#include "library/papers/page_blocks.h"

namespace papers {

namespace {

// Rows named one by one before the rest are only counted.
constexpr std::size_t kRowsNamed = 5;

std::string rowLine(const SkippedStep& s) {
  std::string line = compose({"第", s.row, "行：", s.reason});
  if (s.alsoSkipped > 0) line += compose({"（该行另有", s.alsoSkipped, "处未完成）"});
  return line;
}

}  // namespace

std::string passStopped(const RowPassEnd& end, const PassWords& words) {
  if (end.row <= 0)
    return compose({words.name, "未能开始：", end.reason, LF, LF, "参数表各行的", words.writes,
                    "都没有更新。"});
  return compose({words.name, "在第", end.row, "行中止：", end.reason, LF, LF, "第", end.row,
                  "行及以下各行的", words.writes, "没有更新，仍是上一次的内容。请更正该行后重新操作。"});
}

void BatchTally::breakMissing(int page, std::string_view reason) {
  if (pagesWithoutBreak_++ == 0) {
    firstPageWithoutBreak_ = page;
    breakReason_ = reason;
  }
}

void BatchTally::passFailed(const RowPassEnd& end, const PassWords& words) {
  passStopped_ = passStopped(end, words);
}

bool BatchTally::complete(const SkippedSteps& steps) const {
  return steps.empty() && pagesWithoutBreak_ == 0 && passStopped_.empty();
}

std::string BatchTally::report(const SkippedSteps& steps, std::string_view unit) const {
  std::string text = compose({"本次为选中的", selectedRows_, "行生成了", pagesBuilt_, unit,
                              "，未能全部完成。"});

  const auto rows = steps.rows();
  if (!rows.empty()) {
    text += compose({LF, LF, "以下各行未能完整生成："});
    for (std::size_t i = 0; i < rows.size() && i < kRowsNamed; ++i) text += compose({LF, rowLine(rows[i])});
    if (rows.size() > kRowsNamed) text += compose({LF, "……"});
    text += compose({LF, "共", static_cast<int>(rows.size()), "行未能完整生成。"});
  }

  const auto others = steps.others();
  if (!others.empty()) {
    text += compose({LF, LF, "另有", static_cast<int>(others.size()), "个步骤未能完成，第一个是：",
                     others.front().reason});
  }

  if (pagesWithoutBreak_ > 0) {
    text += compose({LF, LF, "从第", firstPageWithoutBreak_, "页起共", pagesWithoutBreak_,
                     "页之后没有插入分页符"});
    if (firstPageWithoutBreak_ > kMaxManualPageBreaks) {
      // The sheet is full of breaks: only smaller batches print page by page.
      const int batches = (selectedRows_ + kMaxManualPageBreaks - 1) / kMaxManualPageBreaks;
      text += compose({"：一张工作表最多只能有", kMaxManualPageBreaks,
                       "个人工分页符，打印时这些页不会逐页分开。建议您分", batches,
                       "批生成，每批不超过", kMaxManualPageBreaks, "份。"});
    } else {
      text += compose({"：", breakReason_});
    }
  }

  if (!passStopped_.empty()) text += compose({LF, LF, passStopped_});
  return text;
}

std::string BatchTally::shortfall(const SkippedSteps& steps) const {
  std::string text = std::to_string(pagesBuilt_) + " of " + std::to_string(selectedRows_) +
                     " selected rows were made";
  const auto others = steps.others();
  const auto rows = steps.rows();
  if (!others.empty())
    text += "; a step failed: " + others.front().reason;
  else if (!rows.empty())
    text += "; row " + std::to_string(rows.front().row) + " failed: " + rows.front().reason;
  else if (pagesWithoutBreak_ > 0)
    text += "; no page break after page " + std::to_string(firstPageWithoutBreak_) + ": " + breakReason_;
  else if (!passStopped_.empty())
    text += "; the numbering pass stopped early";
  return text;
}

void reportRowReached(int row, int lastRow) {
  host::reportProgress(row - core::model::kFirstAssetRow + 1, lastRow - core::model::kFirstAssetRow + 1);
}

}  // namespace papers
