#pragma once
// The methods of Class1 in their fixed positions: the one table that the object layer, the
// CLI's `methods` listing and the tests read. Callers bind by position, so an entry never
// moves; reserved positions keep their place as no-ops so that every later position keeps
// its number. The names in the table's name column are the interface's; the functions it
// runs are named for what they do.

#include <array>
#include <string_view>

#include "library/core/outcome.h"

namespace commands {

using core::Command;
using core::Marker;
using core::Outcome;

struct Method {
  int position;
  std::string_view name;  // empty for a reserved position
  Marker marker;
  Command run;
  // What a person knows the command by: the launcher's button or menu caption, or a short
  // description where it has none (empty for a reserved position).
  std::string_view caption;
  std::string_view summary;  // one line in English
  bool reserved() const { return name.empty(); }
};

inline constexpr int kFirstPosition = 7;
inline constexpr int kLastPosition = 44;
inline constexpr std::size_t kMethodCount = kLastPosition - kFirstPosition + 1;

extern const std::array<Method, kMethodCount> kMethods;

// The entry at `position`, or nullptr outside 7 to 44.
const Method* methodAt(int position);
// The entry named `name` (ASCII letters in any case, as late binding matches names), or nullptr.
const Method* findMethod(std::string_view name);

// The entry whose caption is exactly `caption`, or nullptr.
const Method* findCaption(std::string_view caption);

std::string_view markerName(Marker m);

// The methods that need no workbook to start from: the reserved positions, the instructions,
// and the new workbook (which makes its own).
bool worksWithoutWorkbook(const Method& m);  // "message", "silent", "none"

// Runs the method at `position`, as a caller of the object reaches it. A command not available
// yet is named in the outcome (for a dispatching method, the per-type command it reached).
Outcome run(int position);

// Reserved positions: no operation.
Outcome reserved();
// A method whose command is not available yet: returns NotBuilt and does nothing else.
Outcome notBuilt();

}  // namespace commands
