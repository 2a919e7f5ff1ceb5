#pragma once
// The value of an expression evaluated element by element: a rectangle of values, row by row.
// A single value is a 1x1 array.

#include <cstddef>
#include <vector>

#include "engine/base/value.h"

namespace engine::formula {

// Arrays larger than this are refused (#VALUE!) rather than built: a reference to a few
// whole columns is the largest that real workbooks compute element by element.
inline constexpr long long kMaxArrayCells = 1LL << 22;

// What one evaluation may build in arrays and in the texts it makes inside them, all together:
// a formula over a few whole columns builds tens of megabytes. Past this it gives #VALUE!,
// where a broadcast of a whole column by a whole row would ask for hundreds of gigabytes.
inline constexpr std::size_t kMaxEvaluationBytes = std::size_t{256} << 20;

// The longest text a formula gives, in characters: what a cell holds. Longer is #VALUE!.
inline constexpr std::size_t kMaxTextChars = 32767;

struct Array {
  int rows = 1;
  int cols = 1;
  std::vector<Value> cells;  // rows * cols, row by row

  static Array of(Value v) {
    Array a;
    a.cells.push_back(std::move(v));
    return a;
  }
  static Array sized(int rows, int cols) {
    Array a;
    a.rows = rows;
    a.cols = cols;
    a.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    return a;
  }
  bool single() const { return rows == 1 && cols == 1; }
  Value& at(int r, int c) {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
  }
  const Value& at(int r, int c) const {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
  }

  // The element an operation of a larger shape sees at (r, c): a single row or column repeats
  // along the other direction; outside the array there is nothing (#N/A).
  Value stretched(int r, int c) const {
    if (rows == 1) r = 0;
    if (cols == 1) c = 0;
    if (r >= rows || c >= cols) return Value::error(ErrorCode::NA);
    return at(r, c);
  }
};

}  // namespace engine::formula
