#pragma once
// What a person's typing means, as a spreadsheet reads it: a leading "=" makes a formula,
// "001" the number 1, "1,234.5" and "1E3" numbers, "15%" 0.15 shown as a percentage,
// "2020-1-5", "2020/1/5" and "2020年1月5日" dates, TRUE/FALSE booleans, a leading apostrophe
// keeps the rest as text, and anything else is text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace engine {

struct TypedInput {
  bool isFormula = false;
  std::string formulaText;                  // when isFormula, the text as typed (with "=")
  Value value;                              // otherwise the value
  std::optional<std::string> numberFormat;  // a format the typing implies ("0%", "yyyy/m/d")
};

TypedInput readTypedInput(std::string_view text);

}  // namespace engine
