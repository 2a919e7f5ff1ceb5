/*
 * Cuts formula text into tokens, one per call to next(), which the parser pulls one at a time.
 * next() skips white space, records whether it did, and then tries the recognisers in a fixed
 * order: sheet prefix, the reference forms of the notation, number, name, then text, error and
 * punctuation. Each recogniser reads ahead with its own cursor and moves pos_ only when it
 * succeeds, so one that returns false leaves the text for the next. A1 references are stored as
 * offsets from the origin unless marked with '$'; R1C1 offsets are kept as written. Text that
 * starts no token throws ParseError with its offset.
 */
#include "engine/formula/lexer.h"

#include <charconv>

#include "engine/base/text.h"

namespace engine::formula {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Every byte of a multi-byte UTF-8 sequence has its high bit set, so non-ASCII text passes this
// test byte by byte.
bool isNonAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// Characters an unquoted sheet name or a function name may hold.
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '.' || isNonAscii(c); }

}  // namespace

Lexer::Lexer(std::string_view text, Notation notation, CellAddr origin)
    : s_(text), notation_(notation), origin_(origin) {}

void Lexer::fail(const std::string& what, std::size_t at) const { throw ParseError(what, at); }

// Only ASCII space, tab, CR and LF count as white space; any other blank character reaches the
// unexpected-character error.
void Lexer::skipSpace() {
  while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
    ++pos_;
}

Token Lexer::next() {
  // The position before skipping gives spaceBefore, which the parser needs because white space
  // between two references means their intersection.
  const std::size_t before = pos_;
  skipSpace();
  Token t;
  t.position = pos_;
  t.spaceBefore = pos_ > before;
  // At the end of the text the default token, of kind End, is returned.
  if (pos_ >= s_.size()) return t;
  const char c = s_[pos_];
  // The sheet prefix is tried first, since "Sheet1!A1" would otherwise be read as the reference or
  // name "Sheet1".
  if (lexSheet(t)) return t;
  if (notation_ == Notation::A1) {
    // Whole rows go before A1 cells because '$' starts both "$5:$5" and "$B$5"; lexRowRange gives
    // up without consuming when digits and a colon do not follow.
    if ((c == '$' || isDigit(c)) && lexRowRange(t)) return t;
    if ((c == '$' || isLetter(c)) && lexA1Reference(t)) return t;
  } else if (asciiUpper(c) == 'R' || asciiUpper(c) == 'C') {
    if (lexR1C1Reference(t)) return t;
  }
  if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
    lexNumber(t);
    return t;
  }
  if (isLetter(c) || c == '_') {
    lexName(t);
    return t;
  }
  switch (c) {
    case '"':
      lexString(t);
      return t;
    case '#':
      lexError(t);
      return t;
    case ':':
      t.kind = TokenKind::Colon;
      ++pos_;
      return t;
    case ',':
      t.kind = TokenKind::Comma;
      ++pos_;
      return t;
    case '(':
      t.kind = TokenKind::LeftParen;
      ++pos_;
      return t;
    case ')':
      t.kind = TokenKind::RightParen;
      ++pos_;
      return t;
    case '{':
      t.kind = TokenKind::LeftBrace;
      ++pos_;
      return t;
    case '}':
      t.kind = TokenKind::RightBrace;
      ++pos_;
      return t;
    case ';':
      t.kind = TokenKind::Semicolon;
      ++pos_;
      return t;
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '&':
    case '=':
    case '%':
      t.kind = TokenKind::Operator;
      t.op[0] = c;
      ++pos_;
      return t;
    case '<':
    case '>':
      t.kind = TokenKind::Operator;
      t.op[0] = c;
      ++pos_;
      // Only <=, >= and <> are joined; "=<" gives two one-character operators.
      if (pos_ < s_.size() && (s_[pos_] == '=' || (c == '<' && s_[pos_] == '>'))) t.op[1] = s_[pos_++];
      return t;
    default:
      break;
  }
  // The whole character, not its first byte: the message must stay valid UTF-8.
  std::size_t end = pos_ + 1;
  while (end < s_.size() && (static_cast<unsigned char>(s_[end]) & 0xC0) == 0x80) ++end;
  fail("unexpected character '" + std::string(s_.substr(pos_, end - pos_)) + "'", pos_);
}

// 'Sheet name'!  or  Sheet!  (unquoted names: letters, digits, '_', '.', any non-ASCII text).
bool Lexer::lexSheet(Token& t) {
  std::size_t p = pos_;
  std::string name;
  // A quote can start nothing but a sheet name, so errors here throw instead of returning false.
  if (s_[p] == '\'') {
    ++p;
    for (;;) {
      if (p >= s_.size()) fail("unterminated sheet name", pos_);
      if (s_[p] == '\'') {
        // A doubled quote inside the name stands for one quote: 'It''s'! gives the sheet It's.
        if (p + 1 < s_.size() && s_[p + 1] == '\'') {
          name += '\'';
          p += 2;
          continue;
        }
        ++p;
        break;
      }
      name += s_[p++];
    }
    if (p >= s_.size() || s_[p] != '!') fail("a quoted sheet name must be followed by '!'", p);
    if (name.empty()) fail("empty sheet name", pos_);
  } else {
    // Unquoted names start with a letter, '_' or a non-ASCII byte, never a digit.
    if (!(isLetter(s_[p]) || s_[p] == '_' || isNonAscii(s_[p]))) return false;
    while (p < s_.size() && isNameChar(s_[p])) ++p;
    // Without a '!' nothing is consumed: "A1+1" scans "A1", finds '+', and leaves the text to the
    // reference recognisers.
    if (p >= s_.size() || s_[p] != '!') return false;
    name.assign(s_.substr(pos_, p - pos_));
  }
  t.kind = TokenKind::Sheet;
  t.text = std::move(name);
  // The '!' is consumed with the name.
  pos_ = p + 1;
  return true;
}

RefCoord Lexer::a1Row(int row, bool absolute) const {
  // Relative coordinates are stored as offsets from the origin: at origin row 3, a relative row 5
  // becomes the offset 2.
  return absolute ? RefCoord{row, true} : RefCoord{row - origin_.row, false};
}
RefCoord Lexer::a1Col(int col, bool absolute) const {
  return absolute ? RefCoord{col, true} : RefCoord{col - origin_.col, false};
}

// B5, $B$5, B$5, and whole columns A:C. Anything else starting with letters is left to names.
bool Lexer::lexA1Reference(Token& t) {
  // Reads an optional '$' and a run of letters; parseColumnName may still refuse the letters, and
  // then this is no reference.
  auto column = [&](std::size_t& p, int& col, bool& abs) {
    abs = p < s_.size() && s_[p] == '$';
    if (abs) ++p;
    const std::size_t start = p;
    while (p < s_.size() && isLetter(s_[p])) ++p;
    if (p == start) return false;
    auto c = parseColumnName(s_.substr(start, p - start));
    if (!c) return false;
    col = *c;
    return true;
  };
  auto endsHere = [&](std::size_t p) {
    // A reference must not run on into a name or a call: in "LOG10(" the '(' after 10 fails this,
    // so the whole word is lexed as a name.
    return p >= s_.size() || !(isNameChar(s_[p]) || s_[p] == '(' || s_[p] == '$');
  };
  std::size_t p = pos_;
  int col = 0;
  bool colAbs = false;
  if (!column(p, col, colAbs)) return false;
  bool rowAbs = p < s_.size() && s_[p] == '$';
  std::size_t q = rowAbs ? p + 1 : p;
  if (q < s_.size() && isDigit(s_[q])) {
    long long row = 0;
    while (q < s_.size() && isDigit(s_[q])) {
      row = row * 10 + (s_[q] - '0');
      // Stopping as soon as the row passes kMaxRows keeps a long run of digits from overflowing,
      // and such text is not a reference.
      if (row > kMaxRows) return false;
      ++q;
    }
    // Row 0 is no cell.
    if (row < 1 || !endsHere(q)) return false;
    t.kind = TokenKind::Ref;
    t.ref.shape = RefShape::Cell;
    t.ref.row1 = a1Row(static_cast<int>(row), rowAbs);
    t.ref.col1 = a1Col(col, colAbs);
    pos_ = q;
    return true;
  }
  // A whole-column range needs its colon: "A" alone is a name, not a reference.
  if (rowAbs || p >= s_.size() || s_[p] != ':') return false;
  q = p + 1;
  int col2 = 0;
  bool col2Abs = false;
  if (!column(q, col2, col2Abs) || !endsHere(q)) return false;
  t.kind = TokenKind::Ref;
  t.ref.shape = RefShape::Columns;
  t.ref.col1 = a1Col(col, colAbs);
  t.ref.col2 = a1Col(col2, col2Abs);
  pos_ = q;
  return true;
}

// Whole rows in A1: 5:7, $5:$5.
bool Lexer::lexRowRange(Token& t) {
  auto row = [&](std::size_t& p, int& r, bool& abs) {
    abs = p < s_.size() && s_[p] == '$';
    if (abs) ++p;
    const std::size_t start = p;
    long long v = 0;
    while (p < s_.size() && isDigit(s_[p])) {
      v = v * 10 + (s_[p] - '0');
      if (v > kMaxRows) return false;
      ++p;
    }
    if (p == start || v < 1) return false;
    r = static_cast<int>(v);
    return true;
  };
  std::size_t p = pos_;
  int r1 = 0, r2 = 0;
  bool a1 = false, a2 = false;
  if (!row(p, r1, a1) || p >= s_.size() || s_[p] != ':') return false;
  ++p;
  if (!row(p, r2, a2)) return false;
  // "5:7" followed by a name character or '(' is not a row range; unlike lexA1Reference, a
  // following '$' is not checked here.
  if (p < s_.size() && (isNameChar(s_[p]) || s_[p] == '(')) return false;
  t.kind = TokenKind::Ref;
  t.ref.shape = RefShape::Rows;
  t.ref.row1 = a1Row(r1, a1);
  t.ref.row2 = a1Row(r2, a2);
  pos_ = p;
  return true;
}

// R1C1, RC[-20], R[1]C, R5 (a row), C[2] (a column), R and C alone (the formula's own row or
// column). Ranges of these are joined by the parser at the colon.
bool Lexer::lexR1C1Reference(Token& t) {
  std::size_t p = pos_;
  // Reads the number after R or C: n (absolute), [n] (offset) or nothing (offset 0).
  auto part = [&](RefCoord& out, int limit) {
    // A bracketed offset must stay strictly below the limit in size, either sign: with kMaxRows as
    // the limit, R[-5] gives {-5, false}.
    if (p < s_.size() && s_[p] == '[') {
      std::size_t q = p + 1;
      bool negative = false;
      if (q < s_.size() && (s_[q] == '-' || s_[q] == '+')) negative = s_[q++] == '-';
      const std::size_t start = q;
      long long v = 0;
      while (q < s_.size() && isDigit(s_[q])) {
        v = v * 10 + (s_[q] - '0');
        if (v >= limit) return false;
        ++q;
      }
      if (q == start || q >= s_.size() || s_[q] != ']') return false;
      out = {static_cast<int>(negative ? -v : v), false};
      p = q + 1;
      return true;
    }
    // An absolute number runs from 1 up to the limit itself.
    if (p < s_.size() && isDigit(s_[p])) {
      long long v = 0;
      while (p < s_.size() && isDigit(s_[p])) {
        v = v * 10 + (s_[p] - '0');
        if (v > limit) return false;
        ++p;
      }
      if (v < 1) return false;
      out = {static_cast<int>(v), true};
      return true;
    }
    // No number after the letter means offset 0: "RC[-20]" gives the row {0, false}.
    out = {0, false};
    return true;
  };
  RefCoord row, col;
  bool hasRow = false, hasCol = false;
  // The caller only gets here on an R or C, so s_[p] is in range.
  if (asciiUpper(s_[p]) == 'R') {
    ++p;
    hasRow = true;
    if (!part(row, kMaxRows)) return false;
  }
  if (p < s_.size() && asciiUpper(s_[p]) == 'C') {
    ++p;
    hasCol = true;
    if (!part(col, kMaxColumns)) return false;
  }
  if (!hasRow && !hasCol) return false;
  // A trailing name character rules out a reference: "ROUND" reads R with offset 0, then finds 'O'
  // and returns false.
  if (p < s_.size() && (isNameChar(s_[p]) || s_[p] == '(' || s_[p] == '[')) return false;
  t.kind = TokenKind::Ref;
  if (hasRow && hasCol) {
    t.ref.shape = RefShape::Cell;
    t.ref.row1 = row;
    t.ref.col1 = col;
  } else if (hasRow) {
    t.ref.shape = RefShape::Rows;
    t.ref.row1 = t.ref.row2 = row;
  } else {
    t.ref.shape = RefShape::Columns;
    t.ref.col1 = t.ref.col2 = col;
  }
  pos_ = p;
  return true;
}

void Lexer::lexNumber(Token& t) {
  std::size_t p = pos_;
  while (p < s_.size() && isDigit(s_[p])) ++p;
  if (p < s_.size() && s_[p] == '.') {
    ++p;
    while (p < s_.size() && isDigit(s_[p])) ++p;
  }
  if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
    const std::size_t digits = q;
    while (q < s_.size() && isDigit(s_[q])) ++q;
    // "1e" or "2E+" throws instead of leaving the letter to be a name.
    if (q == digits) fail("exponent without digits", p);
    p = q;
  }
  // from_chars reads neither a leading '.' nor a trailing one; give it the plain form.
  std::string_view lit = s_.substr(pos_, p - pos_);
  std::string buf;
  // The literal is rewritten only when needed: ".5" becomes "0.5", "5." becomes "5.0", and "5.e3"
  // becomes "5.0e3" by inserting a zero after the dot.
  if (lit.front() == '.' || lit.back() == '.' || lit.find(".e") != lit.npos || lit.find(".E") != lit.npos) {
    buf.assign(lit);
    if (buf.front() == '.') buf.insert(buf.begin(), '0');
    const auto dot = buf.find('.');
    if (dot + 1 == buf.size() || !isDigit(buf[dot + 1])) buf.insert(dot + 1, "0");
    lit = buf;
  }
  double v = 0;
  auto [end, ec] = std::from_chars(lit.data(), lit.data() + lit.size(), v);
  // from_chars reports result_out_of_range for literals such as 1e400, and that ends in this
  // error.
  if (ec != std::errc() || end != lit.data() + lit.size()) fail("number out of range", pos_);
  t.kind = TokenKind::Number;
  t.number = v;
  pos_ = p;
}

void Lexer::lexString(Token& t) {
  std::size_t p = pos_ + 1;
  for (;;) {
    // The error points at the opening quote, not at the end of the text.
    if (p >= s_.size()) fail("unterminated text", pos_);
    if (s_[p] == '"') {
      // A doubled quote is one literal quote; a single quote ends the text.
      if (p + 1 < s_.size() && s_[p + 1] == '"') {
        t.text += '"';
        p += 2;
        continue;
      }
      break;
    }
    t.text += s_[p++];
  }
  t.kind = TokenKind::Text;
  // pos_ moves past the closing quote.
  pos_ = p + 1;
}

void Lexer::lexError(Token& t) {
  // The longest error text that matches: "#N/A" is a prefix of nothing else, but stay general.
  for (std::size_t len = 7; len >= 4; --len) {
    // Lengths running past the end of the text are skipped, not failed.
    if (pos_ + len > s_.size()) continue;
    if (auto e = parseErrorText(s_.substr(pos_, len))) {
      t.kind = TokenKind::Error;
      t.error = *e;
      pos_ += len;
      return;
    }
  }
  fail("unknown error value", pos_);
}

void Lexer::lexName(Token& t) {
  std::size_t p = pos_;
  while (p < s_.size() && (isLetter(s_[p]) || isDigit(s_[p]) || s_[p] == '_' || s_[p] == '.')) ++p;
  t.kind = TokenKind::Name;
  t.text.reserve(p - pos_);
  // Names are upper-cased so that function lookup and the TRUE/FALSE checks in the parser ignore
  // case.
  for (std::size_t i = pos_; i < p; ++i) t.text += asciiUpper(s_[i]);
  pos_ = p;
}

}  // namespace engine::formula
