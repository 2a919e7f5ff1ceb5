#include "engine/base/value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
constexpr std::array<std::string_view, 7> kErrorTexts = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                         "#NAME?", "#NUM!",   "#N/A"};
}

std::string_view errorText(ErrorCode code) { return kErrorTexts[static_cast<int>(code)]; }

std::optional<ErrorCode> parseErrorText(std::string_view text) {
  for (std::size_t i = 0; i < kErrorTexts.size(); ++i) {
    if (text.size() != kErrorTexts[i].size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < text.size() && same; ++k) {
      char a = text[k];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
      same = a == kErrorTexts[i][k];
    }
    if (same) return static_cast<ErrorCode>(i);
  }
  return std::nullopt;
}

Value Value::text(std::string_view s) {
  Value v;
  v.v_ = std::make_shared<const std::string>(s);
  return v;
}

bool operator==(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Empty:
      return true;
    case Value::Type::Number:
      return a.asNumber() == b.asNumber();
    case Value::Type::Text:
      return a.asText() == b.asText();
    case Value::Type::Boolean:
      return a.asBoolean() == b.asBoolean();
    case Value::Type::Error:
      return a.asError() == b.asError();
  }
  return false;
}

namespace {

// The shortest text that reads back as `d`, when it has `intDigits` digits before the point
// and at most `decimals` after it. A double carries more than 15 significant digits, so such
// a text is the one rounding `d` to `decimals` places gives, without the trailing zeros; it
// costs a fraction of a printf, which a save of many formulas with constants feels.
std::optional<std::string> shortestWithin(double d, int intDigits, int decimals) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (ec != std::errc()) return std::nullopt;
  const std::string_view s(buf, static_cast<std::size_t>(end - buf));
  const std::size_t digitsFrom = s.front() == '-' ? 1 : 0;
  const std::size_t point = s.find('.');
  const std::size_t whole = (point == std::string_view::npos ? s.size() : point) - digitsFrom;
  const bool belowOne = whole == 1 && s[digitsFrom] == '0';
  if ((belowOne ? 0 : static_cast<int>(whole)) != intDigits) return std::nullopt;
  const std::size_t fraction = point == std::string_view::npos ? 0 : s.size() - point - 1;
  if (static_cast<int>(fraction) > decimals) return std::nullopt;
  if (belowOne) {  // the zeros after the point are not significant
    const std::size_t firstDigit = s.find_first_not_of('0', point + 1);
    if (firstDigit == std::string_view::npos || static_cast<int>(firstDigit - point - 1) != decimals - 15)
      return std::nullopt;
  }
  return std::string(s);
}

}  // namespace

std::string formatGeneralNumber(double d) {
  if (std::isnan(d)) return "#NUM!";
  if (d == 0) return "0";
  char buf[64];
  const double mag = std::fabs(d);
  if (mag >= 1e15 || mag < 1e-9) {
    std::snprintf(buf, sizeof buf, "%.14E", d);
    // Trim the mantissa's trailing zeros: 1.50000000000000E+20 -> 1.5E+20
    std::string s(buf);
    const auto e = s.find('E');
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e);
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    // Exponent as the host writes it: E+20, E-10
    const char sign = exp[1];
    std::string digits = exp.substr(2);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    return mant + "E" + sign + digits;
  }
  // 15 significant digits, then drop trailing zeros.
  const int intDigits = mag >= 1 ? static_cast<int>(std::floor(std::log10(mag))) + 1 : 0;
  int decimals = 15 - intDigits;
  if (decimals < 0) decimals = 0;
  if (intDigits <= 0) {
    // 0.000123...: leading zeros after the point do not count as significant.
    const int leadingZeros = -static_cast<int>(std::floor(std::log10(mag))) - 1;
    decimals = 15 + leadingZeros;
  }
  if (decimals > 30) decimals = 30;
  if (auto shortest = shortestWithin(d, intDigits > 0 ? intDigits : 0, decimals)) return *shortest;
  std::string s(buf, std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals).ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string Value::toDisplayText() const {
  switch (type()) {
    case Type::Empty:
      return {};
    case Type::Number:
      return formatGeneralNumber(asNumber());
    case Type::Text:
      return asText();
    case Type::Boolean:
      return asBoolean() ? "TRUE" : "FALSE";
    case Type::Error:
      return std::string(errorText(asError()));
  }
  return {};
}

}  // namespace engine
