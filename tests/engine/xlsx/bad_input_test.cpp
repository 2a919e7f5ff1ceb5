// Damaged and hostile files: each is refused with an error naming the file, the part and,
// for XML, the line; parts the model does not keep are skipped with a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/xlsx/xlsx.h"
#include "engine/xlsx/zip_format.h"
#include "tests/engine/xlsx/sample_workbook.h"
#include "tests/engine/xlsx/test_files.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

// What a failed load reported: the part inside the package, empty for the package itself, the XML
// line, 0 where none applies, and the message.
struct Failure {
  std::string part;
  int line;
  std::string what;
};

// Loads expecting a FileError, checks that it names the file, and returns its details; a load that
// succeeds records a failure and returns an empty Failure, so the caller's checks fail as well.
Failure loadFailure(const std::filesystem::path& file, const Limits& limits = {}) {
  try {
    load(file, limits);
  } catch (const FileError& e) {
    EXPECT_EQ(e.file(), file.string());
    return {e.part(), e.line(), e.what()};
  }
  ADD_FAILURE() << "loaded without complaint";
  return {};
}

TEST(BadInput, DamagedPackagesNameTheProblem) {
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "good.xlsx");
  // The sample saved whole, kept as bytes so that a prefix of it can serve as a truncated file.
  std::string good = testing::readBytes(dir / "good.xlsx");

  // Three builders over the minimal package: one part replaced, one part removed, or the first
  // sheet's rows replaced.
  auto withPart = [](const std::string& name, const std::string& data) {
    auto parts = testing::minimalPackage();
    parts[name] = data;
    return testing::zipOf(parts);
  };
  auto without = [](const std::string& name) {
    auto parts = testing::minimalPackage();
    parts.erase(name);
    return testing::zipOf(parts);
  };
  auto sheet = [](const std::string& data) { return testing::zipOf(testing::minimalPackage(data)); };
  // 600 nested parentheses, and below 300 nested elements, each past the 256 levels the reader
  // accepts.
  std::string deepFormula =
      "<row r=\"1\"><c r=\"A1\"><f>" + std::string(600, '(') + "1" + std::string(600, ')') + "</f></c></row>";
  std::string deepXml;
  for (int i = 0; i < 300; ++i) deepXml += "<x>";

  struct Case {
    const char* label;
    std::string bytes;
    std::string part;
    int line;
    std::string expected;
  };
  const Case cases[] = {
      {"not a zip", "PK? no, just text", "", 0, "not a zip package"},
      {"truncated", good.substr(0, good.size() * 2 / 3), "", 0, "no end of central directory"},
      {"no content types", without("[Content_Types].xml"), "[Content_Types].xml", 0, "not an OOXML workbook"},
      {"no workbook part", without("xl/workbook.xml"), "xl/workbook.xml", 0, "workbook part is missing"},
      {"no sheet part", without("xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml", 0, "is missing"},
      {"a text document",
       withPart("[Content_Types].xml",
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
                "PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "wordprocessingml.document.main+xml\"/></Types>"),
       "xl/workbook.xml", 0, "not a spreadsheet workbook"},
      {"broken XML", sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), "xl/worksheets/sheet1.xml", 3,
       "malformed XML"},
      {"cell beyond the last column", sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
       "xl/worksheets/sheet1.xml", 3, "\"XFE1\" is outside the sheet"},
      {"row beyond the last row", sheet("<row r=\"1048577\"/>"), "xl/worksheets/sheet1.xml", 3,
       "outside the sheet"},
      {"formula too deep", sheet(deepFormula), "xl/worksheets/sheet1.xml", 3, "nested deeper than 256"},
      {"formula too deep, merge after it",
       withPart(
           "xl/worksheets/sheet1.xml",
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n<sheetData>\n" +
               deepFormula +
               "\n</sheetData>\n<mergeCells count=\"1\">\n<mergeCell ref=\"A5:B5\"/>"
               "</mergeCells></worksheet>"),
       "xl/worksheets/sheet1.xml", 3, "nested deeper than 256"},
      {"XML too deep", sheet(deepXml), "xl/worksheets/sheet1.xml", 3, "nested deeper than 256"},
      {"missing shared string", sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"),
       "xl/worksheets/sheet1.xml", 3, "shared string 7"},
      {"not a number", sheet("<row r=\"1\"><c r=\"B1\"><v>12abc</v></c></row>"), "xl/worksheets/sheet1.xml",
       3, "not a number"},
      {"undefined style", sheet("<row r=\"1\"><c r=\"B1\" s=\"9\"><v>1</v></c></row>"),
       "xl/worksheets/sheet1.xml", 3, "style index 9"},
      {"formula too long", sheet("<row r=\"1\"><c r=\"A1\"><f>1" + std::string(8192, '0') + "</f></c></row>"),
       "xl/worksheets/sheet1.xml", 3, "longer than 8192 characters"},
      {"spin count that makes every command hang",
       withPart(
           "xl/worksheets/sheet1.xml",
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n<sheetData/>\n"
           "<sheetProtection algorithmName=\"SHA-512\" hashValue=\"AAAA\" saltValue=\"AAAA\" "
           "spinCount=\"2147483648\" sheet=\"1\"/></worksheet>"),
       "xl/worksheets/sheet1.xml", 3, "spinCount 2147483648 is above the 100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::writeBytes(dir / "bad.xlsx", c.bytes);
    Failure f = loadFailure(dir / "bad.xlsx");
    EXPECT_EQ(f.part, c.part);
    EXPECT_EQ(f.line, c.line);
    EXPECT_NE(f.what.find(c.expected), std::string::npos) << f.what;
  }
}

TEST(BadInput, ErrorDeepInALargeSheetNamesItsLine) {
  // Large enough for the reader to parse on its own thread.
  TempDir dir;
  std::string rows;
  for (int r = 1; r <= 100000; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
            std::to_string(r) + "</v></c><c r=\"B" + std::to_string(r) + "\"><v>1.5</v></c></row>\n";
  // The package without the bad row is kept for the CRC check below.
  std::string good = testing::zipOf(testing::minimalPackage(rows));
  // The expected error names style index 3, so this last row fails only after all the good ones
  // are read.
  rows += "<row r=\"100001\"><c r=\"A100001\" s=\"3\"><v>1</v></c></row>\n";
  testing::writeBytes(dir / "big.xlsx", testing::zipOf(testing::minimalPackage(rows)));
  Failure f = loadFailure(dir / "big.xlsx");
  EXPECT_EQ(f.part, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(f.line, 100003);  // two lines of markup before the first row
  EXPECT_NE(f.what.find("style index 3"), std::string::npos) << f.what;

  // Damage found only once the whole part is inflated still fails the load.
  std::size_t dir0 = zipfmt::get32(good, good.size() - zipfmt::kEndRecordSize + 16);
  std::size_t at = good.find("xl/worksheets/sheet1.xml", dir0) - zipfmt::kCentralHeaderSize;
  // Byte 16 of a central header starts the stored CRC-32, so flipping a bit there leaves the data
  // unchanged but no longer matching once inflated.
  good[at + 16] ^= 0x40;
  testing::writeBytes(dir / "crc.xlsx", good);
  f = loadFailure(dir / "crc.xlsx");
  EXPECT_EQ(f.part, "xl/worksheets/sheet1.xml");
  EXPECT_NE(f.what.find("CRC"), std::string::npos) << f.what;
}

// Small files that ask for a lot: each is refused with a clear error before the memory is
// given, not after (200 sheets on one part holding the last row once took more than 6 GiB
// before they failed), and a sheet reaching the last row costs only what it holds.
// What is not a file of bytes, or far too large to be a workbook, is refused before a byte is
// read: a FIFO would wait for a writer forever, a sparse file of gigabytes would be read whole.
TEST(BadInput, WhatIsNoWorkbookFileIsRefusedBeforeItIsRead) {
  TempDir dir;
  const auto fifo = dir / "book.xlsx";
  // A FIFO and a directory are not regular files, and both are refused by type before any read
  // could wait or fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(loadFailure(fifo).what.find("not a regular file"), std::string::npos);
  EXPECT_NE(loadFailure(dir.path()).what.find("not a regular file"), std::string::npos);
  const auto sparse = dir / "sparse.xlsx";
  test_support::writeFile(sparse, "");
  // Resizing without writing makes a sparse file of 3 << 30 = 3221225472 bytes, over the 1 GiB the
  // message names.
  std::filesystem::resize_file(sparse, 3ull << 30);
  const Failure huge = loadFailure(sparse);
  EXPECT_NE(huge.what.find("the file is 3221225472 bytes, more than the 1073741824 a workbook may have here"),
            std::string::npos)
      << huge.what;
}

// A merge the model refuses is skipped with a warning; thousands of them are one warning that
// counts them, not thousands of lines.
TEST(BadInput, RefusedMergesAreCountedInOneWarning) {
  auto parts = testing::minimalPackage();
  std::string merges;
  // 2000 merges of the same range: one is kept and the other 1999 are refused, all reported in a
  // single counted warning.
  for (int i = 0; i < 2000; ++i) merges += "<mergeCell ref=\"A1:B2\"/>";
  std::string& sheet = parts["xl/worksheets/sheet1.xml"];
  sheet.insert(sheet.find("</worksheet>"), "<mergeCells>" + merges + "</mergeCells>");
  const auto loaded = loadBytes(testing::zipOf(parts), "merges.xlsx");
  ASSERT_EQ(loaded.warnings.size(), 1U);
  EXPECT_EQ(loaded.warnings[0].find(
                "xl/worksheets/sheet1.xml: 1999 merged ranges skipped; the first, A1:B2 skipped:"),
            0U)
      << loaded.warnings[0];
}

TEST(BadInput, SmallFilesThatAskForMuchAreRefusedBeforeTheyGetIt) {
  TempDir dir;
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // Builds a workbook listing `sheets` sheets that all point at relationship rId1, the one sheet
  // part.
  auto manySheetsOnOnePart = [&](int sheets, const std::string& rows) {
    auto parts = testing::minimalPackage(rows);
    std::string list;
    for (int i = 1; i <= sheets; ++i)
      list +=
          "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId1\"/>";
    parts["xl/workbook.xml"] =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
        rel + "\"><sheets>" + list + "</sheets></workbook>";
    return testing::zipOf(parts);
  };
  const std::string lastRow = "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row>";
  std::string manyCells;
  // 2000 rows of one cell each, twice the cell limit set below.
  for (int r = 1; r <= 2000; ++r)
    manyCells +=
        "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>1</v></c></row>";
  // Limits low enough that 2000 cells or 4 sheets exceed them.
  Limits few;
  few.maxCells = 1000;
  few.maxSheets = 3;
  struct Case {
    const char* label;
    std::string bytes;
    Limits limits;
    std::string expected;
  };
  // The shared part is refused as soon as a second sheet names it, before the 200 sheets are read;
  // the other two cases check the cell limit and the sheet count against `few`.
  const Case cases[] = {
      {"200 sheets on one part holding the last row",
       manySheetsOnOnePart(200, lastRow),
       {},
       "sheets \"S1\" and \"S2\" both name the part xl/worksheets/sheet1.xml"},
      {"more cells than the limit", testing::zipOf(testing::minimalPackage(manyCells)), few,
       "sheet \"S\" takes the workbook past 1000 cells and formatted rows"},
      {"more sheets than the limit", manySheetsOnOnePart(4, ""), few, "lists 4 sheets, more than the 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::writeBytes(dir / "hostile.xlsx", c.bytes);
    Failure f = loadFailure(dir / "hostile.xlsx", c.limits);
    EXPECT_NE(f.what.find(c.expected), std::string::npos) << f.what;
  }
  // A sheet reaching the last row holds that one row.
  testing::writeBytes(dir / "tall.xlsx", testing::zipOf(testing::minimalPackage(lastRow)));
  // The last row loads as one row: nextRow steps from 0 to it and from it to 0, the end.
  const auto tall = load(dir / "tall.xlsx").workbook;
  const Worksheet& ws = tall->sheet(0);
  EXPECT_EQ(ws.maxRow(), 1048576);
  EXPECT_EQ(ws.nextRow(0), 1048576);
  EXPECT_EQ(ws.nextRow(1048576), 0);
  EXPECT_EQ(ws.cellAt({1048576, 1})->value, Value::number(1));
}

TEST(BadInput, ZipBombIsRefusedBeforeItUnpacks) {
  TempDir dir;
  std::string rows(8 << 20, ' ');  // 8 MiB of nothing deflates about 1000:1
  std::string bomb = testing::zipOf(testing::minimalPackage(rows));

  Limits strict;
  // A ratio limit of 100 is far below what 8 MiB of spaces reach, so the sheet part is refused for
  // its ratio.
  strict.maxCompressionRatio = 100;
  testing::writeBytes(dir / "bomb.xlsx", bomb);
  Failure f = loadFailure(dir / "bomb.xlsx", strict);
  EXPECT_EQ(f.part, "xl/worksheets/sheet1.xml");
  EXPECT_NE(f.what.find("compression ratio"), std::string::npos) << f.what;

  // An entry that claims 3 GiB is refused from the directory alone, before any allocation.
  std::size_t dir0 = zipfmt::get32(bomb, bomb.size() - zipfmt::kEndRecordSize + 16);
  std::size_t at = bomb.find("xl/worksheets/sheet1.xml", dir0) - zipfmt::kCentralHeaderSize;
  // Bytes 24 to 27 of the central header hold the uncompressed size, little-endian, so these four
  // bytes claim 0xC0000000, which is 3 GiB.
  bomb[at + 24] = 0, bomb[at + 25] = 0, bomb[at + 26] = 0, bomb[at + 27] = static_cast<char>(0xC0);
  testing::writeBytes(dir / "claims.xlsx", bomb);
  // Under the default limits that claim alone fails the load, and the error names the part.
  f = loadFailure(dir / "claims.xlsx");
  EXPECT_EQ(f.part, "xl/worksheets/sheet1.xml");
  EXPECT_NE(f.what.find("more than the limit"), std::string::npos) << f.what;
}

TEST(BadInput, ReadsWhatOtherProducersWrite) {
  // Cells without references, inline and rich strings, shared formulas, a legacy password.
  TempDir dir;
  // The first row has no references, so its cells take their places from order; A3's shared
  // formula spans A3:A5 and A4 reuses it through si; row 7 comes twice and out of column order,
  // after row 6.
  auto parts = testing::minimalPackage(
      "<row><c><v>1</v></c><c t=\"inlineStr\"><is><r><t>rich </t></r><r><t>text</t></r></is></c></row>"
      "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" ref=\"A3:A5\" si=\"0\">A1+1</f><v>2</v></c></row>"
      "<row r=\"4\"><c r=\"A4\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"str\"><f>_xlfn.CONCAT(\"a\",\"b\")</f><v>ab</v></c></row>"
      "<row r=\"7\"><c r=\"C7\"><v>3</v></c><c r=\"A7\"><v>1</v></c></row>"
      "<row r=\"6\"><c r=\"A6\"><v>6</v></c></row><row r=\"7\"><c r=\"B7\"><v>2</v></c></row>");
  std::string& sheet = parts["xl/worksheets/sheet1.xml"];
  // A hex password attribute is read as a 16-bit legacy hash rather than a salted one.
  sheet.insert(sheet.find("</worksheet>"), "<sheetProtection password=\"CC3D\" sheet=\"1\"/>");
  testing::writeBytes(dir / "other.xlsx", testing::zipOf(parts));
  LoadResult r = load(dir / "other.xlsx");
  Worksheet& ws = r.workbook->sheet(0);
  EXPECT_EQ(ws.cellAt({1, 1})->value, Value::number(1));
  EXPECT_EQ(ws.cellAt({1, 2})->value, Value::text("rich text"));
  EXPECT_EQ(ws.formulaA1({4, 1}), "=A2+1");  // the master's A1+1, one row down
  EXPECT_EQ(ws.value({4, 1}), Value::number(1));
  // Rows and cells out of order still end up sorted, none lost.
  std::vector<int> columns;
  for (const CellEntry& e : ws.rowCells(7)) columns.push_back(e.col);
  // Row 7's cells, given as C7 and A7 and then B7 in a second row element, end up in one row
  // sorted by column.
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ws.cellAt({7, 3})->value, Value::number(3));
  EXPECT_EQ(ws.cellAt({6, 1})->value, Value::number(6));
  EXPECT_TRUE(ws.isProtected());
  ASSERT_TRUE(ws.protection().password.legacy);
  EXPECT_EQ(*ws.protection().password.legacy, 0xCC3D);
}

}  // namespace
}  // namespace engine::xlsx
