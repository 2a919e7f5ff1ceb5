#pragma once
// Formula text the engine keeps without reading it, moved as a shared formula moves it.

#include <string>
#include <string_view>

namespace engine::xlsx {

// The text of a shared formula's master, `rows` down and `cols` right: relative A1 cell
// references move, absolute ones, names, functions, strings and quoted sheet names do not.
std::string shiftedFormulaText(std::string_view text, int rows, int cols);

}  // namespace engine::xlsx
