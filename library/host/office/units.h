#pragma once
// The office's units against the commands' units: column widths in characters of the default
// font against 1/100 mm, row heights in points against 1/100 mm, palette colour indexes
// against RGB.

#include <cstdint>
#include <optional>

namespace host::office {

// A width of n characters is n digits of the standard font plus the cell padding; at the
// classic 11-point standard font that is (n + 5/7) x 195.75 hundredths of a millimetre.
int widthToOffice(double characters);
double widthFromOffice(int hundredthsMm);

int heightToOffice(double points);
double heightFromOffice(int hundredthsMm);

// RGB of a palette index 1..56 (0 renders black).
std::int32_t paletteColor(int index);
// The palette index of an RGB colour, when it is one.
std::optional<int> paletteIndex(std::int32_t rgb);

}  // namespace host::office
