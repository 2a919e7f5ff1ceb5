/*
 * Checks host::Variant in three ways: the text a value turns into, equality between values of
 * different types, and numbers read from text. Each test is a table of cases run in one loop, so a
 * new case is one more row, and a failing row reports its values.
 */
#include <gtest/gtest.h>

#include "library/host/variant.h"

using host::ErrorValue;
using host::Variant;

namespace {

struct TextCase {
  Variant value;
  const char* text;
};

// The text a value becomes when written through the Formula property ("" & value & "").
TEST(Variant, TurnsIntoTextAsTheAutomationRulesSay) {
  // Numbers keep 15 significant digits, so 0.1 + 0.2 prints as 0.3. Negative zero prints as 0. A
  // date with a fraction gains a time, and 43835.5 is noon.
  const TextCase cases[] = {
      {Variant(), ""},
      {Variant(7), "7"},
      {Variant(-2.5), "-2.5"},
      {Variant(0.1 + 0.2), "0.3"},                              // 15 significant digits
      {Variant(1234567.891), "1234567.891"},                    // no separators
      {Variant(123456789012345678.0), "1.23456789012346E+17"},  // exponent with a capital E
      {Variant(1e15), "1E+15"},
      {Variant(100000000000000.0), "100000000000000"},
      {Variant(0.0001), "0.0001"},
      {Variant(0.00001), "1E-05"},
      {Variant(-0.0), "0"},
      {Variant::date(43835), "2020/1/5"},
      {Variant::date(43835.5), "2020/1/5 12:00:00"},
      {Variant::date(61), "1900/3/1"},
      {Variant::date(60), "1900/2/29"},  // the day the 1900 date system counts
      {Variant::date(59), "1900/2/28"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant("001"), "001"},
      {Variant(ErrorValue::Div0), "#DIV/0!"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

struct CompareCase {
  Variant a;
  Variant b;
  bool equal;
};

TEST(Variant, ComparesTextAndNumbersAsTheTypeCodeNeeds) {
  // Text against a number compares numerically after trimming and parsing, so " 1 " and "1.0"
  // equal 1. Two texts compare as written, so "1" differs from "01". Empty equals both "" and 0,
  // true equals -1, and an error value never equals its own display text.
  const CompareCase cases[] = {
      {Variant("1"), Variant(1), true},
      {Variant(1), Variant("1"), true},
      {Variant(" 1 "), Variant(1), true},
      {Variant("1.0"), Variant(1), true},
      {Variant("2"), Variant(1), false},
      {Variant("abc"), Variant(1), false},
      {Variant(4), Variant("1"), false},
      {Variant(), Variant("1"), false},
      {Variant(), Variant(""), true},
      {Variant(), Variant(0), true},
      {Variant("1"), Variant("1"), true},
      {Variant("A"), Variant("a"), false},  // texts compare exactly
      {Variant("1"), Variant("01"), false},
      {Variant::date(43835), Variant(43835), true},
      {Variant(true), Variant(-1), true},
      {Variant(ErrorValue::NA), Variant(ErrorValue::NA), true},
      {Variant(ErrorValue::NA), Variant("#N/A"), false},
  };
  // Both sides are printed as text so a failing pair can be read off directly.
  for (const auto& c : cases)
    EXPECT_EQ(c.a == c.b, c.equal) << "'" << c.a.toText() << "' vs '" << c.b.toText() << "'";
}

TEST(Variant, ReadsNumbersFromDecimalTextOnly) {
  // Surrounding spaces, a sign, an exponent and a leading dot are all accepted. "-1.5e2" gives
  // -150.
  EXPECT_EQ(Variant("  -1.5e2 ").toNumber(), -150.0);
  EXPECT_EQ(Variant(".5").toNumber(), 0.5);
  // Thousands separators, hex, inf/nan, an inner space, a lone sign and empty text give no value
  // at all.
  for (const char* notNumbers : {"", "abc", "1,234", "0x10", "inf", "nan", "1 2", "+"})
    EXPECT_FALSE(Variant(notNumbers).toNumber().has_value()) << notNumbers;
}

}  // namespace
