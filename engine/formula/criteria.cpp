#include "engine/formula/criteria.h"

#include "engine/base/text.h"
#include "engine/formula/coercion.h"
#include "engine/formula/collation.h"

namespace engine::formula {
namespace {

std::size_t codePointLength(std::string_view s, std::size_t p) {
  const auto c = static_cast<unsigned char>(s[p]);
  const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - p);
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      if (pattern[p] == '?') {
        ++p;
        t += codePointLength(text, t);
        continue;
      }
      std::size_t q = p;
      if (pattern[q] == '~' && q + 1 < pattern.size()) ++q;
      if (asciiLower(pattern[q]) == asciiLower(text[t])) {
        p = q + 1;
        ++t;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // Let the last star swallow one more character and try again.
    starT += codePointLength(text, starT);
    t = starT;
    p = starP;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Criterion::Criterion(const Value& criterion) {
  switch (criterion.type()) {
    case Value::Type::Number:
      kind_ = Kind::Number;
      number_ = criterion.asNumber();
      break;
    case Value::Type::Boolean:
      kind_ = Kind::Boolean;
      boolean_ = criterion.asBoolean();
      break;
    case Value::Type::Error:
      kind_ = Kind::Error;
      error_ = criterion.asError();
      break;
    // An empty criterion cell stands for 0: it matches the number 0, not empty cells.
    case Value::Type::Empty:
      kind_ = Kind::Number;
      break;
    case Value::Type::Text: {
      std::string_view s = criterion.asText();
      bool hasOp = true;
      if (s.starts_with("<=")) op_ = Op::Le, s.remove_prefix(2);
      else if (s.starts_with(">=")) op_ = Op::Ge, s.remove_prefix(2);
      else if (s.starts_with("<>")) op_ = Op::Ne, s.remove_prefix(2);
      else if (s.starts_with("<")) op_ = Op::Lt, s.remove_prefix(1);
      else if (s.starts_with(">")) op_ = Op::Gt, s.remove_prefix(1);
      else if (s.starts_with("=")) op_ = Op::Eq, s.remove_prefix(1);
      else hasOp = false;
      if (s.empty() && hasOp) {
        // "=" matches empty cells only, "<>" every cell that is not empty.
        kind_ = op_ == Op::Ne ? Kind::NonEmpty : Kind::Empty;
        op_ = Op::Eq;
      } else if (auto n = parseNumberText(s)) {
        kind_ = Kind::Number;
        number_ = n->value;
        text_.assign(s);
      } else if (compareTextNoCase(s, "TRUE") == 0 || compareTextNoCase(s, "FALSE") == 0) {
        kind_ = Kind::Boolean;
        boolean_ = compareTextNoCase(s, "TRUE") == 0;
      } else if (auto e = parseErrorText(s)) {
        kind_ = Kind::Error;
        error_ = *e;
      } else {
        kind_ = Kind::Text;
        text_.assign(s);
        wildcard_ = text_.find_first_of("*?~") != std::string::npos;
      }
      break;
    }
  }
  matchesEmpty_ = matches(Value());
}

bool Criterion::equals(const Value& cell) const {
  switch (kind_) {
    // A number matches the same number, and text spelled as a text criterion spells it.
    case Kind::Number:
      return cell.isNumber() ? cell.asNumber() == number_
                             : cell.isText() && !text_.empty() && textEqualNoCase(text_, cell.asText());
    case Kind::Boolean:
      return cell.isBoolean() && cell.asBoolean() == boolean_;
    case Kind::Error:
      return cell.isError() && cell.asError() == error_;
    case Kind::Empty:
      return cell.isEmpty();
    case Kind::NonEmpty:
      return !cell.isEmpty();
    case Kind::Text:
      if (cell.isEmpty()) return text_.empty();
      if (!cell.isText()) return false;
      return wildcard_ ? wildcardMatch(text_, cell.asText()) : textEqualNoCase(text_, cell.asText());
  }
  return false;
}

bool Criterion::matches(const Value& cell) const {
  if (op_ == Op::Eq) return equals(cell);
  if (op_ == Op::Ne) return !equals(cell);
  // Ordering criteria compare like with like: numbers with numbers, text with text.
  int c = 0;
  if (kind_ == Kind::Number && cell.isNumber()) {
    c = cell.asNumber() < number_ ? -1 : (cell.asNumber() > number_ ? 1 : 0);
  } else if (kind_ == Kind::Text && cell.isText()) {
    c = compareTextNoCase(cell.asText(), text_);
  } else if (kind_ == Kind::Boolean && cell.isBoolean()) {
    c = cell.asBoolean() == boolean_ ? 0 : (cell.asBoolean() ? 1 : -1);
  } else {
    return false;
  }
  switch (op_) {
    case Op::Lt:
      return c < 0;
    case Op::Le:
      return c <= 0;
    case Op::Gt:
      return c > 0;
    case Op::Ge:
      return c >= 0;
    default:
      return false;
  }
}

}  // namespace engine::formula
