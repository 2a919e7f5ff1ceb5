#pragma once
// Value copy: a parameter cell reaches a page template as the text of its current value,
// written through the Formula property, so the host reads it as typed input. A page keeps the
// values of the moment it was made; a formula on the parameter sheet arrives as its result,
// never as a reference. What typing would change, the copy changes too: the text 001 arrives
// as the number 1, a text beginning with "=" as a formula.

#include <span>
#include <string_view>

#include "library/host/host.h"
#include "library/papers/skipped_steps.h"

namespace papers {

void copyValue(const host::Range& from, const host::Range& to);

// One line of a cell map: the parameter column of the row, the cell of the page template.
struct CellCopy {
  int fromColumn;
  int toRow;
  int toColumn;
};

// "AH" -> 34, at compile time.
consteval int column(std::string_view letters) {
  int c = 0;
  for (char ch : letters) c = c * 26 + (ch - 'A' + 1);
  return c;
}

// cellCopy("AJ", "G23"): column AJ of the row into G23 of the page template.
consteval CellCopy cellCopy(std::string_view fromColumn, std::string_view toCell) {
  std::size_t digits = 0;
  while (digits < toCell.size() && (toCell[digits] < '0' || toCell[digits] > '9')) ++digits;
  int row = 0;
  for (char ch : toCell.substr(digits)) row = row * 10 + (ch - '0');
  return {column(fromColumn), row, column(toCell.substr(0, digits))};
}

// Copies row `row` of `parameters` into `pageTemplate`, one cell after another in the map's
// order. A copy that fails is skipped and noted against the row; the next one still runs.
void copyRowValues(host::Worksheet& parameters, int row, host::Worksheet& pageTemplate,
                   std::span<const CellCopy> map, SkippedSteps& steps);

}  // namespace papers
