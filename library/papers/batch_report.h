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

#include "library/core/outcome.h"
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

// How a numbering pass ended, as the outcome of a command: done, cancelled at a row's question,
// or unfinished where it stopped.
core::Outcome passOutcome(const RowPassEnd& end);

class BatchTally {
public:
  // A row that qualifies for a page.
  void rowSelected() { ++selectedRows_; }
  // A page whose blocks were all put down.
  void pageBuilt() { ++pagesBuilt_; }
  // The page break after page `page` could not be added. The last page needs none, so the
  // report counts this one only when a later page follows. A sheet that already holds every
  // break its file can store is no failure of the batch: the pages are all made, and only
  // their printing breaks where a page is full; the closing message says so.
  void breakMissing(int page, const host::Error& e);
  // The numbering pass run before the pages ended early.
  void passFailed(const RowPassEnd& end, const PassWords& words);
  // The numbering pass ended at a question the person answered with Cancel; the pages are made
  // with the marks as they then stand, and the batch ends cancelled at that question.
  void passCancelled(std::string why) { passCancelled_ = std::move(why); }
  const std::string& passCancelled() const { return passCancelled_; }

  int selectedRows() const { return selectedRows_; }
  int pagesBuilt() const { return pagesBuilt_; }

  // Every step went through, every page has its break the file can hold, the pass ran to its end.
  bool complete(const SkippedSteps& steps) const;
  // The breaks between pages that the sheet had no room for.
  int breaksPastLimit() const;
  // For a complete batch: what the person should know of the breaks left out, for the closing
  // message (empty when none were), and the same as a warning line for a log or a command line.
  std::string breakLimitNote() const;
  std::string breakLimitWarning() const;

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
  int firstPagePastLimit_ = 0;
  int lastPagePastLimit_ = 0;
  int pagesPastLimit_ = 0;
  std::string breakReason_;
  std::string breakDetail_;
  std::string passStopped_;
  std::string passDetail_;
  std::string passCancelled_;

  // The missing breaks that separate two pages.
  int breaksPagesNeed() const;
};

// Tells a front end that listens how far a batch over the asset rows is: at row `row` of those
// from the first asset row to `lastRow`.
void reportRowReached(int row, int lastRow);

// The closing message's title and style when the batch fell short.
inline constexpr std::string_view kShortfallTitle = "提示";

// How a batch ended, from its tally: done, done with the warning about the breaks the sheet had
// no room for, or unfinished with the count and the first failure.
core::Outcome batchOutcome(const BatchTally& tally, const SkippedSteps& steps);

}  // namespace papers
