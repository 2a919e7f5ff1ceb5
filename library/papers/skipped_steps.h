#pragma once
// The record of a command whose failing host calls are skipped step by step. Each step says at
// its own place that it may be skipped; what was skipped is kept, with the parameter row it
// concerned, so that the closing message never reports a batch with gaps as a success.

#include <string>
#include <vector>

#include "library/host/error.h"

namespace papers {

// A skipped step: the parameter row it belonged to (0 for a step of the command as a whole),
// why it failed in the words of a message box and in the host's own English (for a log), and
// how many more steps of the same row failed after it.
struct SkippedStep {
  int row = 0;
  std::string reason;
  std::string detail;
  int alsoSkipped = 0;
};

class SkippedSteps {
public:
  // Runs one step of the command; a failing host call ends the step, is remembered, and the
  // command goes on with its next step. Returns whether the step went through.
  template <class Step>
  bool skipFailure(Step&& step) {
    return skipFailure(0, step);
  }
  // The same for a step that works on parameter row `row`.
  template <class Step>
  bool skipFailure(int row, Step&& step) {
    try {
      step();
      return true;
    } catch (const host::Error& e) {
      if (e.kind() == host::Refusal::HostGone) throw;  // no later step could reach the host
      record(row, e);
      return false;
    }
  }

  // Keeps the first reason per row (rows come in order); later failures of that row are counted.
  void record(int row, const host::Error& e);

  bool empty() const { return steps_.empty(); }
  // The rows with a skipped step, each once, in order, with the first reason.
  std::vector<SkippedStep> rows() const;
  // The skipped steps that belong to no row.
  std::vector<SkippedStep> others() const;

private:
  std::vector<SkippedStep> steps_;
};

}  // namespace papers
