#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/address.h"
#include "engine/base/dates.h"
#include "engine/base/value.h"

namespace engine {
namespace {

TEST(Address, ParsesAndPrintsRanges) {
  struct Case { const char* text; RangeAddr range; const char* printed; };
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
  for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "A1:", "A1B2", "AAAA1"})
    EXPECT_FALSE(parseA1Range(bad)) << bad;
}

TEST(Dates, SerialsOfThe1900System) {
  struct Case { int y, m, d; double serial; };
  const Case cases[] = {{1900, 1, 1, 1},   {1900, 2, 28, 59},  {1900, 3, 1, 61},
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
  struct Case { double d; const char* text; };
  const Case cases[] = {{1, "1"},        {0.1 + 0.2, "0.3"},  {1234.5, "1234.5"},
                        {-3, "-3"},      {1e15, "1E+15"},     {123456789012345.0, "123456789012345"},
                        {0.00012, "0.00012"}, {1.0 / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(formatGeneralNumber(c.d), c.text) << c.d;
  EXPECT_EQ(Value::error(ErrorCode::Div0).toDisplayText(), "#DIV/0!");
  EXPECT_EQ(parseErrorText("#n/a"), ErrorCode::NA);
  EXPECT_EQ(Value::text("x"), Value::text("x"));
  EXPECT_FALSE(Value::number(1) == Value::text("1"));
}

// The text is the number rounded to 15 significant digits, trailing zeros dropped, whether it
// came from the shortest form or from printf: cents, eighths and thirds over many magnitudes.
TEST(Value, GeneralNumberTextIsTheRoundingToFifteenDigits) {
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
  for (double scale = 1e-6; scale < 1e13; scale *= 10)
    for (int i = 1; i < 2000; i += 7)
      for (double d : {i / 100.0 * scale, i / 8.0 * scale, i / 3.0 * scale, -i / 100.0 * scale})
        ASSERT_EQ(formatGeneralNumber(d), rounded(d)) << d;
}

}  // namespace
}  // namespace engine
