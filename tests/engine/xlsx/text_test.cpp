// Text is valid Unicode by construction: what the model holds saves and loads back equal,
// whatever the characters; the _xHHHH_ escapes of the format read back, surrogate pairs too.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/base/unicode.h"
#include "engine/model/errors.h"
#include "engine/xlsx/xlsx.h"
#include "tests/engine/xlsx/test_files.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

// A random text drawn from the characters that are hard for XML and for the format: controls,
// the two noncharacters XML forbids, characters beyond the BMP, and the underscore forms of
// the format's own escapes.
std::string randomText(std::mt19937& random) {
  static const char32_t awkward[] = {0x0,      0x1,    0x9,    0xA,    0xD,    0x1B,   0x7F,
                                     0x85,     0xFFFD, 0xFFFE, 0xFFFF, 0xD7FF, 0xE000, 0x1F600,
                                     0x10FFFF, '_',    'x',    '<',    '&',    '"',    0x4E2D};
  static const char* const pieces[] = {"_x0041_", "_xD83D_", "_xD83D__xDE00_", "_x005F_",
                                       "_X000d_", "_x",      "_xFFFF_"};
  std::string s;
  const int n = std::uniform_int_distribution<int>(1, 12)(random);
  for (int i = 0; i < n; ++i) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        appendUtf8(s, awkward[random() % std::size(awkward)]);
        break;
      case 1:
        s += pieces[random() % std::size(pieces)];
        break;
      case 2: {
        char32_t c = std::uniform_int_distribution<unsigned>(0, 0x10FFFF)(random);
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        appendUtf8(s, c);
        break;
      }
      default:
        s += static_cast<char>('a' + random() % 26);
    }
  }
  return s;
}

TEST(Text, WhateverTheModelHoldsSavesAndLoadsBackEqual) {
  TempDir dir;
  std::mt19937 random(20261213);
  Workbook book;
  Worksheet& ws = book.addSheet("Text");
  std::vector<std::string> texts;
  // Found by fuzzing: an escape look-alike right before a character the writer escapes.
  const std::string found[] = {std::string("_xDE3D\0", 7), "_x0041\x01", "_X00aF\xEF\xBF\xBE"};
  for (int row = 1; row <= 3000; ++row) {
    texts.push_back(row <= 3 ? found[row - 1] : randomText(random));
    ws.setValue({row, 1}, Value::text(texts.back()));
  }
  save(book, dir / "t.xlsx");
  LoadResult loaded = load(dir / "t.xlsx");
  Worksheet& back = loaded.workbook->sheet(0);
  for (int row = 1; row <= 3000; ++row) {
    const Value v = back.value({row, 1});
    ASSERT_TRUE(v.isText()) << row;
    EXPECT_EQ(v.asText(), texts[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
}

// What other producers write: an emoji as its escaped surrogate pair, a lone half kept as the
// text it is, noncharacters, and the literal underscore.
TEST(Text, EscapesOfTheFormatReadBack) {
  TempDir dir;
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  auto parts = testing::minimalPackage(
      "<row r=\"1\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t>_xD83D__xDE00_</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>a_xD800_b</t></is></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>_xFFFF__x0001__x005F_x0041_</t></is></c>"
      "</row>");
  testing::writeBytes(dir / "in.xlsx", testing::zipOf(parts));
  LoadResult loaded = load(dir / "in.xlsx");
  Worksheet& ws = loaded.workbook->sheet(0);
  EXPECT_EQ(ws.value({1, 1}).asText(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ws.value({1, 2}).asText(), "a_xD800_b");
  EXPECT_EQ(ws.value({1, 3}).asText(), "\xEF\xBF\xBF\x01_x0041_");
  // A later change and save keep every one of them, and the file loads again.
  ws.setValue({2, 1}, Value::number(1));
  save(*loaded.workbook, dir / "out.xlsx");
  LoadResult again = load(dir / "out.xlsx");
  for (int col = 1; col <= 3; ++col)
    EXPECT_EQ(again.workbook->sheet(0).value({1, col}), ws.value({1, col})) << col;
}

TEST(Text, BytesThatAreNoUnicodeNeverEnterTheModel) {
  Workbook book;
  Worksheet& ws = book.addSheet("S");
  const char* const invalid[] = {"\xED\xA0\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xF4\x90\x80\x80",
                                 "a\xFF",        "\x80",     "\xE4\xB8"};
  for (const char* s : invalid) {
    SCOPED_TRACE(s);
    EXPECT_THROW(ws.enterText({1, 1}, s), Refused);
    EXPECT_THROW(ws.setValue({1, 1}, Value::text(s)), Refused);
    EXPECT_THROW(ws.enterText({1, 1}, std::string("=\"") + s + "\""), Refused);
    EXPECT_THROW(book.addSheet(s), Refused);
  }
  EXPECT_TRUE(ws.value({1, 1}).isEmpty());
  ws.enterText({1, 1}, "\xEF\xBF\xBE");  // U+FFFE is a character; the writer escapes it
  EXPECT_EQ(ws.value({1, 1}).asText(), "\xEF\xBF\xBE");
}

}  // namespace
}  // namespace engine::xlsx
