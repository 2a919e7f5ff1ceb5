/*
 * Exercises the embedded spreadsheet host against workbooks built in code or saved into a
 * temporary folder: opening templates and files, the wording of refusals, how values cross in and
 * out, selecting and pasting, backward search, and the status bar and saved state. Each test gets
 * its own EmbeddedApplication and TempFolder, so no workbook or file carries over between tests.
 * Workbooks reach the host in one of two ways: open() reads a file, and adopt() takes over an
 * engine::Workbook built by twoSheets().
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/xlsx/xlsx.h"
#include "library/host/embedded/embedded_host.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using host::Variant;

namespace {

class EmbeddedHost : public ::testing::Test {
protected:
  // Two sheets, "数据" with A1 = 1 and B2 = "x", and "其他".
  static std::unique_ptr<engine::Workbook> twoSheets() {
    auto book = std::make_unique<engine::Workbook>();
    auto& data = book->addSheet("数据");
    data.setValue({1, 1}, engine::Value::number(1));
    data.setValue({2, 2}, engine::Value::text("x"));
    book->addSheet("其他");
    return book;
  }

  // Declared before dir_ because members initialise in declaration order, and dir_ is read from
  // the folder.
  test_support::TempFolder folder_{"papergen-host"};
  fs::path dir_ = folder_.path();
  // An instance of its own, separate from the process-wide application, so each test starts with
  // no workbooks and no status text.
  host::embedded::EmbeddedApplication app_;
};

// Opening the template twice gives two new, unsaved workbooks. Each is named from the file stem
// plus a running number, with an empty path. The file's bytes are compared before and after, so
// neither opening nor editing writes back to it.
TEST_F(EmbeddedHost, OpeningATemplateGivesNewWorkbooksAndNeverTouchesTheFile) {
  const fs::path templ = dir_ / "鹿岗设备评估底稿.xlt";
  auto book = twoSheets();
  engine::xlsx::save(*book, templ, engine::xlsx::ContentKind::Template);
  const std::string before = test_support::readFile(templ);

  host::Workbook& first = app_.open(templ);
  // Only the first copy is changed. The second copy, opened afterwards from the same file, still
  // reads 1 in A1.
  first.worksheet("数据").range("A1").setValue(99);
  host::Workbook& second = app_.open(templ);

  EXPECT_EQ(first.name(), "鹿岗设备评估底稿1");
  EXPECT_EQ(second.name(), "鹿岗设备评估底稿2");
  EXPECT_TRUE(first.path().empty());
  EXPECT_EQ(app_.workbookCount(), 2u);
  // The workbook opened last becomes the active one.
  EXPECT_EQ(&app_.activeWorkbook(), &second);
  EXPECT_EQ(second.worksheet("数据").range("A1").value(), Variant(1));
  EXPECT_EQ(test_support::readFile(templ), before);

  // A workbook file opened again is the same workbook, activated.
  const fs::path file = dir_ / "book.xlsx";
  // saveAs renames the workbook to the file name with its extension. Opening that path again
  // returns the same object rather than a third workbook, so the count stays at 2.
  first.saveAs(file);
  EXPECT_EQ(first.name(), "book.xlsx");
  EXPECT_EQ(&app_.open(file), &first);
  EXPECT_EQ(app_.workbookCount(), 2u);
  EXPECT_EQ(test_support::readFile(templ), before);
}

// The English message is for logs; a message box gets the refusal in Chinese, naming the same
// sheet and cells.
TEST_F(EmbeddedHost, EveryRefusalArrivesAsHostErrorSayingWhatAndWhere) {
  // With nothing open there is no active workbook, and asking for one throws.
  EXPECT_THROW(app_.activeWorkbook(), host::Error);
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& data = book.worksheet("数据");
  // Sheet protection, a hidden sheet and workbook structure protection set up the conditions the
  // cases below run into.
  data.protect("pw");
  book.worksheet("其他").setVisible(false);
  book.protect("pw");

  // what labels the failure output, message must appear somewhere in the English what(), and
  // inChinese must equal refusalText() in full.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
    const char* inChinese;
  };
  // The last three cases show that refusals with no wording of their own fall back to a general
  // sentence.
  const Case cases[] = {
      {"locked cell", [&] { data.range("A1").setValue(2); }, "protected",
       "工作表“数据”的A1含有锁定的单元格，且该工作表受保护，无法写入"},
      {"locked rows", [&] { data.rows("2:3").clearContents(); }, "protected",
       "工作表“数据”的第2至3行含有锁定的单元格，且该工作表受保护，无法写入"},
      {"deleting rows", [&] { data.rows("2:3").remove(host::Shift::Up); }, "protected",
       "工作表“数据”受保护，不能更改其格式、行或列"},
      {"wrong sheet password", [&] { data.unprotect("nope"); }, "password",
       "保护密码不正确，工作表“数据”仍受保护"},
      {"wrong workbook password", [&] { book.unprotect("nope"); }, "password",
       "保护密码不正确，工作簿仍受保护"},
      {"hidden sheet", [&] { book.worksheet("其他").select(); }, "hidden", "工作表“其他”已隐藏，不能选中"},
      {"structure", [&] { book.worksheet("数据").setVisible(false); }, "structure",
       "工作簿结构受保护，不能显示或隐藏工作表“数据”"},
      {"no such sheet", [&] { book.worksheet("缺少"); }, "no sheet named '缺少'",
       "工作簿中没有名为“缺少”的工作表"},
      {"bad address", [&] { data.range("A0"); }, "\"A0\" is not a cell or range address",
       "“A0”不是工作表“数据”上的单元格或区域"},
      {"missing file", [&] { app_.open(dir_ / "missing.xlsx"); }, "missing.xlsx", "表格程序拒绝了这一步操作"},
      {"hidden on cells", [&] { data.range("A1:B2").setHidden(true); }, "whole rows or columns",
       "表格程序拒绝了这一步操作"},
      {"colour", [&] { data.range("A1").setFontColorIndex(57); }, "palette",
       "对单元格设置的行高、列宽或颜色超出允许范围"},
  };
  // A call that returns normally records a failure naming its case, and the loop goes on to the
  // remaining cases.
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const host::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
      EXPECT_EQ(host::refusalText(e), c.inChinese) << c.what << ": " << e.what();
    }
  }
  // After every refused write, A1 still holds its original 1, so a refusal leaves the cell
  // unchanged.
  EXPECT_EQ(data.range("A1").value(), Variant(1));
}

// A formula the engine cannot read is the text's fault, named with its cell; a command's own
// refusal passes through in its own words.
TEST_F(EmbeddedHost, AFormulaThatCannotBeReadIsRefusedWithItsCell) {
  host::Workbook& book = app_.adopt(twoSheets());
  try {
    // "=SUM(" is unbalanced, so it cannot be parsed. The error is of kind InvalidFormula and names
    // the sheet and B2.
    book.worksheet("数据").range("B2").setFormula("=SUM(");
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.kind(), host::Refusal::InvalidFormula);
    EXPECT_EQ(host::refusalText(e), "写入工作表“数据”的B2的公式或文字无效") << e.what();
  }
  // worded() builds an error whose refusalText is exactly the text it was given.
  EXPECT_EQ(host::refusalText(host::worded("起始号不是数字")), "起始号不是数字");
}

TEST_F(EmbeddedHost, ValuesCrossAsTheHostReadsAndWritesThem) {
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& s = book.worksheet("数据");

  // setFormula with plain text is read the way typing is: "001" becomes the number 1, not text.
  s.range("C1").setFormula("001");
  EXPECT_EQ(s.range("C1").value().type(), Variant::Type::Number);
  EXPECT_EQ(s.range("C1").value(), Variant(1));

  s.range("C2").setFormula("2020/1/5");
  EXPECT_TRUE(s.range("C2").value().isDate());
  EXPECT_EQ(s.range("C2").value().toText(), "2020/1/5");
  // A date serial written directly gives the same text as the typed date above, so 43835 is
  // 2020/1/5.
  s.range("C3").setValue(Variant::date(43835));
  EXPECT_EQ(s.range("C3").value().toText(), "2020/1/5");

  // A formula that fails yields an ErrorValue, not its display text.
  s.range("C4").setFormula("=1/0");
  EXPECT_EQ(s.range("C4").value(), Variant(host::ErrorValue::Div0));

  // One formula over a range moves its relative references from cell to cell.
  s.range("D1:D2").setFormulaR1C1("=RC[-3]*2");
  s.range("A2").setValue(5);
  EXPECT_EQ(s.range("D2").value(), Variant(10));
  EXPECT_EQ(s.range("D2").formula(), "=A2*2");
  EXPECT_EQ(s.range("D2").formulaR1C1(), "=RC[-3]*2");

  // Writing an empty string leaves the cell empty, not holding empty text.
  s.range("B2").setValue("");
  EXPECT_TRUE(s.range("B2").value().isEmpty());
}

TEST_F(EmbeddedHost, SelectingAndPastingWorkOnTheActiveSheetOnly) {
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& data = book.worksheet("数据");
  host::Worksheet& other = book.worksheet("其他");
  data.select();
  data.range("A1:B2").copy();
  // 其他 is not the active sheet yet, so selecting a cell on it throws.
  EXPECT_THROW(other.range("C3").select(), host::Error);

  other.select();
  other.range("C3").select();
  // The 2x2 block copied from A1:B2 lands at C3:D4. The selection becomes the pasted area, with
  // the active cell at its top-left.
  other.paste();
  EXPECT_EQ(other.range("C3").value(), Variant(1));
  EXPECT_EQ(other.range("D4").value(), Variant("x"));
  EXPECT_EQ(app_.selection().address(), "C3:D4");
  EXPECT_EQ(app_.activeCell().address(), "C3");
}

TEST_F(EmbeddedHost, FindsTheLastValueSearchingBackwards) {
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& s = book.worksheet("数据");
  s.range("C7").setValue("last");
  s.range("A9").setFormula("=\"\"");  // shows nothing, so the search passes it by
  // "*" searching Previous returns the last cell that shows something. That is C7, not A9, whose
  // formula shows an empty text.
  const auto found = s.cells().find("*", host::LookIn::Values, host::SearchDirection::Previous);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->address(), "C7");
  const auto first = s.cells().find("x", host::LookIn::Values, host::SearchDirection::Next);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->address(), "B2");
  // A search that finds nothing returns a result that tests false.
  EXPECT_FALSE(s.cells().find("absent", host::LookIn::Values));
}

TEST_F(EmbeddedHost, KeepsStatusBarAndChangesAsState) {
  std::vector<std::optional<std::string>> shown;
  // The callback sees each change of text. Setting the same text again is not reported, and a
  // reset reports nullopt.
  app_.onStatusBar([&](const std::optional<std::string>& t) { shown.push_back(t); });
  app_.setStatusBar("第 1 份");
  app_.setStatusBar("第 1 份");  // unchanged: not shown again
  app_.resetStatusBar();
  EXPECT_EQ(shown, (std::vector<std::optional<std::string>>{"第 1 份", std::nullopt}));
  EXPECT_FALSE(app_.statusBar());

  host::Workbook& book = app_.adopt(twoSheets());
  // A freshly adopted workbook counts as saved, and changing the selection does not alter that.
  EXPECT_TRUE(book.saved());
  book.worksheet("数据").select();
  app_.range("B2").select();
  EXPECT_TRUE(book.saved()) << "moving the cursor is no change";
  // The height applies to every row, not only used ones: A5000, far below any data, reads 20.
  app_.cells().setRowHeight(20);
  EXPECT_FALSE(book.saved());
  EXPECT_EQ(book.worksheet("数据").range("A5000").rowHeight(), 20);
  book.saveAs(dir_ / "saved.xlsx");
  EXPECT_TRUE(book.saved());
}

}  // namespace
