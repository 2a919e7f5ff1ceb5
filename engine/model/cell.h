#pragma once
// What one cell of a sheet holds.

#include <cstdint>

#include "engine/base/value.h"
#include "engine/formula/formula.h"
#include "engine/model/style.h"

namespace engine {

struct Cell {
  Value value;               // the constant, or the formula's last computed result
  formula::Formula formula;  // empty for a constant
  StyleId style = kDefaultStyle;
  // Engine-internal recalculation state; not part of what a cell holds.
  mutable std::uint8_t calcState = 0;
};

struct CellEntry {
  int col;
  Cell cell;
};

}  // namespace engine
