// Dates and times as serial numbers: parts, differences (ages in years, months and days),
// month arithmetic, weekdays and working days.
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/dates.h"
#include "engine/base/text.h"
#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

// A date argument: a serial number (text read as a date), whole days.
OptError dateArg(Interpreter& in, const Node& n, double& serial, YearMonthDay& ymd) {
  if (auto e = numberArg(in, n, serial)) return e;
  serial = std::floor(serial);
  auto d = dateFromSerial(serial);
  if (!d) return ErrorCode::Num;
  ymd = *d;
  return std::nullopt;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

Value fnDate(Interpreter& in, Args a) {
  double y = 0, m = 0, d = 0;
  if (auto e = integerArg(in, *a[0], y)) return err(*e);
  if (auto e = integerArg(in, *a[1], m)) return err(*e);
  if (auto e = integerArg(in, *a[2], d)) return err(*e);
  if (std::fabs(y) > 1e5 || std::fabs(m) > 1e7 || std::fabs(d) > 1e8) return err(ErrorCode::Num);
  auto s = dateSerial(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  if (!s) return err(ErrorCode::Num);
  return num(*s);
}

Value datePart(Interpreter& in, Args a, int YearMonthDay::*part) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  auto ymd = dateFromSerial(x);
  if (!ymd) return err(ErrorCode::Num);
  return num((*ymd).*part);
}
Value fnYear(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::year); }
Value fnMonth(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::month); }
Value fnDay(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::day); }

// HOUR, MINUTE, SECOND of the time of day: hours and minutes whole, seconds rounded (so
// 23:59:59.9 is hour 23, second 0).
Value timePart(Interpreter& in, Args a, int which) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (x < 0) return err(ErrorCode::Num);
  double s = (x - std::floor(x)) * 86400.0;
  if (const double r = std::round(s); std::fabs(s - r) < 1e-6) s = r;  // 0.5/24 is 12:00, not 11:59
  if (which == 0) return num(std::floor(s / 3600));
  if (which == 1) return num(std::floor(std::fmod(s, 3600) / 60));
  return num(std::fmod(std::round(std::fmod(s, 60)), 60));
}
Value fnHour(Interpreter& in, Args a) { return timePart(in, a, 0); }
Value fnMinute(Interpreter& in, Args a) { return timePart(in, a, 1); }
Value fnSecond(Interpreter& in, Args a) { return timePart(in, a, 2); }

Value fnTime(Interpreter& in, Args a) {
  double h = 0, m = 0, s = 0;
  if (auto e = integerArg(in, *a[0], h)) return err(*e);
  if (auto e = integerArg(in, *a[1], m)) return err(*e);
  if (auto e = integerArg(in, *a[2], s)) return err(*e);
  const double t = (h * 3600 + m * 60 + s) / 86400.0;
  if (t < 0) return err(ErrorCode::Num);
  return num(t - std::floor(t));
}

Value fnToday(Interpreter& in, Args) { return num(std::floor(in.context().today())); }
Value fnNow(Interpreter& in, Args) { return num(in.context().today()); }

// DATEVALUE, TIMEVALUE: text only.
Value fromText(Interpreter& in, Args a, bool date) {
  Value v = in.eval(*a[0]);
  if (v.isError()) return v;
  if (!v.isText()) return err(ErrorCode::Value);
  auto n = parseNumberText(v.asText());
  if (!n || n->kind == NumberTextKind::Plain || n->kind == NumberTextKind::Percent)
    return err(ErrorCode::Value);
  if (date && n->kind == NumberTextKind::Time) return err(ErrorCode::Value);
  return num(date ? std::floor(n->value) : n->value - std::floor(n->value));
}
Value fnDateValue(Interpreter& in, Args a) { return fromText(in, a, true); }
Value fnTimeValue(Interpreter& in, Args a) { return fromText(in, a, false); }

Value fnDays(Interpreter& in, Args a) {
  double end = 0, start = 0;
  YearMonthDay y1{}, y2{};
  if (auto e = dateArg(in, *a[0], end, y1)) return err(*e);
  if (auto e = dateArg(in, *a[1], start, y2)) return err(*e);
  return num(end - start);
}

// The date `months` months on, its day clamped to the month's end.
std::optional<double> monthsOn(const YearMonthDay& d, double months, bool toEnd) {
  const long long total =
      static_cast<long long>(d.year) * 12 + (d.month - 1) + static_cast<long long>(months);
  const int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12) + 1;
  if (y < 1900 || y > 9999) return std::nullopt;
  const int day = toEnd ? daysInMonth(y, m) : std::min(d.day, daysInMonth(y, m));
  return dateSerial(y, m, day);
}

Value monthArithmetic(Interpreter& in, Args a, bool toEnd) {
  double s = 0, months = 0;
  YearMonthDay d{};
  if (auto e = dateArg(in, *a[0], s, d)) return err(*e);
  if (auto e = integerArg(in, *a[1], months)) return err(*e);
  if (std::fabs(months) > 120000) return err(ErrorCode::Num);
  auto r = monthsOn(d, months, toEnd);
  if (!r) return err(ErrorCode::Num);
  return num(*r);
}
Value fnEDate(Interpreter& in, Args a) { return monthArithmetic(in, a, false); }
Value fnEOMonth(Interpreter& in, Args a) { return monthArithmetic(in, a, true); }

// Ages: whole years, months or days between two dates, and the remainders.
Value fnDatedif(Interpreter& in, Args a) {
  double s = 0, e = 0;
  YearMonthDay d1{}, d2{};
  if (auto x = dateArg(in, *a[0], s, d1)) return err(*x);
  if (auto x = dateArg(in, *a[1], e, d2)) return err(*x);
  std::string unit;
  if (auto x = textArg(in, *a[2], unit)) return err(*x);
  unit = asciiUppered(unit);
  if (s > e) return err(ErrorCode::Num);
  int months = (d2.year - d1.year) * 12 + (d2.month - d1.month);
  if (d2.day < d1.day) --months;
  if (unit == "D") return num(e - s);
  if (unit == "M") return num(months);
  const int wholeYears = months / 12;
  if (unit == "Y") return num(wholeYears);
  if (unit == "YM") return num(months % 12);
  if (unit == "MD") {
    if (d2.day >= d1.day) return num(d2.day - d1.day);
    // Days from the start's day in the month before the end.
    const int pm = d2.month == 1 ? 12 : d2.month - 1, py = d2.month == 1 ? d2.year - 1 : d2.year;
    return num(daysInMonth(py, pm) - d1.day + d2.day);
  }
  if (unit == "YD") {
    auto shifted = dateSerial(d2.year, d1.month, d1.day);
    if (!shifted) return err(ErrorCode::Num);
    if (*shifted > e) shifted = dateSerial(d2.year - 1, d1.month, d1.day);
    return num(e - *shifted);
  }
  return err(ErrorCode::Num);
}

Value fnDays360(Interpreter& in, Args a) {
  double s = 0, e = 0;
  YearMonthDay d1{}, d2{};
  bool european = false;
  if (auto x = dateArg(in, *a[0], s, d1)) return err(*x);
  if (auto x = dateArg(in, *a[1], e, d2)) return err(*x);
  if (given(a, 2))
    if (auto x = boolArg(in, *a[2], european)) return err(*x);
  int day1 = d1.day, day2 = d2.day;
  if (european) {
    day1 = std::min(day1, 30);
    day2 = std::min(day2, 30);
  } else {
    const bool lastOfFeb1 = d1.month == 2 && day1 == daysInMonth(d1.year, 2);
    if (day1 == 31 || lastOfFeb1) day1 = 30;
    if (day2 == 31 && day1 >= 30) day2 = 30;
  }
  return num((d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (day2 - day1));
}

Value fnYearFrac(Interpreter& in, Args a) {
  double s = 0, e = 0, basis = 0;
  YearMonthDay d1{}, d2{};
  if (auto x = dateArg(in, *a[0], s, d1)) return err(*x);
  if (auto x = dateArg(in, *a[1], e, d2)) return err(*x);
  if (auto x = numberArgOr(in, a, 2, 0, basis)) return err(*x);
  basis = std::trunc(basis);
  if (basis < 0 || basis > 4) return err(ErrorCode::Num);
  if (s > e) {
    std::swap(s, e);
    std::swap(d1, d2);
  }
  switch (static_cast<int>(basis)) {
    case 0: {
      int day1 = d1.day, day2 = d2.day;
      if (day1 == 31 && day2 == 31) day1 = day2 = 30;
      else if (day1 == 31) day1 = 30;
      else if (day1 == 30 && day2 == 31) day2 = 30;
      else if (d1.month == 2 && d2.month == 2 && day1 == daysInMonth(d1.year, 2) &&
               day2 == daysInMonth(d2.year, 2))
        day1 = day2 = 30;
      else if (d1.month == 2 && day1 == daysInMonth(d1.year, 2)) day1 = 30;
      return num(((d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (day2 - day1)) / 360.0);
    }
    case 1: {
      double yearDays = 0;
      if (d1.year == d2.year) {
        yearDays = leap(d1.year) ? 366 : 365;
      } else if (d2.year - d1.year == 1 &&
                 (d2.month < d1.month || (d2.month == d1.month && d2.day <= d1.day))) {
        // Within one year: 366 if a 29 February lies between.
        const bool feb29 = (leap(d1.year) && (d1.month <= 2)) ||
                           (leap(d2.year) && (d2.month > 2 || (d2.month == 2 && d2.day == 29)));
        yearDays = feb29 ? 366 : 365;
      } else {
        double total = 0;
        for (int y = d1.year; y <= d2.year; ++y) total += leap(y) ? 366 : 365;
        yearDays = total / (d2.year - d1.year + 1);
      }
      return num((e - s) / yearDays);
    }
    case 2:
      return num((e - s) / 360.0);
    case 3:
      return num((e - s) / 365.0);
    default: {
      const int day1 = std::min(d1.day, 30), day2 = std::min(d2.day, 30);
      return num(((d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (day2 - day1)) / 360.0);
    }
  }
}

// 1 = Sunday .. 7 = Saturday for serial s.
int sundayBased(double s) { return static_cast<int>(std::fmod(std::fmod(s - 1, 7) + 7, 7)) + 1; }

Value fnWeekday(Interpreter& in, Args a) {
  double s = 0, type = 1;
  if (auto e = numberArg(in, *a[0], s)) return err(*e);
  if (auto e = numberArgOr(in, a, 1, 1, type)) return err(*e);
  if (s < 0 || std::fabs(type) > 100) return err(ErrorCode::Num);
  const int d = sundayBased(std::floor(s));  // Sunday 1
  switch (static_cast<int>(type)) {
    case 1:
    case 17:
      return num(d);
    case 2:
    case 11:
      return num((d + 5) % 7 + 1);
    case 3:
      return num((d + 5) % 7);
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: {
      const int first = static_cast<int>(type) - 10;  // 2 Tuesday .. 6 Saturday, Sunday-based 3..7
      return num((d - (first + 1) + 7) % 7 + 1);
    }
    default:
      return err(ErrorCode::Num);
  }
}

Value fnWeekNum(Interpreter& in, Args a) {
  double s = 0, type = 1;
  YearMonthDay d{};
  if (auto e = dateArg(in, *a[0], s, d)) return err(*e);
  if (auto e = numberArgOr(in, a, 1, 1, type)) return err(*e);
  if (std::fabs(type) > 100) return err(ErrorCode::Num);
  const int t = static_cast<int>(type);
  if (t == 21) {                                  // ISO 8601
    const int wd = (sundayBased(s) + 5) % 7 + 1;  // Monday 1
    const double thursday = s - wd + 4;
    auto td = dateFromSerial(thursday);
    if (!td) return err(ErrorCode::Num);
    const double jan1 = *dateSerial(td->year, 1, 1);
    return num(std::floor((thursday - jan1) / 7) + 1);
  }
  int firstDay = 0;  // Sunday-based index of the week's first day, 1..7
  if (t == 1 || t == 17) firstDay = 1;
  else if (t == 2 || t == 11) firstDay = 2;
  else if (t >= 12 && t <= 16) firstDay = t - 9;
  else return err(ErrorCode::Num);
  const double jan1 = *dateSerial(d.year, 1, 1);
  const int offset = (sundayBased(jan1) - firstDay + 7) % 7;
  return num(std::floor((s - jan1 + offset) / 7) + 1);
}

// The holidays argument: serial numbers from values and ranges.
OptError holidays(Interpreter& in, Args a, std::size_t i, std::vector<double>& out) {
  if (!given(a, i)) return std::nullopt;
  return eachNumber(in, a.subspan(i, 1), [&](double d) { out.push_back(std::floor(d)); });
}

bool workday(double s, const std::vector<double>& off) {
  const int d = sundayBased(s);
  if (d == 1 || d == 7) return false;
  for (double h : off)
    if (h == s) return false;
  return true;
}

Value fnNetworkDays(Interpreter& in, Args a) {
  double s = 0, e = 0;
  YearMonthDay d1{}, d2{};
  if (auto x = dateArg(in, *a[0], s, d1)) return err(*x);
  if (auto x = dateArg(in, *a[1], e, d2)) return err(*x);
  std::vector<double> off;
  if (auto x = holidays(in, a, 2, off)) return err(*x);
  const double sign = s <= e ? 1 : -1;
  if (s > e) std::swap(s, e);
  double n = 0;
  for (double d = s; d <= e; ++d) n += workday(d, off);
  return num(sign * n);
}

Value fnWorkday(Interpreter& in, Args a) {
  double s = 0, days = 0;
  YearMonthDay d1{};
  if (auto x = dateArg(in, *a[0], s, d1)) return err(*x);
  if (auto x = integerArg(in, *a[1], days)) return err(*x);
  if (std::fabs(days) > 1e6) return err(ErrorCode::Num);
  std::vector<double> off;
  if (auto x = holidays(in, a, 2, off)) return err(*x);
  const double step = days < 0 ? -1 : 1;
  for (double left = std::fabs(days); left > 0;) {
    s += step;
    if (workday(s, off)) --left;
  }
  if (!dateFromSerial(s)) return err(ErrorCode::Num);
  return num(s);
}

constexpr ArgShape V = ArgShape::Values;
constexpr ArgShape R = ArgShape::Ranges;

const std::array kTable = {
    FunctionInfo{"DATE", 3, 3, fnDate},
    FunctionInfo{"DATEDIF", 3, 3, fnDatedif},
    FunctionInfo{"DATEVALUE", 1, 1, fnDateValue},
    FunctionInfo{"DAY", 1, 1, fnDay},
    FunctionInfo{"DAYS", 2, 2, fnDays, V, true},
    FunctionInfo{"DAYS360", 2, 3, fnDays360},
    FunctionInfo{"EDATE", 2, 2, fnEDate},
    FunctionInfo{"EOMONTH", 2, 2, fnEOMonth},
    FunctionInfo{"HOUR", 1, 1, fnHour},
    FunctionInfo{"MINUTE", 1, 1, fnMinute},
    FunctionInfo{"MONTH", 1, 1, fnMonth},
    FunctionInfo{"NETWORKDAYS", 2, 3, fnNetworkDays, R},
    FunctionInfo{"NOW", 0, 0, fnNow},
    FunctionInfo{"SECOND", 1, 1, fnSecond},
    FunctionInfo{"TIME", 3, 3, fnTime},
    FunctionInfo{"TIMEVALUE", 1, 1, fnTimeValue},
    FunctionInfo{"TODAY", 0, 0, fnToday},
    FunctionInfo{"WEEKDAY", 1, 2, fnWeekday},
    FunctionInfo{"WEEKNUM", 1, 2, fnWeekNum},
    FunctionInfo{"WORKDAY", 2, 3, fnWorkday, R},
    FunctionInfo{"YEAR", 1, 1, fnYear},
    FunctionInfo{"YEARFRAC", 2, 3, fnYearFrac},
};

}  // namespace

std::span<const FunctionInfo> dateFunctions() { return kTable; }

}  // namespace engine::formula
