#pragma once
// The start number of the paper numbering, asked before a row pass numbers the rows.

#include <string>

#include "library/core/outcome.h"

namespace papers {

inline constexpr std::string_view kStartNumberPrompt = "请输入底稿编序的起始号，默认值为1";
inline constexpr std::string_view kStartNumberTitle = "底稿编号设置";

// Asks for the start number with the default 1 and puts the text as typed into `number`, or
// "1" when the answer is empty (Cancel gives an empty answer). Any number is taken, as the row
// pass counts on from it (7.5 numbers 7.5, 8.5, ...). A text that is no number is refused with
// a message that says what was typed, and the refusal tells the command to end before it writes
// anything: numbering from it would stop at the first row and leave the rows below with the
// numbers and formulas of an earlier run.
core::Stop askStartNumber(std::string& number);

}  // namespace papers
