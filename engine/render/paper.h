#pragma once
// Paper sizes of the page setup's paper codes, in points (1/72 inch).

#include "engine/model/worksheet.h"

namespace engine::render {

struct Size {
  double width = 0;
  double height = 0;
};

// The sheet's paper, turned for landscape. Unknown codes print on A4, as a desktop
// spreadsheet does with a paper it does not know.
Size paperSize(const PageSetup& setup);

inline constexpr double kPointsPerInch = 72;

}  // namespace engine::render
