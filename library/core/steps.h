#pragma once
// How a command survives a failing host call, written at the step where it applies.

#include "library/host/error.h"

namespace core {

// Runs one step whose failing host call is skipped: a host::Error ends the step and the command
// goes on with its next one. Returns whether the step went through.
template <class Step>
bool skipFailure(Step&& step) {
  try {
    step();
    return true;
  } catch (const host::Error&) {
    return false;
  }
}

}  // namespace core
