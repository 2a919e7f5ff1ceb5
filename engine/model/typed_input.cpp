#include "engine/model/typed_input.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/dates.h"

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A plain number: sign, digits with optional thousands separators in groups of three,
// optional fraction, optional exponent.
std::optional<double> plainNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string digits;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') digits += s[i++];
  const std::size_t intStart = i;
  bool sawComma = false;
  std::size_t groupLen = 0;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ',')) {
    if (s[i] == ',') {
      if (i == intStart || (sawComma && groupLen != 3)) return std::nullopt;
      sawComma = true;
      groupLen = 0;
    } else {
      digits += s[i];
      ++groupLen;
    }
    ++i;
  }
  if (sawComma && groupLen != 3) return std::nullopt;
  bool anyDigit = i > intStart;
  if (i < s.size() && s[i] == '.') {
    digits += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits += s[i++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    digits += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits += s[i++];
    const std::size_t expStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) digits += s[i++];
    if (i == expStart) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return d;
}

bool readInt(std::string_view s, std::size_t& i, int maxDigits, int& out) {
  const std::size_t start = i;
  out = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) &&
         static_cast<int>(i - start) < maxDigits)
    out = out * 10 + (s[i++] - '0');
  return i > start;
}

// "2020-1-5", "2020/1/5", "2020年1月5日".
std::optional<double> dateText(std::string_view s) {
  std::size_t i = 0;
  int y = 0, m = 0, d = 0;
  if (!readInt(s, i, 4, y) || i != 4) return std::nullopt;
  auto sep = [&](std::string_view want) {
    if (s.substr(i, want.size()) != want) return false;
    i += want.size();
    return true;
  };
  std::string_view s1, s2, s3;
  if (sep("-")) { s1 = "-"; s2 = "-"; }
  else if (sep("/")) { s1 = "/"; s2 = "/"; }
  else if (sep("年")) { s1 = "年"; s2 = "月"; s3 = "日"; }
  else return std::nullopt;
  if (!readInt(s, i, 2, m) || !sep(s2) || !readInt(s, i, 2, d)) return std::nullopt;
  if (!s3.empty() && !sep(s3)) return std::nullopt;
  if (i != s.size() || !isValidDate(y, m, d)) return std::nullopt;
  return dateSerial(y, m, d);
}

}  // namespace

std::optional<double> numberFromTypedText(std::string_view text) {
  const std::string_view s = trim(text);
  if (auto n = plainNumber(s)) return n;
  if (!s.empty() && s.back() == '%') {
    if (auto n = plainNumber(trim(s.substr(0, s.size() - 1)))) return *n / 100;
  }
  return dateText(s);
}

TypedInput readTypedInput(std::string_view text) {
  TypedInput in;
  if (text.empty()) return in;
  if (text.front() == '\'') {
    in.value = Value::text(text.substr(1));
    return in;
  }
  if (text.size() > 1 && text.front() == '=') {
    in.isFormula = true;
    in.formulaText = std::string(text);
    return in;
  }
  const std::string_view s = trim(text);
  if (iequals(s, "TRUE") || iequals(s, "FALSE")) {
    in.value = Value::boolean(iequals(s, "TRUE"));
    return in;
  }
  if (auto e = parseErrorText(s)) {
    in.value = Value::error(*e);
    return in;
  }
  if (auto n = plainNumber(s)) {
    in.value = Value::number(*n);
    if (s.find(',') != std::string_view::npos)
      in.numberFormat = s.find('.') != std::string_view::npos ? "#,##0.00" : "#,##0";
    return in;
  }
  if (!s.empty() && s.back() == '%') {
    if (auto n = plainNumber(trim(s.substr(0, s.size() - 1)))) {
      in.value = Value::number(*n / 100);
      in.numberFormat = s.find('.') != std::string_view::npos ? "0.00%" : "0%";
      return in;
    }
  }
  if (auto d = dateText(s)) {
    in.value = Value::number(*d);
    in.numberFormat = s.find("年") != std::string_view::npos ? "yyyy\"年\"m\"月\"d\"日\"" : "yyyy/m/d";
    return in;
  }
  in.value = Value::text(text);
  return in;
}

}  // namespace engine
