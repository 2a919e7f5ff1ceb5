#include "engine/base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/dates.h"
#include "engine/base/text.h"

namespace engine {

double roundDecimal(double x, int digits, Rounding mode) {
  if (!std::isfinite(x) || x == 0) return x;
  // Beyond these every double either keeps all its digits or rounds to nothing.
  if (digits > 400) digits = 400;
  if (digits < -400) digits = -400;
  // The 15 significant digits a spreadsheet keeps: d.dddddddddddddde±X
  char buf[40];
  *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(x), std::chars_format::scientific, 14).ptr = '\0';
  const char* ePos = buf + 16;  // "d." + 14 digits
  const int exp10 = std::atoi(ePos + 1);
  char mant[16];
  mant[0] = buf[0];
  for (int i = 0; i < 14; ++i) mant[i + 1] = buf[i + 2];
  // Significant digits that stay: those down to 10^-digits.
  const int keep = exp10 + 1 + digits;
  if (keep >= 15) {
    // Nothing below the 15th digit to round: the 15-digit value itself.
    double r = 0;
    std::from_chars(buf, buf + std::strlen(buf), r);
    return x < 0 ? -r : r;
  }
  long long kept = 0;
  for (int i = 0; i < keep; ++i) kept = kept * 10 + (mant[i] - '0');
  bool increment = false;
  if (keep >= 0) {
    switch (mode) {
      case Rounding::HalfAwayFromZero:
        increment = mant[keep] >= '5';
        break;
      case Rounding::AwayFromZero:
        for (int i = keep; i < 15 && !increment; ++i) increment = mant[i] != '0';
        break;
      case Rounding::TowardZero:
        break;
    }
  } else {
    // Everything lies below the kept position: 0, or one unit of it when rounding up.
    increment = mode == Rounding::AwayFromZero;
  }
  if (increment) ++kept;
  if (kept == 0) return 0.0;  // never -0: spreadsheets have no negative zero
  // kept × 10^-digits, spelled as text so that the conversion rounds only once.
  // At most 1 + 15 digits, then "e" and 4 digits with their sign.
  char out[48];
  char* end = out;
  if (x < 0) *end++ = '-';
  end = std::to_chars(end, out + 24, kept).ptr;
  end[0] = 'e';
  end = std::to_chars(end + 1, out + sizeof out, -digits).ptr;
  const auto n = end - out;
  double r = 0;
  std::from_chars(out, out + n, r);
  return r;
}

namespace {

bool startsWithNoCase(std::string_view s, std::size_t p, std::string_view what) {
  if (s.size() - p < what.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i)
    if (asciiLower(s[p + i]) != asciiLower(what[i])) return false;
  return true;
}

std::size_t codePointLength(std::string_view s, std::size_t p) {
  const auto c = static_cast<unsigned char>(s[p]);
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - p);
}

// Splits at ';' outside quotes, brackets and escapes.
std::vector<std::string_view> splitSections(std::string_view code) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  bool quoted = false, bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      out.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(code.substr(start));
  return out;
}

enum class Tok {
  Literal,
  Digit,
  Point,
  Comma,
  Percent,
  Exponent,
  General,
  At,
  Year,
  Month,
  Minute,
  Day,
  Hour,
  Second,
  AmPm,
  AP,
  Weekday,  // aaa: "一", aaaa: "星期一"
};

struct Item {
  Tok kind;
  std::string text;      // Literal: the text; Digit: "0", "#" or "?"; Exponent: "+" or "-"
  int count = 0;         // date codes: run length
  bool elapsed = false;  // [h], [mm], [ss]: the whole duration, not the time of day
};

std::vector<Item> tokenize(std::string_view s) {
  std::vector<Item> items;
  auto literal = [&](std::string_view t) {
    if (!items.empty() && items.back().kind == Tok::Literal) items.back().text += t;
    else items.push_back({Tok::Literal, std::string(t)});
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    const char lc = asciiLower(c);
    if (c == '"') {
      const auto end = s.find('"', i + 1);
      const auto stop = end == std::string_view::npos ? s.size() : end;
      literal(s.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else if (c == '\\' && i + 1 < s.size()) {
      const auto n = codePointLength(s, i + 1);
      literal(s.substr(i + 1, n));
      i += 1 + n;
    } else if (c == '_' && i + 1 < s.size()) {
      literal(" ");
      i += 1 + codePointLength(s, i + 1);
    } else if (c == '*' && i + 1 < s.size()) {
      i += 1 + codePointLength(s, i + 1);
    } else if (c == '[') {
      const auto end = s.find(']', i);
      const std::string_view inside =
          s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1);
      // [h], [mm], [ss]: elapsed time; colours, conditions and locale tags ([$-804]) are ignored.
      const char lc0 = inside.empty() ? '\0' : asciiLower(inside[0]);
      if ((lc0 == 'h' || lc0 == 'm' || lc0 == 's') &&
          inside.find_first_not_of(inside[0]) == std::string_view::npos) {
        const Tok kind = lc0 == 'h' ? Tok::Hour : lc0 == 'm' ? Tok::Minute : Tok::Second;
        items.push_back({kind, {}, static_cast<int>(inside.size()), true});
      }
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (startsWithNoCase(s, i, "general")) {
      items.push_back({Tok::General, {}});
      i += 7;
    } else if (startsWithNoCase(s, i, "am/pm")) {
      items.push_back({Tok::AmPm, {}});
      i += 5;
    } else if (startsWithNoCase(s, i, "a/p")) {
      items.push_back({Tok::AP, {}});
      i += 3;
    } else if (c == '0' || c == '#' || c == '?') {
      items.push_back({Tok::Digit, std::string(1, c)});
      ++i;
    } else if (c == '.') {
      items.push_back({Tok::Point, {}});
      ++i;
    } else if (c == ',') {
      items.push_back({Tok::Comma, {}});
      ++i;
    } else if (c == '%') {
      items.push_back({Tok::Percent, {}});
      ++i;
    } else if (c == '@') {
      items.push_back({Tok::At, {}});
      ++i;
    } else if (lc == 'e' && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      items.push_back({Tok::Exponent, std::string(1, s[i + 1])});
      i += 2;
    } else if (lc == 'e') {
      // The era year, which in the Chinese calendar of formats is the year itself.
      std::size_t j = i;
      while (j < s.size() && asciiLower(s[j]) == 'e') ++j;
      items.push_back({Tok::Year, {}, 4});
      i = j;
    } else if (lc == 'a' && startsWithNoCase(s, i, "aaa")) {
      std::size_t j = i;
      while (j < s.size() && asciiLower(s[j]) == 'a') ++j;
      items.push_back({Tok::Weekday, {}, static_cast<int>(j - i)});
      i = j;
    } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
      std::size_t j = i;
      while (j < s.size() && asciiLower(s[j]) == lc) ++j;
      const Tok kind = lc == 'y'   ? Tok::Year
                       : lc == 'm' ? Tok::Month
                       : lc == 'd' ? Tok::Day
                       : lc == 'h' ? Tok::Hour
                                   : Tok::Second;
      items.push_back({kind, {}, static_cast<int>(j - i)});
      i = j;
    } else {
      const auto n = codePointLength(s, i);
      literal(s.substr(i, n));
      i += n;
    }
  }
  return items;
}

bool isDateTok(Tok t) {
  return t == Tok::Year || t == Tok::Month || t == Tok::Minute || t == Tok::Day || t == Tok::Hour ||
         t == Tok::Second || t == Tok::AmPm || t == Tok::AP || t == Tok::Weekday;
}

bool hasDateCodes(const std::vector<Item>& items) {
  for (const auto& it : items)
    if (isDateTok(it.kind) && it.kind != Tok::AmPm && it.kind != Tok::AP) return true;
  return false;
}

// An m next to hours or seconds means minutes.
void markMinutes(std::vector<Item>& items) {
  int prev = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!isDateTok(items[i].kind)) continue;
    if (items[i].kind == Tok::Month && items[i].count <= 2) {
      bool minute = prev >= 0 && items[prev].kind == Tok::Hour;
      for (std::size_t j = i + 1; j < items.size() && !minute; ++j) {
        if (!isDateTok(items[j].kind)) continue;
        minute = items[j].kind == Tok::Second;
        break;
      }
      if (minute) items[i].kind = Tok::Minute;
    }
    prev = static_cast<int>(i);
  }
}

std::string padded(long long v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

std::string renderDate(const std::vector<Item>& items, double serial) {
  if (serial < 0) return formatGeneralNumber(serial);
  double days = std::floor(serial);
  long long seconds = std::llround((serial - days) * 86400);
  if (seconds >= 86400) {
    days += 1;
    seconds -= 86400;
  }
  // Elapsed time counts from the largest elapsed unit down: [h]:mm is hours, then minutes.
  const long long total = static_cast<long long>(days) * 86400 + seconds;
  Tok largest = Tok::Literal;
  for (const auto& it : items)
    if (it.elapsed && (largest == Tok::Literal || it.kind == Tok::Hour ||
                       (it.kind == Tok::Minute && largest == Tok::Second)))
      largest = it.kind;
  static const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
  const auto ymd = dateFromSerial(days);
  if (!ymd && largest == Tok::Literal) return formatGeneralNumber(serial);
  const YearMonthDay d = ymd.value_or(YearMonthDay{9999, 12, 31});
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  bool twelveHour = false;
  for (const auto& it : items) twelveHour = twelveHour || it.kind == Tok::AmPm || it.kind == Tok::AP;
  const long long hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
  std::string out;
  for (const auto& it : items) {
    switch (it.kind) {
      case Tok::Year:
        out += it.count <= 2 ? padded(d.year % 100, 2) : padded(d.year, 4);
        break;
      case Tok::Month: {
        const std::string name = d.month >= 1 ? kMonths[d.month - 1] : "";
        if (it.count <= 2) out += padded(d.month, it.count);
        else if (it.count == 3) out += name.substr(0, 3);
        else if (it.count == 4) out += name;
        else out += name.substr(0, 1);
        break;
      }
      case Tok::Day:
        if (it.count <= 2) {
          out += padded(d.day, it.count);
        } else {
          const std::string name = kDays[static_cast<long long>(days + 6) % 7];
          out += it.count == 3 ? name.substr(0, 3) : name;
        }
        break;
      case Tok::Hour: {
        long long h = hour;
        if (largest == Tok::Hour) h = total / 3600;
        else if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += padded(h, std::min(it.count, 2));
        break;
      }
      case Tok::Minute:
        out += padded(largest == Tok::Minute ? total / 60 : minute, std::min(it.count, 2));
        break;
      case Tok::Second:
        out += padded(largest == Tok::Second ? total : second, std::min(it.count, 2));
        break;
      case Tok::Weekday: {
        const char* name = kWeekdays[static_cast<long long>(days + 6) % 7];
        out += it.count >= 4 ? std::string("星期") + name : std::string(name);
        break;
      }
      case Tok::AmPm:
        out += hour < 12 ? "AM" : "PM";
        break;
      case Tok::AP:
        out += hour < 12 ? "A" : "P";
        break;
      case Tok::Point:
        out += '.';
        break;
      case Tok::Comma:
        out += ',';
        break;
      case Tok::Percent:
        out += '%';
        break;
      case Tok::Digit:
        out += it.text;
        break;
      case Tok::General:
        out += formatGeneralNumber(serial);
        break;
      case Tok::Exponent:
        out += 'E';
        out += it.text;
        break;
      case Tok::Literal:
        out += it.text;
        break;
      case Tok::At:
        break;
    }
  }
  return out;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[i];
    const std::size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0 && digits[i] >= '0' && digits[i] <= '9') out += ',';
  }
  return out;
}

// Digits of v (>= 0) with `decimals` places after rounding as spreadsheets round.
void fixedDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
  const double r = roundDecimal(v, decimals);
  char buf[400];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
  std::string s(buf, error == std::errc() ? end : buf);
  const auto dot = s.find('.');
  intPart = s.substr(0, dot);
  fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  if (intPart == "0") intPart.clear();
}

std::string renderNumber(std::vector<Item> items, double x, bool withSign) {
  double v = std::fabs(x);
  // Which placeholders belong to the integer part, the fraction and the exponent.
  int point = -1, exponent = -1, lastIntDigit = -1, firstDigit = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Tok k = items[i].kind;
    if (k == Tok::Point && point < 0 && exponent < 0) point = static_cast<int>(i);
    if (k == Tok::Exponent && exponent < 0) exponent = static_cast<int>(i);
    if (k == Tok::Digit) {
      if (firstDigit < 0) firstDigit = static_cast<int>(i);
      if (point < 0 && exponent < 0) lastIntDigit = static_cast<int>(i);
    }
    if (k == Tok::Percent) v *= 100;
  }
  const int intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : static_cast<int>(items.size()));
  const int fracEnd = exponent >= 0 ? exponent : static_cast<int>(items.size());
  // Commas between integer placeholders group thousands; commas right after the last one
  // scale by a thousand each.
  bool grouping = false;
  for (int i = 0; i < intEnd; ++i) {
    if (items[i].kind != Tok::Comma) continue;
    if (i > firstDigit && i < lastIntDigit) {
      grouping = true;
    } else if (i > lastIntDigit && lastIntDigit >= 0) {
      bool onlyCommas = true;
      for (int j = lastIntDigit + 1; j < i; ++j) onlyCommas = onlyCommas && items[j].kind == Tok::Comma;
      if (onlyCommas) v /= 1000;
    }
  }
  int nInt = 0, nFrac = 0, nExp = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i].kind != Tok::Digit) continue;
    if (i < intEnd) ++nInt;
    else if (i < fracEnd) ++nFrac;
    else ++nExp;
  }
  int exp10 = 0;
  if (exponent >= 0 && v != 0) {
    const int intDigits = std::max(nInt, 1);
    exp10 = static_cast<int>(std::floor(std::log10(v))) - (intDigits - 1);
    double m = roundDecimal(v / std::pow(10.0, exp10), nFrac);
    if (m >= std::pow(10.0, intDigits)) {
      ++exp10;
      m = roundDecimal(v / std::pow(10.0, exp10), nFrac);
    }
    v = m;
  }
  std::string intDigits, fracDigits;
  fixedDigits(v, nFrac, intDigits, fracDigits);
  const bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;

  // Integer placeholders take digits from the right; the leftmost takes what is left over.
  std::vector<std::string> intOut(items.size());
  {
    int d = static_cast<int>(intDigits.size()) - 1;
    int leftmost = -1;
    for (int i = intEnd - 1; i >= 0; --i) {
      if (items[i].kind != Tok::Digit) continue;
      leftmost = i;
      if (d >= 0) intOut[i] = intDigits[d--];
      else if (items[i].text == "0") intOut[i] = "0";
      else if (items[i].text == "?") intOut[i] = " ";
    }
    if (leftmost >= 0 && d >= 0) intOut[leftmost] = intDigits.substr(0, d + 1) + intOut[leftmost];
    if (grouping && leftmost >= 0) {
      std::string all;
      for (int i = 0; i < intEnd; ++i)
        if (items[i].kind == Tok::Digit) {
          all += intOut[i];
          intOut[i].clear();
        }
      intOut[leftmost] = groupThousands(all);
    }
  }
  // Fraction placeholders take digits from the left; trailing zeros vanish under # and ?.
  std::vector<std::string> fracOut(items.size());
  {
    int d = 0;
    std::vector<int> slots;
    for (int i = intEnd; i < fracEnd; ++i)
      if (items[i].kind == Tok::Digit) {
        slots.push_back(i);
        fracOut[i] = fracDigits[d++];
      }
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
      if (fracOut[*it] != "0" || items[*it].text == "0") break;
      fracOut[*it] = items[*it].text == "?" ? " " : "";
    }
  }
  std::string expDigits;
  if (exponent >= 0) expDigits = std::to_string(std::abs(exp10));

  std::string out;
  if (withSign && x < 0 && !isZero) out += '-';
  int expSlot = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Item& it = items[i];
    switch (it.kind) {
      case Tok::Digit:
        if (i < intEnd) out += intOut[i];
        else if (i < fracEnd) out += fracOut[i];
        else {
          // Exponent placeholders: the first takes the leading digits, zero-padded to their count.
          if (expSlot++ == 0) {
            std::string e = expDigits;
            while (static_cast<int>(e.size()) < nExp) e.insert(e.begin(), '0');
            out += e;
          }
        }
        break;
      case Tok::Point:
        out += '.';
        break;
      case Tok::Comma:
        break;
      case Tok::Percent:
        out += '%';
        break;
      case Tok::Exponent:
        out += 'E';
        if (exp10 < 0) out += '-';
        else if (it.text == "+") out += '+';
        break;
      case Tok::General:
        out += formatGeneralNumber(std::fabs(x));
        break;
      case Tok::Literal:
        out += it.text;
        break;
      default:
        break;
    }
  }
  return out;
}

// "# ?/?", "?/4", "# ??/??": a whole part (when the code has one) and a fraction, the
// closest one whose denominator has at most as many digits as its placeholders, or the
// denominator the code fixes.
std::optional<std::string> renderFraction(const std::vector<Item>& items, double x, bool withSign) {
  int slash = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == Tok::Literal && items[i].text.starts_with("/")) slash = static_cast<int>(i);
  if (slash <= 0) return std::nullopt;
  // "/" alone, or "/4..." with the denominator fixed (literal digits run into the slash).
  const std::string& slashText = items[static_cast<std::size_t>(slash)].text;
  std::string tail;
  int numFirst = slash;
  while (numFirst > 0 && items[static_cast<std::size_t>(numFirst - 1)].kind == Tok::Digit) --numFirst;
  const int nNum = slash - numFirst;
  if (nNum == 0) return std::nullopt;
  int denEnd = slash + 1, nDen = 0;
  long long fixedDen = 0;
  if (slashText.size() > 1) {
    std::size_t k = 1;
    while (k < slashText.size() && k < 10 && slashText[k] >= '0' && slashText[k] <= '9')
      fixedDen = fixedDen * 10 + (slashText[k++] - '0');
    if (fixedDen == 0) return std::nullopt;
    tail = slashText.substr(k);
  } else {
    while (denEnd < static_cast<int>(items.size()) &&
           items[static_cast<std::size_t>(denEnd)].kind == Tok::Digit)
      ++denEnd, ++nDen;
    if (nDen == 0) return std::nullopt;
  }
  bool hasWhole = false;
  for (int i = 0; i < numFirst; ++i)
    hasWhole = hasWhole || items[static_cast<std::size_t>(i)].kind == Tok::Digit;
  const double v = std::fabs(x);
  double whole = hasWhole ? std::floor(v) : 0;
  const double frac = v - whole;
  long long num = 0, den = 1;
  if (fixedDen) {
    den = fixedDen;
    num = std::llround(frac * static_cast<double>(den));
  } else {
    const long long maxDen = static_cast<long long>(std::pow(10.0, std::min(nDen, 6))) - 1;
    double best = 2;
    for (long long q = 1; q <= maxDen; ++q) {
      const long long p = std::llround(frac * static_cast<double>(q));
      const double e = std::fabs(frac - static_cast<double>(p) / static_cast<double>(q));
      if (e < best - 1e-15) best = e, num = p, den = q;
    }
  }
  if (hasWhole && num == den && !fixedDen) whole += 1, num = 0;
  std::string out = withSign && x < 0 && (whole != 0 || num != 0) ? "-" : "";
  if (!hasWhole) {
    for (int i = 0; i < numFirst; ++i)
      if (items[static_cast<std::size_t>(i)].kind == Tok::Literal)
        out += items[static_cast<std::size_t>(i)].text;
  } else {
    // The whole part stands in place of its placeholders; no whole part leaves blanks.
    const std::string w = whole == 0 && num != 0 ? std::string() : formatGeneralNumber(whole);
    int lastWholeDigit = -1;
    for (int i = 0; i < numFirst; ++i)
      if (items[static_cast<std::size_t>(i)].kind == Tok::Digit) lastWholeDigit = i;
    for (int i = 0; i < numFirst; ++i) {
      const Item& it = items[static_cast<std::size_t>(i)];
      if (i == lastWholeDigit) out += w;
      else if (it.kind == Tok::Literal)
        out += (i > lastWholeDigit && w.empty()) ? std::string(it.text.size(), ' ') : it.text;
    }
    if (num == 0) return out.substr(0, out.find_last_not_of(' ') + 1) + (w.empty() ? "0" : "");
  }
  std::string n = std::to_string(num), dd = std::to_string(den);
  while (static_cast<int>(n.size()) < nNum) n.insert(n.begin(), ' ');
  if (!fixedDen)
    while (static_cast<int>(dd.size()) < nDen) dd += ' ';
  out += n + "/" + dd + tail;
  for (int i = denEnd; i < static_cast<int>(items.size()); ++i)
    if (items[static_cast<std::size_t>(i)].kind == Tok::Literal)
      out += items[static_cast<std::size_t>(i)].text;
  return out;
}

std::string renderText(const std::vector<Item>& items, const std::string& text) {
  std::string out;
  for (const auto& it : items) {
    if (it.kind == Tok::At) out += text;
    else if (it.kind == Tok::Literal) out += it.text;
  }
  return out;
}

}  // namespace

bool isDateFormat(std::string_view formatCode) {
  const auto sections = splitSections(formatCode);
  return hasDateCodes(tokenize(sections[0]));
}

std::string formatValue(const Value& value, std::string_view formatCode) {
  switch (value.type()) {
    case Value::Type::Empty:
      return {};
    case Value::Type::Boolean:
    case Value::Type::Error:
      return value.toDisplayText();
    case Value::Type::Text: {
      const auto sections = splitSections(formatCode);
      if (sections.size() >= 4) return renderText(tokenize(sections[3]), value.asText());
      if (sections.size() == 1 && sections[0].find('@') != std::string_view::npos)
        return renderText(tokenize(sections[0]), value.asText());
      return value.asText();
    }
    case Value::Type::Number:
      break;
  }
  const double x = value.asNumber();
  if (!std::isfinite(x)) return "#NUM!";
  const auto sections = splitSections(formatCode);
  std::string_view section = sections[0];
  bool withSign = true;
  if (sections.size() >= 2 && x < 0) {
    section = sections[1];
    withSign = false;
  } else if (sections.size() >= 3 && x == 0) {
    section = sections[2];
  }
  auto items = tokenize(section);
  if (items.empty()) return sections.size() > 1 ? std::string() : formatGeneralNumber(x);
  if (hasDateCodes(items)) {
    markMinutes(items);
    return renderDate(items, withSign ? x : std::fabs(x));
  }
  bool hasPlaceholder = false;
  for (const auto& it : items) hasPlaceholder = hasPlaceholder || it.kind == Tok::Digit;
  if (!hasPlaceholder) {
    // "General" (or "@", which shows a number as General) with literals around it, or
    // literal text only.
    bool general = false;
    for (const auto& it : items) general = general || it.kind == Tok::General || it.kind == Tok::At;
    if (!general) return renderText(items, {});
    std::string out = withSign && x < 0 ? "-" : "";
    for (const auto& it : items) {
      if (it.kind == Tok::General || it.kind == Tok::At) out += formatGeneralNumber(std::fabs(x));
      else if (it.kind == Tok::Literal) out += it.text;
      else if (it.kind == Tok::Percent) out += '%';
    }
    return out;
  }
  if (auto fraction = renderFraction(items, x, withSign)) return *fraction;
  return renderNumber(std::move(items), x, withSign);
}

}  // namespace engine
