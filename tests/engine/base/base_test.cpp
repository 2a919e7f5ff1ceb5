/*
 * Checks the engine's base helpers against tables of cases: A1 ranges parsed and printed back, day
 * serials of the 1900 system, the general text of numbers at 15 significant digits, error values,
 * and text that reads as a plain number, percent, date, time or date-time, including full-width
 * forms and accounting negatives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/base/address.h"
#include "engine/base/dates.h"
#include "engine/base/number_text.h"
#include "engine/base/value.h"

namespace engine {
namespace {

TEST(Address, ParsesAndPrintsRanges) {
  struct Case {
    const char* text;
    RangeAddr range;
    const char* printed;
  };
  // Letters are read in either case and "$" is dropped when printed; a column range spans rows 1
  // to kMaxRows, a row range columns 1 to kMaxColumns.
  const Case cases[] = {
      {"B3", {{3, 2}, {3, 2}}, "B3"},
      {"$B$3", {{3, 2}, {3, 2}}, "B3"},
      {"A1:l9", {{1, 1}, {9, 12}}, "A1:L9"},
      {"M:IV", {{1, 13}, {kMaxRows, 256}}, "M:IV"},
      {"5:7", {{5, 1}, {7, kMaxColumns}}, "5:7"},
      {"c36", {{36, 3}, {36, 3}}, "C36"},
      {"XFD1048576", {{kMaxRows, kMaxColumns}, {kMaxRows, kMaxColumns}}, "XFD1048576"},
  };
  for (const auto& c : cases) {
    auto r = parseA1Range(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(*r, c.range) << c.text;
    EXPECT_EQ(toA1(*r), c.printed);
  }
  // Refused: empty, letters or digits alone, row 0, a column past XFD, a row past the last, a
  // dangling colon, two cells without a colon, four letters.
  for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "A1:", "A1B2", "AAAA1"})
    EXPECT_FALSE(parseA1Range(bad)) << bad;
}

TEST(Dates, SerialsOfThe1900System) {
  struct Case {
    int y, m, d;
    double serial;
  };
  // 1900-2-28 is 59 but 1900-3-1 is 61, because serial 60 is the 29 February the system counts
  // (checked below); month 13 of 2021 rolls into 2022-1-1, serial 44562, so no reverse check is
  // made for it.
  const Case cases[] = {{1900, 1, 1, 1},     {1900, 2, 28, 59},     {1900, 3, 1, 61},
                        {2020, 1, 5, 43835}, {1999, 12, 31, 36525}, {2021, 13, 1, 44562}};
  for (const auto& c : cases) {
    EXPECT_EQ(dateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    if (c.m <= 12) {
      auto ymd = dateFromSerial(c.serial);
      ASSERT_TRUE(ymd);
      EXPECT_EQ(ymd->year, c.y);
      EXPECT_EQ(ymd->month, c.m);
      EXPECT_EQ(ymd->day, c.d);
    }
  }
  EXPECT_EQ(dateSerial(1900, 2, 29), 60);
  EXPECT_FALSE(isValidDate(2021, 2, 29));
  EXPECT_TRUE(isValidDate(2020, 2, 29));
}

TEST(Value, GeneralNumberTextHasFifteenSignificantDigits) {
  struct Case {
    double d;
    const char* text;
  };
  // 0.1 + 0.2 is not exactly 0.3 in binary but rounds to it at 15 digits; 1e15 needs 16 digits and
  // so takes exponent form, while 123456789012345 fits.
  const Case cases[] = {{1, "1"},
                        {0.1 + 0.2, "0.3"},
                        {1234.5, "1234.5"},
                        {-3, "-3"},
                        {1e15, "1E+15"},
                        {123456789012345.0, "123456789012345"},
                        {0.00012, "0.00012"},
                        {1.0 / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(formatGeneralNumber(c.d), c.text) << c.d;
  EXPECT_EQ(Value::error(ErrorCode::Div0).toDisplayText(), "#DIV/0!");
  EXPECT_EQ(parseErrorText("#n/a"), ErrorCode::NA);
  EXPECT_EQ(Value::text("x"), Value::text("x"));
  // Equality compares types too: number 1 is not text "1".
  EXPECT_FALSE(Value::number(1) == Value::text("1"));
}

// The text is the number rounded to 15 significant digits, trailing zeros dropped, whether it
// came from the shortest form or from printf: cents, eighths and thirds over many magnitudes.
TEST(Value, GeneralNumberTextIsTheRoundingToFifteenDigits) {
  // Reference: "%.14e" finds the exponent, then "%.*f" keeps 15 significant digits; 1234.5 has
  // exponent 3, prints "1234.50000000000", and trims to "1234.5". Zeros are only trimmed after a
  // decimal point, so 1000 keeps its.
  auto rounded = [](double d) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.14e", d);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), d);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  };
  // ASSERT stops at the first mismatch instead of reporting thousands.
  for (double scale = 1e-6; scale < 1e13; scale *= 10)
    for (int i = 1; i < 2000; i += 7)
      for (double d : {i / 100.0 * scale, i / 8.0 * scale, i / 3.0 * scale, -i / 100.0 * scale})
        ASSERT_EQ(formatGeneralNumber(d), rounded(d)) << d;
}

TEST(NumberText, TextThatReadsAsANumber) {
  struct Case {
    const char* text;
    std::optional<double> value;
    NumberTextKind kind;
  };
  // Thousands separators must fall in groups of three; 43835 is 2020-1-5; "12:30" is 12.5 / 24 of
  // a day and "6:00 PM" is 18 / 24; mixing "-" and "/" is refused.
  const Case cases[] = {
      {"12", 12, NumberTextKind::Plain},
      {" -1.5E3 ", -1500, NumberTextKind::Plain},
      {"1,234.5", 1234.5, NumberTextKind::Plain},
      {"1,234,567", 1234567, NumberTextKind::Plain},
      {".5", 0.5, NumberTextKind::Plain},
      {"5.", 5, NumberTextKind::Plain},
      {"001", 1, NumberTextKind::Plain},
      {"15%", 0.15, NumberTextKind::Percent},
      {"2020-1-5", 43835, NumberTextKind::Date},
      {"2020/1/5", 43835, NumberTextKind::Date},
      {"2020年1月5日", 43835, NumberTextKind::Date},
      {"12:30", 0.5208333333333334, NumberTextKind::Time},
      {"6:00 PM", 0.75, NumberTextKind::Time},
      {"2020-1-5 12:00", 43835.5, NumberTextKind::DateTime},
      {"", std::nullopt, {}},
      {"abc", std::nullopt, {}},
      {"1,23", std::nullopt, {}},
      {"12,", std::nullopt, {}},
      {",123", std::nullopt, {}},
      {"2020-2-30", std::nullopt, {}},
      {"2020-1/5", std::nullopt, {}},
      {"1e", std::nullopt, {}},
      {"--1", std::nullopt, {}},
      {"1 2", std::nullopt, {}},
      {"25:00", std::nullopt, {}},
      {"%", std::nullopt, {}},
      // What a zh-CN desktop spreadsheet reads besides: full-width digits and separators,
      // accounting negatives.
      {"１２", 12, NumberTextKind::Plain},
      {"－１，２３４．５", -1234.5, NumberTextKind::Plain},
      {"2014／6／30", 41820, NumberTextKind::Date},
      {"２０１４年６月３０日", 41820, NumberTextKind::Date},
      {"１５％", 0.15, NumberTextKind::Percent},
      {"\u3000１２\u3000", 12, NumberTextKind::Plain},
      {"(5)", -5, NumberTextKind::Plain},
      {"(1,234.5)", -1234.5, NumberTextKind::Plain},
      {"5-", -5, NumberTextKind::Plain},
      {"（５）", -5, NumberTextKind::Plain},
      {"(-5)", std::nullopt, {}},
      {"-5-", std::nullopt, {}},
      {"()", std::nullopt, {}},
      {"13/45", std::nullopt, {}},
      {"１２ａ", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    const auto got = parseNumberText(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (!got) continue;
    // A near-equal comparison, as the time fractions cannot be written exactly.
    EXPECT_DOUBLE_EQ(got->value, *c.value) << c.text;
    EXPECT_EQ(got->kind, c.kind) << c.text;
  }
  // A month and a day are a date of the current year.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (const char* text : {"6/30", "6-30", "６／３０"}) {
    const auto got = parseNumberText(text);
    ASSERT_TRUE(got) << text;
    // tm_year counts from 1900, so the expected serial is the current local year's 30 June.
    EXPECT_EQ(got->value, *dateSerial(local.tm_year + 1900, 6, 30)) << text;
    EXPECT_EQ(got->kind, NumberTextKind::Date) << text;
  }
}

}  // namespace
}  // namespace engine
