/*
 * Splits PDF object syntax into tokens one at a time. Tokens::next skips white space and comments,
 * then chooses the token's kind from its first byte: a literal or hex string, a dictionary or
 * array bracket, a name, or else a run of regular bytes classed as an integer, a real or a
 * keyword. A 256-entry table gives each byte's class. Each token is a view into the scanned text
 * plus its offset.
 */
#include "desktop/print/pdf_tokens.h"

#include <array>
#include <stdexcept>
#include <string>

namespace print::pdf {
namespace {

// Every object's syntax goes through here, so each byte's class is a table lookup.
enum Class : unsigned char { Regular, Space, Delimiter };

constexpr std::array<Class, 256> classes = [] {
  std::array<Class, 256> table{};
  for (unsigned char c : std::string_view(" \n\r\t\f", 5)) table[c] = Space;
  // NUL counts as white space in PDF syntax.
  table[0] = Space;
  for (unsigned char c : std::string_view("()<>[]{}/%")) table[c] = Delimiter;
  return table;
}();

bool isSpace(char c) { return classes[static_cast<unsigned char>(c)] == Space; }
bool isRegular(char c) { return classes[static_cast<unsigned char>(c)] == Regular; }

TokenKind numberOrKeyword(std::string_view run) {
  // The run is never empty here: a space, a comment or a delimiter at its first byte would have
  // been handled earlier in next().
  std::size_t i = (run[0] == '+' || run[0] == '-') ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < run.size(); ++i) {
    if (run[i] >= '0' && run[i] <= '9') {
      digits = true;
    } else if (run[i] == '.' && !point) {
      point = true;
    } else {
      // A second point or any other byte makes a keyword: "1.2.3" and "true" are keywords, "-.5"
      // is a real.
      return TokenKind::Keyword;
    }
  }
  // A sign or point without digits, such as "+", is a keyword.
  if (!digits) return TokenKind::Keyword;
  return point ? TokenKind::Real : TokenKind::Integer;
}

}  // namespace

long long Token::unsignedValue() const {
  // Signed tokens and tokens longer than 18 digits give -1, so the sum below stays within long
  // long. For example, "007" gives 7.
  if (kind != TokenKind::Integer || text[0] == '+' || text[0] == '-' || text.size() > 18) return -1;
  long long v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  return v;
}

Token Tokens::next() {
  const std::size_t n = text_.size();
  for (;;) {
    while (at_ < n && isSpace(text_[at_])) ++at_;
    if (at_ < n && text_[at_] == '%') {
      while (at_ < n && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
      continue;
    }
    break;
  }
  // At the end, the End token's offset is the length of the text.
  if (at_ >= n) return {TokenKind::End, {}, n};
  const std::size_t start = at_;
  const auto token = [&](TokenKind kind) { return Token{kind, text_.substr(start, at_ - start), start}; };
  const char c = text_[at_];
  if (c == '(') {
    // Literal strings nest their parentheses; a backslash escapes the next byte.
    int depth = 0;
    // Depth starts at 0 because the opening '(' raises it to 1. In "(a(b)c)" only the last ')'
    // brings it back to 0.
    for (; at_ < n; ++at_) {
      if (text_[at_] == '\\') {
        ++at_;
      } else if (text_[at_] == '(') {
        ++depth;
      } else if (text_[at_] == ')' && --depth == 0) {
        ++at_;
        return token(TokenKind::String);
      }
    }
    throw std::runtime_error("a string opened at byte " + std::to_string(start) + " is never closed");
  }
  // A single '<' starts a hex string that runs to the next '>'. A '<' on the last byte finds no
  // '>' and throws.
  if (c == '<' && (at_ + 1 >= n || text_[at_ + 1] != '<')) {
    const std::size_t close = text_.find('>', at_);
    if (close == std::string_view::npos)
      throw std::runtime_error("a hex string opened at byte " + std::to_string(start) + " is never closed");
    at_ = close + 1;
    return token(TokenKind::String);
  }
  if ((c == '<' || c == '>') && at_ + 1 < n && text_[at_ + 1] == c) {
    at_ += 2;
    return token(c == '<' ? TokenKind::Open : TokenKind::Close);
  }
  if (c == '[' || c == '{') {
    ++at_;
    return token(TokenKind::Open);
  }
  // A stray closing byte comes back as a one-byte Close.
  if (c == ']' || c == '}' || c == ')' || c == '>') {
    ++at_;
    return token(TokenKind::Close);
  }
  // A name is the slash and the regular bytes after it, so "/" alone is a name one byte long.
  if (c == '/') {
    ++at_;
    while (at_ < n && isRegular(text_[at_])) ++at_;
    return token(TokenKind::Name);
  }
  while (at_ < n && isRegular(text_[at_])) ++at_;
  return token(numberOrKeyword(text_.substr(start, at_ - start)));
}

}  // namespace print::pdf
