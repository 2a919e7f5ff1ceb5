#pragma once
// What a workbook may hold, checked alike where text enters the model (typing, pasting), where
// the writer puts it into a file and where the reader takes it out: a file we write always
// loads again, and what the reader refuses never gets written.

#include <cstddef>
#include <string_view>

namespace engine::limits {

// The text of one formula, its "=" not counted, in characters: what desktop spreadsheets
// accept. Long flat sums and concatenations fit; the parser reads them without recursion.
inline constexpr std::size_t kMaxFormulaLength = 8192;

// The length of a formula's text in characters, without a leading "=".
inline std::size_t formulaLength(std::string_view text) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

inline bool formulaTooLong(std::string_view text) { return formulaLength(text) > kMaxFormulaLength; }

// The text of one cell, in UTF-16 code units as desktop spreadsheets count it: what they hold
// in a cell. Longer text would not survive the file's next trip through one of them.
inline constexpr std::size_t kMaxTextLength = 32767;

inline std::size_t textLength(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    n += (b & 0xC0) != 0x80 ? (b >= 0xF0 ? 2 : 1) : 0;  // a character beyond U+FFFF is two units
  }
  return n;
}

inline bool textTooLong(std::string_view text) {
  return text.size() > kMaxTextLength && textLength(text) > kMaxTextLength;
}

}  // namespace engine::limits
