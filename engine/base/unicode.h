#pragma once
// Text in the model is valid UTF-8: no byte sequence that is not a character, no overlong
// form, no surrogate half, nothing above U+10FFFF. These are the checks and the small codecs
// every door into the model shares.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The byte offset of the first sequence that is not a valid UTF-8 character, or nothing.
std::optional<std::size_t> invalidUtf8At(std::string_view s);
inline bool isValidUtf8(std::string_view s) { return !invalidUtf8At(s); }

// Appends `code` (a Unicode scalar value: not a surrogate, at most U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t code);

// Reads the character at s[i] of valid UTF-8 and moves i past it.
char32_t nextCodePoint(std::string_view s, std::size_t& i);

// "byte 0xED at byte 3": where a text is not UTF-8, for a message.
std::string describeInvalidUtf8(std::string_view s, std::size_t at);

}  // namespace engine
