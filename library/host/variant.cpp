#include "library/host/variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

std::string_view errorValueText(ErrorValue e) {
  switch (e) {
    case ErrorValue::Null:
      return "#NULL!";
    case ErrorValue::Div0:
      return "#DIV/0!";
    case ErrorValue::Value:
      return "#VALUE!";
    case ErrorValue::Ref:
      return "#REF!";
    case ErrorValue::Name:
      return "#NAME?";
    case ErrorValue::Num:
      return "#NUM!";
    case ErrorValue::NA:
      return "#N/A";
  }
  return "#VALUE!";
}

Variant Variant::date(double serial) {
  Variant v;
  v.v_ = DateSerial{serial};
  return v;
}

Variant::Type Variant::type() const {
  switch (v_.index()) {
    case 0:
      return Type::Empty;
    case 1:
      return Type::Number;
    case 2:
      return Type::Date;
    case 3:
      return Type::Text;
    case 4:
      return Type::Boolean;
    default:
      return Type::Error;
  }
}

double Variant::asNumber() const {
  if (const auto* d = std::get_if<DateSerial>(&v_)) return d->serial;
  return std::get<double>(v_);
}

std::string numberText(double d) {
  if (d == 0) return "0";  // also for -0
  if (!std::isfinite(d)) return std::string(errorValueText(ErrorValue::Num));
  char buf[40];
  std::string s(buf, std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15).ptr);
  // The automation form writes the exponent marker in capitals: 1E+20, 1E-05.
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

namespace {

// Calendar date of a count of days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string dateText(double serial) {
  if (!(serial >= 0) || serial >= 2958466) return numberText(serial);  // outside 1900..9999
  long long days = static_cast<long long>(std::floor(serial));
  long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
  if (seconds >= 86400) {
    ++days;
    seconds = 0;
  }
  int y = 1900, m = 1, d = 0;
  if (days == 60) {
    m = 2;  // the 29 February 1900 that the 1900 date system counts
    d = 29;
  } else if (days < 60) {
    d = static_cast<int>(days);  // 1900/1/0 .. 1900/2/28
    if (d > 31) {
      m = 2;
      d -= 31;
    }
  } else {
    civilFromDays(days - 25569, y, m, d);  // serial 25569 is 1970-01-01
  }
  std::string time;
  if (seconds > 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    time = buf;
    if (days == 0) return time;
  }
  std::string text = std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
  return time.empty() ? text : text + " " + time;
}

std::string Variant::toText() const {
  switch (type()) {
    case Type::Empty:
      return {};
    case Type::Number:
      return numberText(asNumber());
    case Type::Date:
      return dateText(asNumber());
    case Type::Text:
      return asText();
    case Type::Boolean:
      return asBoolean() ? "True" : "False";
    case Type::Error:
      return std::string(errorValueText(asError()));
  }
  return {};
}

namespace {

// A decimal number with optional sign, fraction and exponent, spaces around it allowed.
std::optional<double> parseDecimal(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.'))
    return std::nullopt;
  double d = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return negative ? -d : d;
}

bool isNumeric(Variant::Type t) { return t == Variant::Type::Number || t == Variant::Type::Date; }

}  // namespace

std::optional<double> Variant::toNumber() const {
  switch (type()) {
    case Type::Empty:
      return 0.0;
    case Type::Number:
    case Type::Date:
      return asNumber();
    case Type::Boolean:
      return asBoolean() ? -1.0 : 0.0;
    case Type::Text:
      return parseDecimal(asText());
    case Type::Error:
      return std::nullopt;
  }
  return std::nullopt;
}

bool operator==(const Variant& a, const Variant& b) {
  using T = Variant::Type;
  const T ta = a.type(), tb = b.type();
  if (ta == T::Error || tb == T::Error) return ta == tb && a.asError() == b.asError();
  if (ta == T::Text && tb == T::Text) return a.asText() == b.asText();
  if (ta == T::Text || tb == T::Text) {
    const Variant& text = ta == T::Text ? a : b;
    const Variant& other = ta == T::Text ? b : a;
    if (other.isEmpty()) return text.asText().empty();
    if (other.isBoolean()) return other.toText() == text.asText();
    const auto n = text.toNumber();
    return n && *n == other.asNumber();
  }
  if (isNumeric(ta) || isNumeric(tb) || ta == T::Boolean || tb == T::Boolean)
    return *a.toNumber() == *b.toNumber();
  return true;  // both empty
}

}  // namespace host
