#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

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

  test_support::TempFolder folder_{"papergen-host"};
  fs::path dir_ = folder_.path();
  host::embedded::EmbeddedApplication app_;
};

TEST_F(EmbeddedHost, OpeningATemplateGivesNewWorkbooksAndNeverTouchesTheFile) {
  const fs::path templ = dir_ / "鹿岗设备评估底稿.xlt";
  auto book = twoSheets();
  engine::xlsx::save(*book, templ, engine::xlsx::ContentKind::Template);
  const std::string before = test_support::readFile(templ);

  host::Workbook& first = app_.open(templ);
  first.worksheet("数据").range("A1").setValue(99);
  host::Workbook& second = app_.open(templ);

  EXPECT_EQ(first.name(), "鹿岗设备评估底稿1");
  EXPECT_EQ(second.name(), "鹿岗设备评估底稿2");
  EXPECT_TRUE(first.path().empty());
  EXPECT_EQ(app_.workbookCount(), 2u);
  EXPECT_EQ(&app_.activeWorkbook(), &second);
  EXPECT_EQ(second.worksheet("数据").range("A1").value(), Variant(1));
  EXPECT_EQ(test_support::readFile(templ), before);

  // A workbook file opened again is the same workbook, activated.
  const fs::path file = dir_ / "book.xlsx";
  first.saveAs(file);
  EXPECT_EQ(first.name(), "book.xlsx");
  EXPECT_EQ(&app_.open(file), &first);
  EXPECT_EQ(app_.workbookCount(), 2u);
  EXPECT_EQ(test_support::readFile(templ), before);
}

TEST_F(EmbeddedHost, EveryRefusalArrivesAsHostErrorSayingWhatAndWhere) {
  EXPECT_THROW(app_.activeWorkbook(), host::Error);
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& data = book.worksheet("数据");
  data.protect("pw");
  book.worksheet("其他").setVisible(false);
  book.protect("pw");

  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {"locked cell", [&] { data.range("A1").setValue(2); }, "protected"},
      {"wrong sheet password", [&] { data.unprotect("nope"); }, "password"},
      {"hidden sheet", [&] { book.worksheet("其他").select(); }, "hidden"},
      {"structure", [&] { book.worksheet("数据").setVisible(false); }, "structure"},
      {"no such sheet", [&] { book.worksheet("缺少"); }, "no sheet named '缺少'"},
      {"bad address", [&] { data.range("A0"); }, "\"A0\" is not a cell or range address"},
      {"missing file", [&] { app_.open(dir_ / "missing.xlsx"); }, "missing.xlsx"},
      {"hidden on cells", [&] { data.range("A1:B2").setHidden(true); }, "whole rows or columns"},
      {"colour", [&] { data.range("A1").setFontColorIndex(57); }, "palette"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const host::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_EQ(data.range("A1").value(), Variant(1));
}

TEST_F(EmbeddedHost, ValuesCrossAsTheHostReadsAndWritesThem) {
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& s = book.worksheet("数据");

  s.range("C1").setFormula("001");
  EXPECT_EQ(s.range("C1").value().type(), Variant::Type::Number);
  EXPECT_EQ(s.range("C1").value(), Variant(1));

  s.range("C2").setFormula("2020/1/5");
  EXPECT_TRUE(s.range("C2").value().isDate());
  EXPECT_EQ(s.range("C2").value().toText(), "2020/1/5");
  s.range("C3").setValue(Variant::date(43835));
  EXPECT_EQ(s.range("C3").value().toText(), "2020/1/5");

  s.range("C4").setFormula("=1/0");
  EXPECT_EQ(s.range("C4").value(), Variant(host::ErrorValue::Div0));

  // One formula over a range moves its relative references from cell to cell.
  s.range("D1:D2").setFormulaR1C1("=RC[-3]*2");
  s.range("A2").setValue(5);
  EXPECT_EQ(s.range("D2").value(), Variant(10));
  EXPECT_EQ(s.range("D2").formula(), "=A2*2");
  EXPECT_EQ(s.range("D2").formulaR1C1(), "=RC[-3]*2");

  s.range("B2").setValue("");
  EXPECT_TRUE(s.range("B2").value().isEmpty());
}

TEST_F(EmbeddedHost, SelectingAndPastingWorkOnTheActiveSheetOnly) {
  host::Workbook& book = app_.adopt(twoSheets());
  host::Worksheet& data = book.worksheet("数据");
  host::Worksheet& other = book.worksheet("其他");
  data.select();
  data.range("A1:B2").copy();
  EXPECT_THROW(other.range("C3").select(), host::Error);

  other.select();
  other.range("C3").select();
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
  const auto found = s.cells().find("*", host::LookIn::Values, host::SearchDirection::Previous);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->address(), "C7");
  const auto first = s.cells().find("x", host::LookIn::Values, host::SearchDirection::Next);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->address(), "B2");
  EXPECT_FALSE(s.cells().find("absent", host::LookIn::Values));
}

TEST_F(EmbeddedHost, KeepsStatusBarAndChangesAsState) {
  std::vector<std::optional<std::string>> shown;
  app_.onStatusBar([&](const std::optional<std::string>& t) { shown.push_back(t); });
  app_.setStatusBar("第 1 份");
  app_.setStatusBar("第 1 份");  // unchanged: not shown again
  app_.resetStatusBar();
  EXPECT_EQ(shown, (std::vector<std::optional<std::string>>{"第 1 份", std::nullopt}));
  EXPECT_FALSE(app_.statusBar());

  host::Workbook& book = app_.adopt(twoSheets());
  EXPECT_TRUE(book.saved());
  book.worksheet("数据").select();
  app_.range("B2").select();
  EXPECT_TRUE(book.saved()) << "moving the cursor is no change";
  app_.cells().setRowHeight(20);
  EXPECT_FALSE(book.saved());
  EXPECT_EQ(book.worksheet("数据").range("A5000").rowHeight(), 20);
  book.saveAs(dir_ / "saved.xlsx");
  EXPECT_TRUE(book.saved());
}

}  // namespace
