#pragma once
// The four methods that act on "the current type": they read the type code that the last shown
// parameter sheet left in cs F1 and run the per-type method of that type.

#include <optional>

#include "library/commands/method_table.h"
#include "library/host/variant.h"

namespace commands {

// The per-type position that a dispatching position (23 to 26) runs for the type code in cs F1,
// compared with "1", "2" and "3" in that order, as text or as number. Nullopt when no code
// matches, and when the matching type has nothing to run (25 with "2").
std::optional<int> dispatchTarget(int dispatchingPosition, const host::Variant& typeCode);

// The silent prologue, then the per-type method of the type code, if any.
Outcome dispatchOnType(int dispatchingPosition);

// The four dispatching methods.
Outcome selectForCurrentType();
Outcome generatePapersForCurrentType();
Outcome generateSurveysForCurrentType();
Outcome clearForCurrentType();

}  // namespace commands
