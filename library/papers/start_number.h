#pragma once
// The start number of the paper numbering, asked before a row pass numbers the rows.

#include <optional>
#include <string>

namespace papers {

inline constexpr std::string_view kStartNumberPrompt = "请输入底稿编序的起始号，默认值为1";
inline constexpr std::string_view kStartNumberTitle = "底稿编号设置";

// Asks for the start number with the default 1. Returns the text as typed, or "1" when the
// answer is empty (Cancel gives an empty answer). A text that is not a whole number is refused
// with a message that says what was typed, and nullopt tells the command to end before it
// writes anything: numbering from it would stop at the first row and leave the rows below with
// the numbers and formulas of an earlier run.
std::optional<std::string> askStartNumber();

}  // namespace papers
