// The adapter's buffer, without an office: what typed input becomes, how buffered writes are
// grouped into array calls, and the formula grammar both ways.
#include <gtest/gtest.h>

#include "library/host/error.h"
#include "library/host/office/cell_buffer.h"
#include "library/host/office/formula_syntax.h"
#include "library/host/office/units.h"

namespace {

using host::Area;
using host::office::CellContent;
using Kind = CellContent::Kind;

TEST(OfficeBuffer, TypedInputIsReadAsTheCommandsHostReadsIt) {
  struct Case {
    const char* typed;
    Kind kind;
    const char* arrayText;  // nullptr: written alone, as a text
  };
  const Case cases[] = {
      {"001", Kind::Number, "1"},
      {"15%", Kind::Number, "0.15"},
      {"2020/1/5", Kind::Number, "43835"},
      {"设备底稿编号：007", Kind::Text, "设备底稿编号：007"},
      {"'007", Kind::Text, nullptr},
      {"", Kind::Empty, ""},
      {"=SUM(A1:B2,3)", Kind::Formula, "=SUM(A1:B2;3)"},
  };
  for (const auto& c : cases) {
    const CellContent content = CellContent::typed(c.typed, false, 5, 3);
    EXPECT_EQ(content.kind, c.kind) << c.typed;
    const auto text = content.arrayText();
    if (c.arrayText) EXPECT_EQ(text.value_or("(alone)"), c.arrayText) << c.typed;
    else EXPECT_FALSE(text) << c.typed;
  }
  EXPECT_TRUE(CellContent::typed("2020/1/5", false, 1, 1).constant()->isDate());
  EXPECT_EQ(CellContent::typed("15%", false, 1, 1).numberFormat.value_or(""), "0%");
}

TEST(OfficeBuffer, R1C1FormulasBecomeA1AtTheirOwnCell) {
  EXPECT_EQ(CellContent::typed("=ROUND(RC[-2]*RC[-1]/100,0)", true, 5, 37).text, "=ROUND(AI5*AJ5/100;0)");
  EXPECT_EQ(CellContent::typed("=R1C3-RC[-27]", true, 9, 36).text, "=$C$1-I9");
  EXPECT_THROW(CellContent::typed("=SUM(", true, 1, 1), host::Error);
}

TEST(OfficeBuffer, WritesGoAsFewRectanglesAsTheirShapeAllows) {
  host::office::PendingWrites w;
  for (int row = 5; row <= 7; ++row)
    for (int col : {1, 2, 35, 36}) w.put(row, col, CellContent::typed("1", false, row, col));
  w.put(9, 1, CellContent::typed("x", false, 9, 1));
  const auto blocks = w.blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].area, (Area{5, 1, 7, 2}));
  EXPECT_EQ(blocks[1].area, (Area{5, 35, 7, 36}));
  EXPECT_EQ(blocks[2].area, (Area{9, 1, 9, 1}));
  EXPECT_EQ(blocks[0].cells.size(), 6u);
}

TEST(OfficeBuffer, FormulaGrammarBothWays) {
  struct Case {
    const char* commands;
    const char* office;
  };
  const Case cases[] = {
      {"=SUM(A1:B2,C3)", "=SUM(A1:B2;C3)"},
      {"=机器设备参数表!C5&\"a,b\"", "=$机器设备参数表.C5&\"a,b\""},
      {"=SUM('a b'!A1:B2,1.5)", "=SUM($'a b'.A1:B2;1.5)"},
      {"=IF(A1<>0,\"x;y\",0.4)", "=IF(A1<>0;\"x;y\";0.4)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::office::toOfficeGrammar(c.commands), c.office);
    EXPECT_EQ(host::office::fromOfficeGrammar(c.office), c.commands);
  }
  // The office repeats the sheet after the colon; the commands' form does not.
  EXPECT_EQ(host::office::fromOfficeGrammar("=SUM($S.A1:$S.B2)"), "=SUM(S!A1:B2)");
}

TEST(OfficeBuffer, UnitsReadBackAsWritten) {
  for (double w : {3.75, 5.88, 12.38, 9.13, 0.0, 255.0})
    EXPECT_DOUBLE_EQ(host::office::widthFromOffice(host::office::widthToOffice(w)), w) << w;
  for (double h : {20.0, 35.0, 11.25, 137.25, 409.0})
    EXPECT_DOUBLE_EQ(host::office::heightFromOffice(host::office::heightToOffice(h)), h) << h;
  for (int i = 1; i <= 56; ++i) {
    const auto back = host::office::paletteIndex(host::office::paletteColor(i));
    ASSERT_TRUE(back);
    // The palette repeats a few colours; the first index of a colour stands for it.
    EXPECT_EQ(host::office::paletteColor(*back), host::office::paletteColor(i));
  }
}

}  // namespace
