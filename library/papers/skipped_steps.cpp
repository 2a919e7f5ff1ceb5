#include "library/papers/skipped_steps.h"

namespace papers {

void SkippedSteps::record(int row, const host::Error& e) {
  // A row whose page template is gone fails every copy; one line per row is what a person reads.
  if (row != 0 && !steps_.empty() && steps_.back().row == row) {
    ++steps_.back().alsoSkipped;
    return;
  }
  steps_.push_back({row, host::refusalText(e), e.what(), 0});
}

std::vector<SkippedStep> SkippedSteps::rows() const {
  std::vector<SkippedStep> out;
  for (const auto& s : steps_)
    if (s.row != 0) out.push_back(s);
  return out;
}

std::vector<SkippedStep> SkippedSteps::others() const {
  std::vector<SkippedStep> out;
  for (const auto& s : steps_)
    if (s.row == 0) out.push_back(s);
  return out;
}

}  // namespace papers
