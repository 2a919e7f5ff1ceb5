#pragma once
// Text compared as a spreadsheet compares it: without regard to case, and ordered by the
// zh-CN collation of ICU (symbols, then digits, then Latin letters, then Chinese by pinyin),
// not by bytes.

#include <string_view>

namespace engine::formula {

// Equal without regard to case (full Unicode case folding).
bool textEqualNoCase(std::string_view a, std::string_view b);

// Negative, zero or positive: zero only for texts equal without regard to case.
int collateText(std::string_view a, std::string_view b);

}  // namespace engine::formula
