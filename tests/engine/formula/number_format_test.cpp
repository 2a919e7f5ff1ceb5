// Number formats and spreadsheet rounding (engine/base/number_format.h), tested here beside
// TEXT(), their first user.

#include <gtest/gtest.h>

#include "engine/base/number_format.h"

namespace engine {
namespace {

// Each case formats one value with one code and compares the shown text. Examples: "#,##0,"
// divides by a thousand per trailing comma, so 1500 becomes 1.5 and shows as "2". With "0;(0)", -5
// takes the second section, which supplies its own parentheses instead of a minus sign. Text takes
// a fourth section when one is given, and otherwise shows unchanged.
TEST(NumberFormat, FormatsValues) {
  // One row: the value, the format code, and the exact text expected.
  struct Case {
    Value value;
    const char* code;
    const char* shown;
  };
  // Halves round away from zero (2.5 to "3", -2.5 to "-3"), and 1.005 with "0.00" shows "1.01",
  // although the nearest double lies just below 1.005.
  const Case cases[] = {
      {Value::number(1234.5), "0", "1235"},
      {Value::number(2.5), "0", "3"},
      {Value::number(-2.5), "0", "-3"},
      {Value::number(1.005), "0.00", "1.01"},
      {Value::number(1234.567), "#,##0.00", "1,234.57"},
      {Value::number(-1234.567), "#,##0.00", "-1,234.57"},
      {Value::number(1234567), "#,##0", "1,234,567"},
      {Value::number(1500), "#,##0,", "2"},
      {Value::number(3), "000", "003"},
      {Value::number(0), "#,###", ""},
      {Value::number(0.5), "#.##", ".5"},
      {Value::number(0.256), "0%", "26%"},
      {Value::number(0.2567), "0.00%", "25.67%"},
      {Value::number(12345.678), "0.00E+00", "1.23E+04"},
      {Value::number(0.000123), "0.0E+00", "1.2E-04"},
      {Value::number(1234.5), "General", "1234.5"},
      {Value::number(1234.5), "", "1234.5"},
      {Value::number(1234), "$#,##0", "$1,234"},
      {Value::number(5), "0\"元\"", "5元"},
      {Value::number(5), "\"共\"0\"页\"", "共5页"},
      {Value::number(7), "\\#0", "#7"},
      {Value::number(-5), "0;(0)", "(5)"},
      {Value::number(0), "0;-0;\"zero\"", "zero"},
      {Value::number(-0.001), "0", "0"},
      {Value::number(43835), "yyyy-mm-dd", "2020-01-05"},
      {Value::number(43835), "yyyy年m月d日", "2020年1月5日"},
      {Value::number(43835), "yyyy/m/d", "2020/1/5"},
      // "@" shows a number as General; the Chinese weekday; elapsed time; era year.
      {Value::number(1234.5), "@", "1234.5"},
      {Value::number(45425), "aaaa", "星期一"},
      {Value::number(45425), "m月d日 aaa", "5月13日 一"},
      {Value::number(45424), "aaaa", "星期日"},
      {Value::number(1.5), "[h]:mm", "36:00"},
      {Value::number(0.0625), "[mm]:ss", "90:00"},
      {Value::number(1.000011574), "[ss]", "86401"},
      {Value::number(2.75), "[h]", "66"},
      {Value::number(43835), "e年m月", "2020年1月"},
      {Value::number(43835), "[$-804]yyyy\"年\"m\"月\"d\"日\"", "2020年1月5日"},
      // Fractions: the closest with as many denominator digits, or a fixed denominator.
      {Value::number(1.25), "# ?/?", "1 1/4"},
      {Value::number(0.75), "?/?", "3/4"},
      {Value::number(-1.25), "# ?/?", "-1 1/4"},
      {Value::number(3.14159), "# ?\?/?\?", "3 14/99"},
      {Value::number(2.5), "# ?/4", "2 2/4"},
      {Value::number(0.3), "# ?/?", " 2/7"},
      {Value::number(5), "# ?/?", "5"},
      {Value::number(43835), "[$-804]yyyy/m/d;@", "2020/1/5"},
      {Value::number(43835.5), "yyyy-mm-dd hh:mm:ss", "2020-01-05 12:00:00"},
      {Value::number(0.75), "h:mm AM/PM", "6:00 PM"},
      {Value::number(44000.25), "mmm d, yyyy", "Jun 18, 2020"},
      {Value::number(43835), "dddd yy", "Sunday 20"},
      {Value::text("abc"), "0.00", "abc"},
      {Value::text("abc"), "\"[\"@\"]\"", "[abc]"},
      {Value::text("abc"), "0;-0;0;\"text: \"@", "text: abc"},
      {Value::boolean(true), "0", "TRUE"},
      {Value::error(ErrorCode::Div0), "0", "#DIV/0!"},
      {Value(), "0", ""},
  };
  // The failure message prints the value's display text and the code, so a failing row can be
  // found in the table.
  for (const auto& c : cases)
    EXPECT_EQ(formatValue(c.value, c.code), c.shown) << c.value.toDisplayText() << " as " << c.code;
  // Date and time tokens make a date format, as "h:mm" shows; a quoted word such as "day" is
  // literal text and does not count.
  EXPECT_TRUE(isDateFormat("yyyy年m月d日"));
  EXPECT_TRUE(isDateFormat("h:mm"));
  EXPECT_FALSE(isDateFormat("#,##0.00"));
  EXPECT_FALSE(isDateFormat("\"day\"0"));
}

// The value is taken to fifteen significant digits before it is rounded. So 0.1+0.2, which is
// 0.30000000000000004 as a double, rounds away from zero to 0.3 and not to 0.4. Negative digits
// round left of the point: 1234.5678 at -2 gives 1200.
TEST(NumberFormat, RoundsOnFifteenDigits) {
  // One row: the input, the decimal places (which may be negative), the rounding mode, and the
  // exact result.
  struct Case {
    double x;
    int digits;
    Rounding mode;
    double expected;
  };
  // Very large and very small inputs must come back unchanged: 1e300 at 2 digits, and 1e-20 at 25
  // digits. -0.4 rounds to a zero that compares equal to 0.
  const Case cases[] = {
      {2.5, 0, Rounding::HalfAwayFromZero, 3},
      {-2.5, 0, Rounding::HalfAwayFromZero, -3},
      {1.005, 2, Rounding::HalfAwayFromZero, 1.01},
      {0.285, 2, Rounding::HalfAwayFromZero, 0.29},
      {1234.5678, -2, Rounding::HalfAwayFromZero, 1200},
      {5, -1, Rounding::HalfAwayFromZero, 10},
      {0.4, -1, Rounding::HalfAwayFromZero, 0},
      {123456789012345.6, 0, Rounding::HalfAwayFromZero, 123456789012346},
      {1e300, 2, Rounding::HalfAwayFromZero, 1e300},
      {1.001, 0, Rounding::AwayFromZero, 2},
      {0.1 + 0.2, 1, Rounding::AwayFromZero, 0.3},
      {0.0001, 2, Rounding::AwayFromZero, 0.01},
      {-1.999, 0, Rounding::TowardZero, -1},
      {0, 2, Rounding::HalfAwayFromZero, 0},
      {1e-20, 25, Rounding::HalfAwayFromZero, 1e-20},
      {1.5e-20, 20, Rounding::HalfAwayFromZero, 2e-20},
      {-0.4, 0, Rounding::HalfAwayFromZero, 0},
  };
  // EXPECT_EQ compares the doubles exactly, so the rounded result must be the same double as the
  // literal written in the table.
  for (const auto& c : cases)
    EXPECT_EQ(roundDecimal(c.x, c.digits, c.mode), c.expected) << c.x << " to " << c.digits;
}

}  // namespace
}  // namespace engine
