#pragma once
// Number formats: how a value looks under a format code such as "0.00", "#,##0", "0%",
// "yyyy-mm-dd" or "yyyy年m月d日". Used by TEXT(), the page renderer and the CLI dump.
// Depends on nothing but the value and date types.
//
// Supported: up to four sections (positive;negative;zero;text), General, digit placeholders
// 0 # ?, decimal point, thousands separator and scaling commas, percent, scientific E+/E-,
// date and time codes (y m d h s, AM/PM, A/P; m after h or before s means minutes), text
// placeholder @, literal text in quotes or after a backslash, and any other character as
// itself. Colours, conditions and locale tags in brackets are ignored, as are _ and * fills
// (_x leaves a space).

#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace engine {

enum class Rounding { HalfAwayFromZero, AwayFromZero, TowardZero };

// Rounds to `digits` decimals (negative: to tens, hundreds, ...). Works on the number's
// decimal form with 15 significant digits, as spreadsheets do, so 1.005 rounds to 1.01 even
// though the binary double lies just below 1.005.
double roundDecimal(double x, int digits, Rounding mode = Rounding::HalfAwayFromZero);

// The text of `value` under `formatCode` ("" or "General" for the General format).
// Text values pass through unless the code has a text section; booleans and errors show
// their own text.
std::string formatValue(const Value& value, std::string_view formatCode);

// Whether the code shows numbers as dates or times (its first section has date codes).
bool isDateFormat(std::string_view formatCode);

}  // namespace engine
