#pragma once
// Value copy: a parameter cell reaches a page template as the text of its current value,
// written through the Formula property, so the host reads it as typed input. A page keeps the
// values of the moment it was made; a formula on the parameter sheet arrives as its result,
// never as a reference. What typing would change, the copy changes too: the text 001 arrives
// as the number 1, a text beginning with "=" as a formula.

#include <span>
#include <string_view>

#include "library/host/host.h"
#include "library/layout/types.h"
#include "library/papers/skipped_steps.h"

namespace papers {

// The cell maps are layout facts (library/layout/pages.h).
using layout::CellCopy;
using layout::cellCopy;
using layout::column;

void copyValue(const host::Range& from, const host::Range& to);

// Copies row `row` of `parameters` into `pageTemplate`, one cell after another in the map's
// order. A copy that fails is skipped and noted against the row; the next one still runs.
void copyRowValues(host::Worksheet& parameters, int row, host::Worksheet& pageTemplate,
                   std::span<const CellCopy> map, SkippedSteps& steps);

}  // namespace papers
