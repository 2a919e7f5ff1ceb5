#include "library/papers/value_copy.h"

namespace papers {

void copyValue(const host::Range& from, const host::Range& to) { to.setFormula(from.value().toText()); }

void copyRowValues(host::Worksheet& parameters, int row, host::Worksheet& pageTemplate,
                   std::span<const CellCopy> map, SkippedSteps& steps) {
  for (const CellCopy& c : map)
    steps.skipFailure(row, [&] {
      copyValue(parameters.cells(row, c.fromColumn), pageTemplate.cells(c.toRow, c.toColumn));
    });
}

}  // namespace papers
