// Files we write open in LibreOffice Calc with the same values, and files it writes load here
// intact. Needs soffice (and python3-uno for the unlock check); skipped when it is missing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/formula/formula.h"
#include "engine/model/protection.h"
#include "engine/xlsx/xlsx.h"
#include "tests/engine/formula/case_file.h"
#include "tests/engine/xlsx/sample_workbook.h"
#include "tests/engine/xlsx/test_files.h"
#include "tests/support/libreoffice.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

using test_support::haveSoffice;
using test_support::readCsv;
using test_support::runCommand;

std::filesystem::path convert(const TempDir& dir, const std::filesystem::path& file,
                              const std::string& filter, const std::string& extension) {
  return test_support::convertWithLibreOffice(dir, file, filter, extension);
}

TEST(LibreOffice, RecalculatesOurFormulasToOurValues) {
  PAPERGEN_NEED(haveSoffice(), "soffice");
  TempDir dir;
  Workbook book;
  Worksheet& ws = book.addSheet("公式");
  // No booleans inside ranges that COUNT or COUNTIF read: LibreOffice stores a boolean as
  // the number 1 and counts it, where the host counts only numbers.
  const char* inputs[] = {"12.5", "-3", "0", "2020-1-5", "设备", "7", "TRUE"};
  for (int i = 0; i < 7; ++i) ws.enterText({i + 1, 1}, inputs[i]);
  const char* formulas[] = {
      "=A1+A2*A6",
      "=SUM(A1:A3)",
      "=AVERAGE(A1,A2,A6)",
      "=ROUND(A1/A6,3)",
      "=ROUNDUP(-2.5,0)",
      "=ROUNDDOWN(2.789,1)",
      "=INT(-A1)",
      "=ABS(A2)",
      "=MAX(A1:A6)",
      "=MIN(A1:A6)",
      "=COUNT(A1:A6)",
      "=COUNTA(A1:A7)",
      "=IF(A1>10,\"big\",\"small\")",
      "=A5&\"-\"&A6",
      "=LEN(A5&\"ab\")",
      "=LEFT(\"abcdef\",2)",
      "=MID(\"abcdef\",2,3)",
      "=RIGHT(\"abcdef\",2)",
      "=YEAR(A4)*100+MONTH(A4)",
      "=DAY(A4)",
      "=DATE(2021,13,1)-DATE(2021,1,1)",
      "=A1/A3",
      "=IFERROR(A1/A3,-1)",
      "=AND(A7,A1>0)",
      "=OR(A2>0,A3>0)",
      "=NOT(A7)",
      "=SUMIF(A1:A3,\">0\")",
      "=COUNTIF(A1:A6,\">=0\")",
      "=SUMPRODUCT(A1:A2,A2:A3)",
      "=ISBLANK(A9)",
      "=ISNUMBER(A5)",
      "=A1>A6",
      "=\"x\"=\"X\"",
      "=CONCATENATE(\"a\",1,\"b\")",
      "=VALUE(\"12.5\")+1",
      "=2^10-1E3",
      "=-A2^2",
      "=(A1+A2)*(A6-A3)/4",
      "=TEXT(A1,\"0.00\")",
  };
  int n = 0;
  for (const char* f : formulas) {
    SCOPED_TRACE(f);
    ASSERT_NO_THROW(ws.enterText({++n, 2}, f));
  }
  save(book, dir / "formulas.xlsx");

  auto csv = readCsv(convert(dir, dir / "formulas.xlsx", test_support::csvFilter(), "csv"));
  ASSERT_GE(csv.size(), static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    SCOPED_TRACE(formulas[r - 1]);
    ASSERT_GE(csv[r - 1].size(), 2u);
    const std::string& theirs = csv[r - 1][1];
    Value ours = ws.value({r, 2});
    if (ours.isNumber()) {
      double d = 0;
      std::istringstream(theirs) >> d;
      EXPECT_NEAR(d, ours.asNumber(), 1e-9 * std::max(1.0, std::fabs(ours.asNumber()))) << theirs;
    } else {
      EXPECT_EQ(theirs, ours.toDisplayText());
    }
  }
}

TEST(LibreOffice, WorkbookItSavesLoadsHereIntact) {
  PAPERGEN_NEED(haveSoffice(), "soffice");
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "ours.xlsx");
  std::filesystem::path theirs = convert(dir, dir / "ours.xlsx", "xlsx:Calc MS Excel 2007 XML", "xlsx");
  std::filesystem::rename(theirs, dir / "theirs.xlsx");
  LoadResult r = load(dir / "theirs.xlsx");
  Workbook& back = *r.workbook;

  ASSERT_EQ(back.sheetCount(), book->sheetCount());
  for (std::size_t i = 0; i < book->sheetCount(); ++i) {
    EXPECT_EQ(back.sheet(i).name(), book->sheet(i).name());
    // LibreOffice has no "very hidden": it writes such a sheet as hidden.
    Visibility expected = book->sheet(i).visibility() == Visibility::VeryHidden ? Visibility::Hidden
                                                                                : book->sheet(i).visibility();
    EXPECT_EQ(back.sheet(i).visibility(), expected) << book->sheet(i).name();
  }
  EXPECT_EQ(back.activeSheet().name(), "数据");

  Worksheet& data = *back.findSheet("数据");
  Worksheet& home = *back.findSheet("首页");
  EXPECT_EQ(home.value({1, 1}), Value::text("目录"));
  EXPECT_EQ(home.value({3, 1}), Value::text("a < b & \"c\" > d\ttab\nline"));
  EXPECT_EQ(home.value({6, 2}), Value::number(-1234.5678));
  EXPECT_EQ(home.value({6, 4}), Value::boolean(true));
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(data.formulaA1({row, 2}), book->findSheet("数据")->formulaA1({row, 2}));
    EXPECT_EQ(data.value({row, 2}), book->findSheet("数据")->value({row, 2}));
  }

  const Style& a1 = back.styles().get(data.cellAt({1, 1})->style);
  EXPECT_TRUE(a1.font.bold);
  EXPECT_TRUE(a1.font.italic);
  EXPECT_EQ(a1.font.name, "Arial");
  EXPECT_EQ(a1.font.size, 12);
  EXPECT_EQ(a1.fill.pattern, Pattern::Solid);
  auto rgbOf = [](const Color& c) { return c.kind == Color::Kind::Rgb ? c.rgb : paletteRgb(c.index); };
  EXPECT_EQ(rgbOf(a1.fill.foreground), paletteRgb(15));
  EXPECT_EQ(rgbOf(a1.font.color), paletteRgb(3));
  EXPECT_EQ(a1.numberFormat, "0.00");
  const Style& b1 = back.styles().get(data.cellAt({1, 2})->style);
  EXPECT_EQ(b1.borders.left.style, BorderStyle::Thin);
  EXPECT_EQ(b1.borders.top.style, BorderStyle::Double);
  EXPECT_EQ(b1.alignment.horizontal, HAlign::Center);
  EXPECT_TRUE(b1.alignment.wrap);
  EXPECT_FALSE(back.styles().get(data.cellAt({2, 1})->style).locked);
  EXPECT_EQ(data.merges().size(), 2u);
  EXPECT_EQ(data.rowBreaks(), (std::vector<int>{27, 53}));
  EXPECT_TRUE(data.columnInfo(4).hidden);
  EXPECT_NEAR(*data.columnInfo(1).width, 12.5, 0.1);

  // Protection as it wrote it unlocks here with the same password.
  ASSERT_TRUE(data.isProtected());
  EXPECT_TRUE(data.protection().options.allowFormattingCells);
  EXPECT_FALSE(verifyPassword(data.protection().password, "wrong"));
  EXPECT_TRUE(verifyPassword(data.protection().password, testing::kPassword));
  data.unprotect(testing::kPassword);
  EXPECT_FALSE(data.isProtected());
  // Workbook structure protection is not compared: LibreOffice 7.4 writes an empty
  // <workbookProtection/> for any workbook it saves as OOXML, its own protection included.
}

TEST(LibreOffice, ProtectionWeWriteUnlocksThereWithItsPassword) {
  PAPERGEN_NEED(haveSoffice(), "soffice");
  // Debian's own interpreter: python3-uno installs its module there, not in other pythons.
  PAPERGEN_NEED(test_support::havePythonUno(), "python3-uno");
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "protected.xlsx");
  std::string out =
      runCommand("timeout 240 /usr/bin/python3 '" PAPERGEN_XLSX_TEST_DIR "/libreoffice_unprotect.py' '" +
                 (dir / "uno-profile").string() + "' '" + (dir / "protected.xlsx").string() + "' '数据' '" +
                 testing::kPassword + "' 2>&1");
  EXPECT_NE(out.find("sheet_protected True"), std::string::npos) << out;
  EXPECT_NE(out.find("sheet_after_wrong True"), std::string::npos) << out;
  EXPECT_NE(out.find("sheet_after_right False"), std::string::npos) << out;
  // The script also reports the workbook's structure protection, but LibreOffice 7.4 reads
  // none from any OOXML file (nor keeps its own through a save), so there is nothing to assert.
}

namespace cases = engine::formula::cases;

// Numbers as a spreadsheet shows them (15 significant digits), the rest exactly.
bool sameValue(const Value& ours, const Value& theirs) {
  if (ours.isNumber() && theirs.isNumber())
    return std::fabs(ours.asNumber() - theirs.asNumber()) <=
               1e-14 * std::max(1.0, std::fabs(ours.asNumber())) ||
           ours.toDisplayText() == theirs.toDisplayText();
  if (ours.isText() && theirs.isEmpty()) return ours.asText().empty();
  return ours == theirs;
}

// Every case of the formula case files, one workbook per group, recalculated by LibreOffice:
// its values must be the expected ones, except where a case names the convention in which
// LibreOffice differs (those are listed, not failed).
TEST(LibreOffice, ComputesTheFormulaCasesAsExpected) {
  PAPERGEN_NEED(haveSoffice(), "soffice");
  TempDir dir;
  const std::string ownSheet = "本表";
  struct Check {
    const cases::CaseGroup* group;
    const cases::CaseCell* cell;
    std::string file;
  };
  std::vector<cases::CaseGroup> groups;
  for (const auto& f : cases::caseFiles(PAPERGEN_FORMULA_CASES_DIR)) {
    auto g = cases::readCaseFile(f);
    groups.insert(groups.end(), g.begin(), g.end());
  }
  std::vector<Check> checks;
  std::string inputs;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    Workbook book;
    book.addSheet(ownSheet);
    for (const auto& c : groups[i].cells) {
      const std::string sheet = c.sheet.empty() ? ownSheet : c.sheet;
      if (!book.findSheet(sheet)) book.addSheet(sheet);
    }
    for (const auto& c : groups[i].cells) {
      Worksheet& ws = *book.findSheet(c.sheet.empty() ? ownSheet : c.sheet);
      if (c.content.empty()) {
      } else if (c.content[0] == '=') {
        try {
          ws.setFormula(c.cell, formula::Formula::parse(c.content, c.cell));
        } catch (const formula::ParseError& e) {
          ADD_FAILURE() << groups[i].file << ":" << c.line << ": " << e.what();
        }
      } else {
        ws.setValue(c.cell, cases::parseConstant(c.content));
      }
      if (c.expected && c.sheet.empty()) checks.push_back({&groups[i], &c, "g" + std::to_string(i)});
    }
    const std::string name = "g" + std::to_string(i) + ".xlsx";
    save(book, dir / name);
    inputs += " '" + (dir / name).string() + "'";
  }
  // Saved again by LibreOffice, each formula's cell holds the value it computed.
  const std::filesystem::path out = dir / "converted";
  const std::string command =
      "cd '" + dir.path().string() + "' && timeout 600 soffice --headless --norestore " +
      "-env:UserInstallation=file://" + test_support::makeLibreOfficeProfile(dir).string() +
      " --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir '" + out.string() + "'" + inputs + " 2>&1";
  const std::string log = runCommand(command);
  std::map<std::string, LoadResult> books;
  int differences = 0, conventions = 0;
  for (const Check& k : checks) {
    auto it = books.find(k.file);
    if (it == books.end()) {
      const auto file = out / (k.file + ".xlsx");
      ASSERT_TRUE(std::filesystem::exists(file)) << command << "\n" << log;
      it = books.emplace(k.file, load(file)).first;
    }
    const Cell* cell = it->second.workbook->findSheet(ownSheet)->cellAt(k.cell->cell);
    const Value theirs = cell ? cell->value : Value();
    const std::string where = k.group->file + ":" + std::to_string(k.cell->line) + " [" + k.group->title +
                              "] " + k.cell->content + ": expected " + k.cell->expected->toDisplayText() +
                              ", LibreOffice " + theirs.toDisplayText();
    const bool same = sameValue(*k.cell->expected, theirs);
    if (!k.cell->libreOfficeDiffers.empty()) {
      ++conventions;
      std::printf("LibreOffice's convention (%s): %s%s\n", k.cell->libreOfficeDiffers.c_str(), where.c_str(),
                  same ? " (agrees now)" : "");
    } else if (!same) {
      ++differences;
      ADD_FAILURE() << where;
    }
  }
  std::printf("%zu cases compared, %d differ, %d follow LibreOffice's own conventions\n", checks.size(),
              differences, conventions);
}

}  // namespace
}  // namespace engine::xlsx
