// Text: pieces, search and replace, case, repetition, number-to-text and text-to-number.
// Counts are in characters (code points); the B forms count a wide (East Asian) character
// as two, as a double-byte locale does.
#include <array>
#include <string>

#include "engine/base/number_format.h"
#include "engine/formula/criteria.h"
#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

// Decodes one UTF-8 character starting at byte i and moves i past it. The lead byte sets how many
// continuation bytes follow, and each one adds six more bits. Decoding stops at the end of s, so a
// character cut short yields only the bits that were read.
char32_t decodeAt(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// Appends cp as UTF-8 in one to four bytes, the count chosen by its size. For example, 0xE9 is
// below 0x800, so it becomes the two bytes 0xC3 0xA9.
void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// True for the listed code point ranges, and for everything from 0x20000 upward. LENB, LEFTB and
// MIDB count these characters as two display bytes.
bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// Byte offset after `width` display bytes (a wide character is two); a wide character that
// would be cut in half is left out.
std::size_t offsetOfWidth(std::string_view s, double width) {
  std::size_t i = 0;
  double used = 0;
  // Example: for 'a' followed by a wide character and width 2, 'a' uses 1. The wide character
  // would bring the total to 3, which is more than 2, so the result is the byte offset just after
  // 'a'.
  while (i < s.size()) {
    std::size_t j = i;
    // j decodes ahead, so i moves only once the character is known to fit.
    const double w = isWide(decodeAt(s, j)) ? 2 : 1;
    if (used + w > width) break;
    used += w;
    i = j;
  }
  return i;
}

OptError valueText(Interpreter& in, const Node& n, std::string& out) { return textArg(in, n, out); }

Value fnLen(Interpreter& in, Args a) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  // The length is in code points, not bytes: a two-byte UTF-8 character counts as one.
  return num(static_cast<double>(codePoints(t)));
}

Value fnLenB(Interpreter& in, Args a) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  double n = 0;
  // Each character adds 2 if wide and 1 otherwise, so LENB is never less than LEN for the same
  // text.
  for (std::size_t i = 0; i < t.size();) n += isWide(decodeAt(t, i)) ? 2 : 1;
  return num(n);
}

// LEFT, RIGHT: the count argument, 1 when left out.
OptError countArg(Interpreter& in, Args a, std::size_t i, double& n) {
  // The count must be a whole number through integerArg. A negative count is #VALUE, while zero is
  // allowed.
  n = 1;
  if (a.size() > i) {
    if (auto e = integerArg(in, *a[i], n)) return e;
    if (n < 0) return ErrorCode::Value;
  }
  return std::nullopt;
}

Value fnLeft(Interpreter& in, Args a) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  double n = 0;
  if (auto e = countArg(in, a, 1, n)) return err(*e);
  // n is capped at 1e9 before the cast, so a very large double stays within size_t range.
  return Value::text(
      std::string_view(t).substr(0, byteOffset(t, static_cast<std::size_t>(std::min(n, 1e9)))));
}

Value fnLeftB(Interpreter& in, Args a) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  double n = 0;
  if (auto e = countArg(in, a, 1, n)) return err(*e);
  const std::size_t end = offsetOfWidth(t, n);
  std::string out = t.substr(0, end);
  // Half of a wide character shows as a space.
  std::size_t i = 0;
  double width = 0;
  while (i < end) width += isWide(decodeAt(t, i)) ? 2 : 1;
  if (end < t.size() && width < n) out += ' ';
  return Value::text(out);
}

Value fnRight(Interpreter& in, Args a) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  double n = 0;
  if (auto e = countArg(in, a, 1, n)) return err(*e);
  const std::size_t total = codePoints(t);
  // keep is clamped to the character count, so total - keep cannot wrap below zero. RIGHT("abc",
  // 5) keeps all three characters.
  const auto keep = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(total)));
  return Value::text(std::string_view(t).substr(byteOffset(t, total - keep)));
}

std::size_t offsetOfChars(std::string_view s, double chars) {
  // The count is capped at 1e9 so the double converts within size_t range.
  return byteOffset(s, static_cast<std::size_t>(std::min(chars, 1e9)));
}

// MID counts characters, MIDB display bytes (`offset` tells which).
Value midWith(Interpreter& in, Args a, std::size_t (*offset)(std::string_view, double)) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  double start = 0, n = 0;
  if (auto e = integerArg(in, *a[1], start)) return err(*e);
  if (auto e = integerArg(in, *a[2], n)) return err(*e);
  // start is 1-based. The offset function first skips start-1 units of t, then takes n units of
  // what remains, so MIDB uses display width for both steps. Example: MID("hello", 2, 3) skips "h"
  // and takes "ell".
  if (start < 1 || n < 0) return err(ErrorCode::Value);
  const std::string_view rest = std::string_view(t).substr(offset(t, start - 1));
  return Value::text(rest.substr(0, offset(rest, n)));
}
Value fnMid(Interpreter& in, Args a) { return midWith(in, a, offsetOfChars); }
Value fnMidB(Interpreter& in, Args a) { return midWith(in, a, offsetOfWidth); }

Value fnConcatenate(Interpreter& in, Args a) {
  std::string out, buf;
  for (const auto& arg : a) {
    // Each argument is evaluated to one value. The first error is returned as it is, and other
    // values are turned into text by toText.
    Value v = in.eval(*arg);
    if (v.isError()) return v;
    out += toText(v, buf);
    // Text cannot grow beyond what a cell holds.
    if (out.size() > kMaxTextChars && codePoints(out) > kMaxTextChars) return err(ErrorCode::Value);
  }
  return Value::text(out);
}

// CONCAT and TEXTJOIN read ranges too, empty cells included.
Value joinValues(Interpreter& in, Args a, std::string_view delimiter, bool skipEmpty) {
  std::string out, buf;
  bool firstPiece = true;
  // The scope is held across the whole loop, so every argument's evalArray runs under it.
  Interpreter::ArrayModeScope scope(in);
  for (const auto& arg : a) {
    const Array values = in.evalArray(*arg);
    for (const Value& v : values.cells) {
      // An error in any cell ends the join with that error.
      if (v.isError()) return v;
      const std::string_view t = toText(v, buf);
      // With skipEmpty, a piece whose text is empty is dropped together with its delimiter.
      if (skipEmpty && t.empty()) continue;
      if (!firstPiece) out += delimiter;
      firstPiece = false;
      out += t;
      // A UTF-8 character is at most four bytes, so more than 4 * kMaxTextChars bytes must exceed
      // the character limit. This stops growth inside one large range before the exact count is
      // taken.
      if (out.size() > 4 * kMaxTextChars) return err(ErrorCode::Value);  // a range of long texts
    }
    // The exact character count is taken once per argument rather than once per cell.
    if (codePoints(out) > kMaxTextChars) return err(ErrorCode::Value);
  }
  return Value::text(out);
}

// No delimiter is used and empty pieces are kept, so empty cells add nothing and leave no
// separators.
Value fnConcat(Interpreter& in, Args a) { return joinValues(in, a, "", false); }

Value fnTextJoin(Interpreter& in, Args a) {
  std::string delimiter;
  bool skip = false;
  if (auto e = valueText(in, *a[0], delimiter)) return err(*e);
  if (auto e = boolArg(in, *a[1], skip)) return err(*e);
  // The first two arguments are the delimiter and the skip-empty flag; every argument after them
  // is joined.
  return joinValues(in, a.subspan(2), delimiter, skip);
}

Value fnValue(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  // Numbers pass through, empty becomes 0, text must parse as a number, and booleans are #VALUE.
  // Errors propagate unchanged.
  switch (v.type()) {
    case Value::Type::Error:
      return v;
    case Value::Type::Number:
      return v;
    case Value::Type::Empty:
      return Value::number(0);
    case Value::Type::Text:
      if (auto n = parseNumberText(v.asText())) return num(n->value);
      return err(ErrorCode::Value);
    case Value::Type::Boolean:
      return err(ErrorCode::Value);
  }
  return err(ErrorCode::Value);
}

Value fnNumberValue(Interpreter& in, Args a) {
  std::string t, dec = ".", group = ",";
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  if (given(a, 1))
    if (auto e = valueText(in, *a[1], dec)) return err(*e);
  if (given(a, 2))
    if (auto e = valueText(in, *a[2], group)) return err(*e);
  // An empty decimal separator is rejected because dec[0] is read below.
  if (dec.empty()) return err(ErrorCode::Value);
  std::string plain;
  double percent = 1;
  bool seenDecimal = false;
  // Walks the text byte by byte. Spaces and tabs are dropped, and only the first character of dec
  // counts as the decimal point. Group characters are dropped only before that point, and each %
  // divides by 100. Example: "1.234,5%" with dec "," and group "." gives plain "1234.5" and
  // percent 0.01, so the result is 12.345.
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ' ' || c == '\t') continue;
    // The decimal test comes before the group test, so when a character is in both, its first
    // appearance is the decimal point.
    if (!seenDecimal && c == dec[0]) {
      plain += '.';
      seenDecimal = true;
    } else if (!group.empty() && group.find(c) != std::string::npos && !seenDecimal) {
      continue;
    } else if (c == '%') {
      percent /= 100;
    } else {
      plain += c;
    }
  }
  // If nothing is left after blanks and separators are removed, the result is 0.
  if (plain.empty()) return Value::number(0);
  auto n = parseNumberText(plain);
  if (!n) return err(ErrorCode::Value);
  return num(n->value * percent);
}

Value fnText(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  Value f = in.eval(*a[1]);
  // Both arguments are evaluated before errors are checked. An error in the value wins over an
  // error in the format.
  if (v.isError()) return v;
  if (f.isError()) return f;
  if (v.isEmpty()) v = Value::number(0);
  // Text that parses as a number is formatted as that number; any other text goes to formatValue
  // as text.
  if (v.isText())
    if (auto n = parseNumberText(v.asText())) v = Value::number(n->value);
  std::string buf;
  return Value::text(formatValue(v, toText(f, buf)));
}

Value fnTrim(Interpreter& in, Args a) {
  std::string t, out;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  // Only ASCII spaces are trimmed. A space at the start or after another space is skipped, and one
  // trailing space is popped below. Example: "  a   b " becomes "a b", and tabs are kept.
  for (char c : t) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return Value::text(out);
}

Value fnClean(Interpreter& in, Args a) {
  std::string t, out;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 32) out += c;
  return Value::text(out);
}

// mode 1 is upper case, 0 is lower case and 2 is proper case. Only ASCII letters change, by
// clearing or setting bit 0x20.
Value changeCase(Interpreter& in, Args a, int mode) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  bool start = true;
  for (char& c : t) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool up = mode == 1 || (mode == 2 && start);
    if (letter) c = up ? static_cast<char>(c & ~0x20) : static_cast<char>(c | 0x20);
    // A word starts after any byte that is neither an ASCII letter nor 0x80 or above. So
    // PROPER("ab-cd 2x") gives "Ab-Cd 2X", while a letter right after a multi-byte character stays
    // lower case.
    start = !letter && !(static_cast<unsigned char>(c) >= 0x80);
  }
  return Value::text(t);
}
Value fnUpper(Interpreter& in, Args a) { return changeCase(in, a, 1); }
Value fnLower(Interpreter& in, Args a) { return changeCase(in, a, 0); }
Value fnProper(Interpreter& in, Args a) { return changeCase(in, a, 2); }

Value fnExact(Interpreter& in, Args a) {
  std::string x, y;
  if (auto e = valueText(in, *a[0], x)) return err(*e);
  if (auto e = valueText(in, *a[1], y)) return err(*e);
  // Compares bytes, so case matters.
  return Value::boolean(x == y);
}

Value fnRept(Interpreter& in, Args a) {
  std::string t;
  double n = 0;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  if (auto e = integerArg(in, *a[1], n)) return err(*e);
  // The size is checked before anything is built: the characters times n must not pass the limit.
  if (n < 0 || static_cast<double>(codePoints(t)) * n > kMaxTextChars) return err(ErrorCode::Value);
  // Empty text passes the check above for any n, so returning here keeps the loop from running n
  // times for nothing.
  if (t.empty()) return Value::text("");
  std::string out;
  for (int i = 0; i < static_cast<int>(n); ++i) out += t;
  return Value::text(out);
}

Value fnSubstitute(Interpreter& in, Args a) {
  std::string t, from, to;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  if (auto e = valueText(in, *a[1], from)) return err(*e);
  if (auto e = valueText(in, *a[2], to)) return err(*e);
  double which = 0;
  if (given(a, 3)) {
    if (auto e = integerArg(in, *a[3], which)) return err(*e);
    // Instance numbers count from 1. When the instance is left out, which stays 0 and every
    // occurrence is replaced.
    if (which < 1) return err(ErrorCode::Value);
  }
  // An empty search text would match at p forever without advancing, so the text comes back
  // unchanged.
  if (from.empty()) return Value::text(t);
  std::string out;
  std::size_t p = 0;
  int seen = 0;
  // Matches never overlap, because the search resumes after each match. SUBSTITUTE("aaa","aa","b")
  // gives "ba". Matches that were not chosen are copied back as `from`.
  for (std::size_t at; (at = t.find(from, p)) != std::string::npos; p = at + from.size()) {
    ++seen;
    out.append(t, p, at - p);
    out += (which == 0 || seen == which) ? to : from;
    // Checked as it grows: every one of 32,767 letters replaced by 32,767 would be a gigabyte.
    if (out.size() > 4 * kMaxTextChars) return err(ErrorCode::Value);
  }
  out.append(t, p);
  // The exact check runs once the tail has been appended.
  if (out.size() > kMaxTextChars && codePoints(out) > kMaxTextChars) return err(ErrorCode::Value);
  return Value::text(out);
}

Value fnReplace(Interpreter& in, Args a) {
  std::string t, with;
  double start = 0, n = 0;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  if (auto e = integerArg(in, *a[1], start)) return err(*e);
  if (auto e = integerArg(in, *a[2], n)) return err(*e);
  if (auto e = valueText(in, *a[3], with)) return err(*e);
  // start is 1-based. The span to replace begins start-1 characters in and covers the next n
  // characters, with both counts capped at 1e9 before the cast. Example: REPLACE("abcdef", 2, 3,
  // "X") gives "aXef".
  if (start < 1 || n < 0) return err(ErrorCode::Value);
  const std::size_t from = byteOffset(t, static_cast<std::size_t>(std::min(start - 1, 1e9)));
  const std::size_t to =
      from + byteOffset(std::string_view(t).substr(from), static_cast<std::size_t>(std::min(n, 1e9)));
  std::string out = t.substr(0, from) + with + t.substr(to);
  if (out.size() > kMaxTextChars && codePoints(out) > kMaxTextChars) return err(ErrorCode::Value);
  return Value::text(out);
}

// FIND (exact) and SEARCH (any case, wildcards): the 1-based character position.
Value findText(Interpreter& in, Args a, bool search) {
  std::string what, t;
  double start = 1;
  if (auto e = valueText(in, *a[0], what)) return err(*e);
  if (auto e = valueText(in, *a[1], t)) return err(*e);
  if (given(a, 2))
    if (auto e = integerArg(in, *a[2], start)) return err(*e);
  const double chars = static_cast<double>(codePoints(t));
  // start runs from 1 to the character count. When `what` is empty, one past the end is also
  // allowed, so FIND("", "abc", 4) gives 4.
  if (start < 1 || start > chars + (what.empty() ? 1 : 0)) return err(ErrorCode::Value);
  std::size_t k = static_cast<std::size_t>(start) - 1;
  // The trailing * means the pattern only has to match a prefix of the rest, the wildcard
  // counterpart of starts_with.
  const std::string pattern = what + "*";
  // k counts characters while `at` tracks bytes. Each step moves past one character by skipping
  // its continuation bytes, and the empty rest at the very end is tried once before the loop
  // breaks.
  for (std::size_t at = byteOffset(t, k);; ++k) {
    const std::string_view rest = std::string_view(t).substr(at);
    if (search ? wildcardMatch(pattern, rest) : rest.starts_with(what))
      return num(static_cast<double>(k + 1));
    if (at >= t.size()) break;
    ++at;
    while (at < t.size() && isContinuation(t[at])) ++at;
  }
  return err(ErrorCode::Value);
}
Value fnFind(Interpreter& in, Args a) { return findText(in, a, false); }
Value fnSearch(Interpreter& in, Args a) { return findText(in, a, true); }

// FIXED, DOLLAR, RMB: rounded, grouped in thousands.
Value numberAsText(Interpreter& in, Args a, std::string_view currency, bool allowNoCommas) {
  double x = 0, decimals = 2;
  bool noCommas = false;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (given(a, 1))
    if (auto e = integerArg(in, *a[1], decimals)) return err(*e);
  if (allowNoCommas && given(a, 2))
    if (auto e = boolArg(in, *a[2], noCommas)) return err(*e);
  // More than 127 decimals is #VALUE, and fewer than -127 is clamped to -127. A negative count
  // rounds to the left of the point and adds no decimal places.
  if (decimals > 127) return err(ErrorCode::Value);
  const int d = static_cast<int>(std::max(decimals, -127.0));
  const double r = roundDecimal(x, d);
  // The format code follows the rounding, and the absolute value is formatted so the sign can go
  // before any currency symbol. Example: FIXED(-1234.567, 1) rounds to -1234.6 with code "#,##0.0"
  // and gives "-1,234.6".
  std::string code = noCommas ? "0" : "#,##0";
  if (d > 0) code += "." + std::string(static_cast<std::size_t>(d), '0');
  std::string body = formatValue(Value::number(std::fabs(r)), code);
  if (currency.empty()) return Value::text((r < 0 ? "-" : "") + body);
  return Value::text((r < 0 ? "-" : "") + std::string(currency) + body);
}
// Only FIXED reads the third, no-commas argument. DOLLAR and RMB put their symbol after the sign.
Value fnFixed(Interpreter& in, Args a) { return numberAsText(in, a, "", true); }
Value fnDollar(Interpreter& in, Args a) { return numberAsText(in, a, "$", false); }
Value fnRmb(Interpreter& in, Args a) { return numberAsText(in, a, "¥", false); }

Value fnChar(Interpreter& in, Args a) {
  double n = 0;
  if (auto e = integerArg(in, *a[0], n)) return err(*e);
  // n is taken as a code point, so values 128–255 encode as two UTF-8 bytes.
  if (n < 1 || n > 255) return err(ErrorCode::Value);
  std::string out;
  encode(static_cast<char32_t>(n), out);  // the Latin-1 upper half
  return Value::text(out);
}

Value fnUnichar(Interpreter& in, Args a) {
  double n = 0;
  if (auto e = integerArg(in, *a[0], n)) return err(*e);
  // Rejects the surrogate range 0xD800–0xDFFF, which UTF-8 cannot encode, and anything past
  // 0x10FFFF.
  if (n < 1 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return err(ErrorCode::Value);
  std::string out;
  encode(static_cast<char32_t>(n), out);
  return Value::text(out);
}

Value codeOf(Interpreter& in, Args a, bool unicode) {
  std::string t;
  if (auto e = valueText(in, *a[0], t)) return err(*e);
  // Only the first character is read, and empty text is #VALUE.
  if (t.empty()) return err(ErrorCode::Value);
  std::size_t i = 0;
  const char32_t cp = decodeAt(t, i);
  // CODE rejects code points above 255, the top of the range CHAR produces.
  if (!unicode && cp > 255) return err(ErrorCode::Value);
  return num(static_cast<double>(cp));
}
Value fnCode(Interpreter& in, Args a) { return codeOf(in, a, false); }
Value fnUnicode(Interpreter& in, Args a) { return codeOf(in, a, true); }

// Shorthand for the rows below.
constexpr ArgShape V = ArgShape::Values;

// Each row gives the name, the minimum and maximum argument counts and the implementation. CONCAT
// and TEXTJOIN take ArgShape::Ranges, so callArray calls them once with whole arrays instead of
// once per element.
const std::array kTable = {
    FunctionInfo{"CHAR", 1, 1, fnChar},
    FunctionInfo{"CLEAN", 1, 1, fnClean},
    FunctionInfo{"CODE", 1, 1, fnCode},
    FunctionInfo{"CONCAT", 1, kVariadic, fnConcat, ArgShape::Ranges, true},
    FunctionInfo{"CONCATENATE", 1, kVariadic, fnConcatenate},
    FunctionInfo{"DOLLAR", 1, 2, fnDollar},
    FunctionInfo{"EXACT", 2, 2, fnExact},
    FunctionInfo{"FIND", 2, 3, fnFind},
    FunctionInfo{"FIXED", 1, 3, fnFixed},
    FunctionInfo{"LEFT", 1, 2, fnLeft},
    FunctionInfo{"LEFTB", 1, 2, fnLeftB},
    FunctionInfo{"LEN", 1, 1, fnLen},
    FunctionInfo{"LENB", 1, 1, fnLenB},
    FunctionInfo{"LOWER", 1, 1, fnLower},
    FunctionInfo{"MID", 3, 3, fnMid},
    FunctionInfo{"MIDB", 3, 3, fnMidB},
    FunctionInfo{"NUMBERVALUE", 1, 3, fnNumberValue, V, true},
    FunctionInfo{"PROPER", 1, 1, fnProper},
    FunctionInfo{"REPLACE", 4, 4, fnReplace},
    FunctionInfo{"REPT", 2, 2, fnRept},
    FunctionInfo{"RIGHT", 1, 2, fnRight},
    FunctionInfo{"RMB", 1, 2, fnRmb},
    FunctionInfo{"SEARCH", 2, 3, fnSearch},
    FunctionInfo{"SUBSTITUTE", 3, 4, fnSubstitute},
    FunctionInfo{"TEXT", 2, 2, fnText},
    FunctionInfo{"TEXTJOIN", 3, kVariadic, fnTextJoin, ArgShape::Ranges, true},
    FunctionInfo{"TRIM", 1, 1, fnTrim},
    FunctionInfo{"UNICHAR", 1, 1, fnUnichar, V, true},
    FunctionInfo{"UNICODE", 1, 1, fnUnicode, V, true},
    FunctionInfo{"UPPER", 1, 1, fnUpper},
    FunctionInfo{"VALUE", 1, 1, fnValue},
};

}  // namespace

// Returns a view of the static table, so it stays valid for the whole program.
std::span<const FunctionInfo> textFunctions() { return kTable; }

}  // namespace engine::formula
