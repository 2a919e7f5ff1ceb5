#pragma once
// The tokens of a PDF file's object syntax (numbers, names, strings, delimiters, keywords), read
// one at a time from a stretch of bytes. It is meant for the parts of a file outside stream
// data: a caller stops at the `stream` keyword, so binary data is never read as tokens.

#include <cstddef>
#include <string_view>

namespace print::pdf {

enum class TokenKind { End, Integer, Real, Name, String, Keyword, Open, Close };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;  // a view into the scanned bytes
  std::size_t at = 0;     // offset of `text` from the start of the scanned bytes

  bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
  std::size_t end() const { return at + text.size(); }
  // The value of an Integer token without a sign, or -1.
  long long unsignedValue() const;
};

class Tokens {
public:
  explicit Tokens(std::string_view text, std::size_t from = 0) : text_(text), at_(from) {}
  // The next token, or End at the end of the bytes. Throws std::runtime_error for a string
  // left open.
  Token next();
  std::size_t position() const { return at_; }

private:
  std::string_view text_;
  std::size_t at_;
};

}  // namespace print::pdf
