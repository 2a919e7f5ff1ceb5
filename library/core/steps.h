#pragma once
// How a command survives a failing host call, written at the step where it applies.

#include <utility>

#include "library/host/error.h"

namespace core {

// Runs one step whose failing host call is ignored: a host::Error ends the step, nothing is
// remembered, and the command goes on with its next one. Returns whether the step went through.
// A host that is gone ends the command: no later step could reach it.
// A batch that must report what it skipped uses papers::SkippedSteps::skipFailure instead.
template <class Step>
bool ignoreFailure(Step&& step) {
  try {
    step();
    return true;
  } catch (const host::Error& e) {
    if (e.kind() == host::Refusal::HostGone) throw;
    return false;
  }
}

// Runs `undo` when the scope ends, however it ends: what a command lifted (a protection, the
// screen updates) is put back on every way out, not on each return by hand.
template <class Undo>
class OnExit {
public:
  explicit OnExit(Undo undo) : undo_(std::move(undo)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { ignoreFailure(undo_); }

private:
  Undo undo_;
};

}  // namespace core
