#include "engine/base/number_text.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/base/dates.h"
#include "engine/base/text.h"

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits digits at p.
bool readInt(std::string_view s, std::size_t& p, int maxDigits, int& out) {
  const std::size_t start = p;
  out = 0;
  while (p < s.size() && isDigit(s[p]) && static_cast<int>(p - start) < maxDigits)
    out = out * 10 + (s[p++] - '0');
  return p > start && !(p < s.size() && isDigit(s[p]));
}

bool startsWith(std::string_view s, std::size_t p, std::string_view what) {
  return s.substr(p, what.size()) == what;
}

// "-1,234.5E3": sign, digits with optional groups of three, fraction, exponent.
std::optional<double> plainNumber(std::string_view s) {
  std::string buf;
  std::size_t p = 0;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
    if (s[p] == '-') buf += '-';
    ++p;
  }
  std::size_t intDigits = 0, group = 0;
  bool grouped = false;
  while (p < s.size() && (isDigit(s[p]) || s[p] == ',')) {
    if (s[p] == ',') {
      // A separator needs 1..3 digits before the first one and exactly three between.
      if (intDigits == 0 || (grouped ? group != 3 : group > 3)) return std::nullopt;
      grouped = true;
      group = 0;
    } else {
      buf += s[p];
      ++intDigits;
      ++group;
    }
    ++p;
  }
  if (grouped && group != 3) return std::nullopt;
  std::size_t fracDigits = 0;
  if (p < s.size() && s[p] == '.') {
    buf += '.';
    ++p;
    while (p < s.size() && isDigit(s[p])) {
      buf += s[p++];
      ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (intDigits == 0) buf.insert(buf[0] == '-' ? 1 : 0, "0");
  if (fracDigits == 0 && !buf.empty() && buf.back() == '.') buf += '0';
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    buf += 'e';
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) buf += s[p++];
    const std::size_t start = p;
    while (p < s.size() && isDigit(s[p])) buf += s[p++];
    if (p == start) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (ec != std::errc() || end != buf.data() + buf.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "12:30", "8:05:10", "8:05:10.5", with an optional " AM"/" PM".
std::optional<double> timeOfDay(std::string_view s) {
  std::size_t p = 0;
  int h = 0, m = 0, sec = 0;
  if (!readInt(s, p, 2, h) || p >= s.size() || s[p] != ':') return std::nullopt;
  ++p;
  if (!readInt(s, p, 2, m) || m > 59) return std::nullopt;
  double fraction = 0;
  if (p < s.size() && s[p] == ':') {
    ++p;
    if (!readInt(s, p, 2, sec) || sec > 59) return std::nullopt;
    if (p < s.size() && s[p] == '.') {
      const std::size_t start = p;
      ++p;
      while (p < s.size() && isDigit(s[p])) ++p;
      double f = 0;
      std::string digits = "0" + std::string(s.substr(start, p - start));
      std::from_chars(digits.data(), digits.data() + digits.size(), f);
      fraction = f;
    }
  }
  std::string_view rest = trimBlanks(s.substr(p));
  if (!rest.empty()) {
    const bool am = rest.size() == 2 && asciiLower(rest[0]) == 'a' && asciiLower(rest[1]) == 'm';
    const bool pm = rest.size() == 2 && asciiLower(rest[0]) == 'p' && asciiLower(rest[1]) == 'm';
    if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
    if (am && h == 12) h = 0;
    if (pm && h != 12) h += 12;
  }
  if (h > 23) return std::nullopt;
  return (h * 3600 + m * 60 + sec + fraction) / 86400.0;
}

// "2020-1-5", "2020/1/5", "2020年1月5日"; `rest` gets what follows the date.
std::optional<double> calendarDate(std::string_view s, std::string_view& rest) {
  std::size_t p = 0;
  int y = 0, m = 0, d = 0;
  if (!readInt(s, p, 4, y) || p < 4) return std::nullopt;
  if (p < s.size() && (s[p] == '-' || s[p] == '/')) {
    const char sep = s[p++];
    if (!readInt(s, p, 2, m) || p >= s.size() || s[p] != sep) return std::nullopt;
    ++p;
    if (!readInt(s, p, 2, d)) return std::nullopt;
  } else if (startsWith(s, p, "年")) {
    p += std::string_view("年").size();
    if (!readInt(s, p, 2, m) || !startsWith(s, p, "月")) return std::nullopt;
    p += std::string_view("月").size();
    if (!readInt(s, p, 2, d) || !startsWith(s, p, "日")) return std::nullopt;
    p += std::string_view("日").size();
  } else {
    return std::nullopt;
  }
  if (!isValidDate(y, m, d)) return std::nullopt;
  auto serial = dateSerial(y, m, d);
  if (!serial) return std::nullopt;
  rest = s.substr(p);
  return serial;
}

// Full-width digits, signs and separators ("１２", "2014／6／30", "１，２３４．５") and the
// ideographic space, as an input method types them, in their ASCII forms; other text as is.
// Returns false when there was nothing to change.
bool halfWidth(std::string_view s, std::string& out) {
  bool changed = false;
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0xEF && i + 2 < s.size()) {
      // U+FF01..U+FF5E: EF BC 81..EF BD 9E, the ASCII range 0x21..0x7E moved up.
      const unsigned cp = 0xF000u | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      if (cp >= 0xFF01 && cp <= 0xFF5E) {
        out += static_cast<char>(cp - 0xFF01 + 0x21);
        i += 3;
        changed = true;
        continue;
      }
    }
    if (c == 0xE3 && s.substr(i, 3) == "\u3000") {
      out += ' ';
      i += 3;
      changed = true;
      continue;
    }
    out += s[i++];
  }
  return changed;
}

// "6/30", "6-30": a month and day of the current year, as a desktop spreadsheet reads them.
std::optional<double> monthDay(std::string_view s) {
  std::size_t p = 0;
  int m = 0, d = 0;
  if (!readInt(s, p, 2, m) || p >= s.size() || (s[p] != '/' && s[p] != '-')) return std::nullopt;
  ++p;
  if (!readInt(s, p, 2, d) || p != s.size()) return std::nullopt;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int year = local.tm_year + 1900;
  if (!isValidDate(year, m, d)) return std::nullopt;
  return dateSerial(year, m, d);
}

}  // namespace

std::optional<NumberText> parseNumberText(std::string_view text) {
  std::string_view s = trimBlanks(text);
  if (s.empty()) return std::nullopt;
  std::string ascii;
  if (static_cast<unsigned char>(s.front()) >= 0x80 || static_cast<unsigned char>(s.back()) >= 0x80 ||
      s.find("\xEF\xBC") != std::string_view::npos || s.find("\xEF\xBD") != std::string_view::npos) {
    if (halfWidth(s, ascii)) return parseNumberText(ascii);
  }
  // Accounting negatives: "(5)" and a trailing minus "5-".
  if (s.size() > 2 && s.front() == '(' && s.back() == ')') {
    auto inner = plainNumber(trimBlanks(s.substr(1, s.size() - 2)));
    if (!inner || *inner < 0 || s[1] == '-' || s[1] == '+') return std::nullopt;
    return NumberText{-*inner, NumberTextKind::Plain};
  }
  if (s.size() > 1 && s.back() == '-' && isDigit(s[s.size() - 2])) {
    auto inner = plainNumber(s.substr(0, s.size() - 1));
    if (!inner || s.front() == '-' || s.front() == '+') return std::nullopt;
    return NumberText{-*inner, NumberTextKind::Plain};
  }
  if (s.back() == '%') {
    auto v = plainNumber(trimBlanks(s.substr(0, s.size() - 1)));
    if (!v) return std::nullopt;
    return NumberText{*v / 100, NumberTextKind::Percent};
  }
  if (auto v = plainNumber(s)) return NumberText{*v, NumberTextKind::Plain};
  std::string_view rest;
  if (auto d = calendarDate(s, rest)) {
    if (rest.empty()) return NumberText{*d, NumberTextKind::Date};
    if (rest.front() != ' ') return std::nullopt;
    if (auto t = timeOfDay(trimBlanks(rest))) return NumberText{*d + *t, NumberTextKind::DateTime};
    return std::nullopt;
  }
  if (auto t = timeOfDay(s)) return NumberText{*t, NumberTextKind::Time};
  if (auto md = monthDay(s)) return NumberText{*md, NumberTextKind::Date};
  return std::nullopt;
}

}  // namespace engine
