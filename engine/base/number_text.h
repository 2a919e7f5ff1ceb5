#pragma once
// Text that reads as a number, the other way of formatGeneralNumber and the number formats:
// what typed input, the arithmetic of formulas and the criteria of COUNTIF/SUMIF all read alike.

#include <optional>
#include <string_view>

namespace engine {

// What kind of number a text spelled; typed input uses it to pick a display format.
enum class NumberTextKind { Plain, Percent, Date, Time, DateTime };

struct NumberText {
  double value = 0;
  NumberTextKind kind = NumberTextKind::Plain;
};

// Text that a spreadsheet reads as a number: "12", " -1.5E3 ", "1,234.5", "15%", dates
// "2020-1-5", "2020/1/5", "2020年1月5日" (as serial numbers), times "12:30", "8:05:10" (as
// fractions of a day) and a date followed by a time. nullopt for anything else.
std::optional<NumberText> parseNumberText(std::string_view text);

}  // namespace engine
