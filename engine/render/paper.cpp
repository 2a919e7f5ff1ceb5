#include "engine/render/paper.h"

#include <utility>

namespace engine::render {

namespace {

constexpr double kPointsPerMm = kPointsPerInch / 25.4;

Size portrait(int code) {
  switch (code) {
    case 1:
      return {8.5 * kPointsPerInch, 11 * kPointsPerInch};  // Letter
    case 5:
      return {8.5 * kPointsPerInch, 14 * kPointsPerInch};  // Legal
    case 8:
      return {297 * kPointsPerMm, 420 * kPointsPerMm};  // A3
    case 11:
      return {148 * kPointsPerMm, 210 * kPointsPerMm};  // A5
    case 12:
      return {257 * kPointsPerMm, 364 * kPointsPerMm};  // B4 (JIS)
    case 13:
      return {182 * kPointsPerMm, 257 * kPointsPerMm};  // B5 (JIS)
    default:
      return {210 * kPointsPerMm, 297 * kPointsPerMm};  // A4
  }
}

}  // namespace

Size paperSize(const PageSetup& setup) {
  Size s = portrait(setup.paperSize);
  if (setup.landscape) std::swap(s.width, s.height);
  return s;
}

}  // namespace engine::render
