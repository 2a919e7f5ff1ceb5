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

}  // namespace engine::limits
