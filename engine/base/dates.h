#pragma once
// Dates as serial numbers of the 1900 date system: 1 is 1900-01-01, and serial 60 is the
// 29 February 1900 that never was, kept because every spreadsheet file counts with it.

#include <optional>

namespace engine {

struct YearMonthDay {
  int year;
  int month;
  int day;
};

// Serial number of a calendar date; month and day may run over (month 13 is January of the
// next year, day 0 the last day of the month before), as DATE() allows.
// nullopt outside 1900-01-00 .. 9999-12-31.
std::optional<double> dateSerial(int year, int month, int day);
// Calendar date of a serial number's whole part; nullopt for negative or too large serials.
std::optional<YearMonthDay> dateFromSerial(double serial);
// Whether year/month/day name a real calendar day (no run-over).
bool isValidDate(int year, int month, int day);

}  // namespace engine
