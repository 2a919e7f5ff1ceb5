#include "library/host/office/units.h"

#include <algorithm>
#include <cmath>

#include "engine/model/style.h"

namespace host::office {

namespace {
constexpr double kCharacter = 195.75;   // 1/100 mm per digit of the standard font
constexpr double kPadding = 5.0 / 7.0;  // characters of cell padding
}  // namespace

int widthToOffice(double characters) {
  if (characters <= 0) return 0;
  return static_cast<int>(std::lround((characters + kPadding) * kCharacter));
}

double widthFromOffice(int hundredthsMm) {
  if (hundredthsMm <= 0) return 0;
  const double characters = hundredthsMm / kCharacter - kPadding;
  return std::round(std::max(0.0, characters) * 100) / 100;
}

// Heights travel through twips, the office's own unit, so points read back as written.
int heightToOffice(double points) { return static_cast<int>(std::lround(points * 2540.0 / 72.0)); }

double heightFromOffice(int hundredthsMm) {
  const long twips = std::lround(hundredthsMm * 1440.0 / 2540.0);
  return static_cast<double>(twips) / 20.0;
}

std::int32_t paletteColor(int index) { return static_cast<std::int32_t>(engine::paletteRgb(index)); }

std::optional<int> paletteIndex(std::int32_t rgb) {
  for (int i = 1; i <= 56; ++i)
    if (static_cast<std::int32_t>(engine::paletteRgb(i)) == rgb) return i;
  return std::nullopt;
}

}  // namespace host::office
