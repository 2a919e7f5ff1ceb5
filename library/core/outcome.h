#pragma once
// What every command shares with the method table above it: how it checks the workbook marker,
// how it ends, and its signature. Types only.

#include <string_view>

namespace core {

// What a method does when the active workbook is not a system workbook: Message shows the
// refusal box and ends, Silent ends without a word, None does not check.
enum class Marker { Message, Silent, None };

// How a method ended. A failure that reaches the caller is an exception instead.
enum class Outcome {
  Done,
  NotBuilt,  // the command is not available yet: nothing was done
};

using Command = Outcome (*)();

}  // namespace core
