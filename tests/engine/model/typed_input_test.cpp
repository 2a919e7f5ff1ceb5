/*
 * Checks how typed entry text is read: each case feeds one string through readTypedInput and
 * compares the value it yields and any number format it implies. A last check confirms that text
 * starting with = and more becomes a formula whose text is kept whole. Text the reader cannot take
 * as a number, date, boolean or error stays as typed.
 */
#include <gtest/gtest.h>

#include "engine/model/typed_input.h"

namespace engine {
namespace {

TEST(TypedInput, ReadsTypingAsASpreadsheetDoes) {
  struct Case {
    const char* typed;
    Value value;
    const char* format;  // nullptr: no format implied
  };
  // The three spellings of the same day all give the serial 43835 and differ only in the format
  // they imply; a leading apostrophe forces text, while an impossible date, a comma that does not
  // group thousands or a lone = fall back to the typed text.
  const Case cases[] = {
      {"001", Value::number(1), nullptr},
      {"1,234.5", Value::number(1234.5), "#,##0.00"},
      {"-3", Value::number(-3), nullptr},
      {"1E3", Value::number(1000), nullptr},
      {"15%", Value::number(0.15), "0%"},
      {"2020-1-5", Value::number(43835), "yyyy/m/d"},
      {"2020/1/5", Value::number(43835), "yyyy/m/d"},
      {"2020年1月5日", Value::number(43835), "yyyy\"年\"m\"月\"d\"日\""},
      {"true", Value::boolean(true), nullptr},
      {"FALSE", Value::boolean(false), nullptr},
      {"'001", Value::text("001"), nullptr},
      {"'=1+1", Value::text("=1+1"), nullptr},
      {"#N/A", Value::error(ErrorCode::NA), nullptr},
      {"2020-2-30", Value::text("2020-2-30"), nullptr},
      {"1,23", Value::text("1,23"), nullptr},
      {"设备名称", Value::text("设备名称"), nullptr},
      {"=", Value::text("="), nullptr},
  };
  for (const auto& c : cases) {
    const TypedInput in = readTypedInput(c.typed);
    EXPECT_FALSE(in.isFormula) << c.typed;
    EXPECT_EQ(in.value, c.value) << c.typed;
    if (c.format) {
      EXPECT_EQ(in.numberFormat, std::optional<std::string>(c.format)) << c.typed;
    } else {
      EXPECT_FALSE(in.numberFormat) << c.typed;
    }
  }
  const TypedInput f = readTypedInput("=ROUND(RC[-2]*RC[-1]/100,0)");
  EXPECT_TRUE(f.isFormula);
  EXPECT_EQ(f.formulaText, "=ROUND(RC[-2]*RC[-1]/100,0)");
}

}  // namespace
}  // namespace engine
