#pragma once
// The names OOXML gives the model's enumerations, and the built-in number formats: one table
// each, read by both the writer and the reader so the two can never disagree.

#include <optional>
#include <string>
#include <string_view>

#include "engine/model/style.h"

namespace engine::xlsx {

std::string_view patternName(Pattern p);
std::optional<Pattern> parsePattern(std::string_view name);
std::string_view borderStyleName(BorderStyle s);
std::optional<BorderStyle> parseBorderStyle(std::string_view name);
std::string_view hAlignName(HAlign a);
std::optional<HAlign> parseHAlign(std::string_view name);
std::string_view vAlignName(VAlign a);
std::optional<VAlign> parseVAlign(std::string_view name);

// The format code of built-in number format `id`, or "" when the id is not built in.
std::string_view builtinNumberFormat(int id);
// The built-in id a format code is written with, or nullopt when it needs a numFmt entry.
std::optional<int> builtinNumberFormatId(std::string_view code);
// Custom number formats are numbered from here, as desktop spreadsheets do.
inline constexpr int kFirstCustomNumberFormat = 164;

// Palette colours in the file: the model's index n (1..56) is OOXML's indexed n+7, and the
// model's index 0 is indexed 0. Indexed 1..7 (the first colours of the legacy palette again)
// read as the model's 2..8, which show the same colour; 64 and above are system colours and
// read as automatic.
int indexedAttributeOf(int modelIndex);
std::optional<int> modelIndexOf(int indexedAttribute);

// Column widths: the model keeps the width a person sets (characters of the default font's
// digit), the file keeps that plus the cell padding, in 1/256 of a character. Seven pixels
// per digit and five of padding are what desktop spreadsheets assume for an 11-point default
// font; reading rounds to the hundredths they show, so a width read back equals the one set.
double fileColumnWidth(double modelWidth);
double modelColumnWidth(double fileWidth);

}  // namespace engine::xlsx
