#include "engine/base/dates.h"

#include <cmath>

namespace engine {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

YearMonthDay civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Serial 25569 is 1970-01-01; serials from 61 on are one ahead of the true day count
// because of the phantom 1900-02-29.
constexpr long long kSerialOf1970 = 25569;
constexpr double kMaxSerial = 2958465;  // 9999-12-31

}  // namespace

bool isValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

std::optional<double> dateSerial(int year, int month, int day) {
  if (year < 0 || year > 9999) return std::nullopt;
  if (year < 1900) year += 1900;  // DATE(99,1,1) is 1999, as in the host
  // Normalise month run-over first, then let the day count run over.
  long long y = year + (month - 1) / 12;
  long long m0 = (month - 1) % 12;
  if (m0 < 0) {
    m0 += 12;
    y -= 1;
  }
  if (y == 1900 && m0 == 1 && day == 29) return 60.0;
  const long long days = daysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) + (day - 1);
  long long serial = days + kSerialOf1970;
  if (serial < 61) serial -= 1;  // before the phantom day the count is one less
  if (serial < 0 || static_cast<double>(serial) > kMaxSerial) return std::nullopt;
  return static_cast<double>(serial);
}

std::optional<YearMonthDay> dateFromSerial(double serial) {
  if (!(serial >= 0) || serial > kMaxSerial + 1) return std::nullopt;
  const long long s = static_cast<long long>(std::floor(serial));
  if (s == 0) return YearMonthDay{1900, 1, 0};
  if (s == 60) return YearMonthDay{1900, 2, 29};
  const long long adjusted = s < 60 ? s + 1 : s;
  return civilFromDays(adjusted - kSerialOf1970);
}

}  // namespace engine
