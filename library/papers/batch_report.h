#pragma once
// What a batch of papers made, counted as it goes, and the closing message that tells the
// truth when it fell short: how many pages were built for how many selected rows, which rows
// failed and why (a few lines, then a count), from which page on the manual page breaks are
// missing, and where a numbering pass stopped. A batch without a gap keeps its own closing
// message; these texts are for the others.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/host/error.h"
#include "library/layout/types.h"
#include "library/papers/row_pass.h"
#include "library/papers/skipped_steps.h"

namespace papers {

// How a pass is named in a message, what it writes into the rows, and the formulas a filled row
// gets after its selection mark and its number, in the order they are written.
struct PassWords {
  std::string_view name;    // "“选中底稿”"
  std::string_view writes;  // "编号、选中标记和计算公式"
  std::span<const layout::RowFormula> formulas;
};

// The selection pass of a type that writes `formulas`.
constexpr PassWords selectionPass(std::span<const layout::RowFormula> formulas) {
  return {"“选中底稿”", "编号、选中标记和计算公式", formulas};
}
inline constexpr PassWords kSurveyNumbering{"调查表编号", "编号和选中标记", {}};

// The message that a numbering pass ended early because a call failed: at which row and why,
// what that row got and what it did not, and that the rows below keep what an earlier run wrote.
std::string passStopped(const RowPassEnd& end, const PassWords& words);

class BatchTally {
public:
  // A row that qualifies for a page.
  void rowSelected() { ++selectedRows_; }
  // A page whose blocks were all put down.
  void pageBuilt() { ++pagesBuilt_; }
  // The page break after page `page` could not be added. The last page needs none, so the
  // report counts this one only when a later page follows.
  void breakMissing(int page, const host::Error& e);
  // The numbering pass run before the pages ended early.
  void passFailed(const RowPassEnd& end, const PassWords& words);

  int selectedRows() const { return selectedRows_; }
  int pagesBuilt() const { return pagesBuilt_; }

  // Every step went through, every page has its break, the pass ran to its end.
  bool complete(const SkippedSteps& steps) const;

  // The closing message of an incomplete batch. `unit` counts the papers ("份设备底稿").
  std::string report(const SkippedSteps& steps, std::string_view unit) const;
  // The same in one line for a log or a command line: the count and the first failure.
  std::string shortfall(const SkippedSteps& steps) const;

private:
  int selectedRows_ = 0;
  int pagesBuilt_ = 0;
  int firstPageWithoutBreak_ = 0;
  int lastPageWithoutBreak_ = 0;
  int pagesWithoutBreak_ = 0;
  std::string breakReason_;
  std::string breakDetail_;
  std::string passStopped_;
  std::string passDetail_;

  // The missing breaks that separate two pages.
  int breaksPagesNeed() const;
};

// Tells a front end that listens how far a batch over the asset rows is: at row `row` of those
// from the first asset row to `lastRow`.
void reportRowReached(int row, int lastRow);

// The closing message's title and style when the batch fell short.
inline constexpr std::string_view kShortfallTitle = "提示";

}  // namespace papers
