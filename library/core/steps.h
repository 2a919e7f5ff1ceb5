#pragma once
// How a command survives a failing host call, written at the step where it applies.

#include "library/host/error.h"

namespace core {

// Runs one step whose failing host call is ignored: a host::Error ends the step, nothing is
// remembered, and the command goes on with its next one. Returns whether the step went through.
// A batch that must report what it skipped uses papers::SkippedSteps::skipFailure instead.
template <class Step>
bool ignoreFailure(Step&& step) {
  try {
    step();
    return true;
  } catch (const host::Error&) {
    return false;
  }
}

}  // namespace core
