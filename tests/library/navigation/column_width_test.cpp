#include "tests/library/navigation/dialog_fixture.h"

namespace navigation_test {
namespace {

constexpr int kWidth = 14;       // sdlk
constexpr int kWidthQuiet = 18;  // tiaozhengliekuan

const Box kRefused{"列宽范围为0-255个字符.请输入正确的列宽！", "鹿岗设备", 0};

class ColumnWidthTest : public DialogTest {
protected:
  // The paper the dialog works on: the first of the directory, shown and protected as the
  // template keeps it.
  void SetUp() override {
    DialogTest::SetUp();
    paper_ = paperOf(6);
    ASSERT_TRUE(sheet(paper_).visible());
  }
  std::string paper_;
  navigation::ColumnWidthDialog& openOn(const std::string& selection, int position = kWidth) {
    sheet(paper_).select();
    app().range(selection).select();
    EXPECT_EQ(call(position), com::kOk);
    navigation::ColumnWidthDialog* dialog = navigation::openColumnWidthDialog();
    if (!dialog) throw std::runtime_error("the column width dialog did not open");
    return *dialog;
  }
  double width(const char* column) { return sheet(paper_).columns(column).columnWidth(); }
};

TEST_F(ColumnWidthTest, StartsWithTheActiveCellsWidth) {
  sheet(paper_).unprotect(core::protectionPassword());
  sheet(paper_).columns("D").setColumnWidth(12.5);
  sheet(paper_).protect(core::protectionPassword());
  for (int position : {kWidth, kWidthQuiet}) {
    SCOPED_TRACE(position);
    navigation::ColumnWidthDialog& dialog = openOn("D7", position);
    EXPECT_EQ(dialog.text(), "12.5");
    dialog.pressCancel();
    EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
  }
}

// Every width from 0 to 255 goes to every selected column; the sheet ends fully protected,
// whatever protection it had.
TEST_F(ColumnWidthTest, OkSetsTheWidthOfEverySelectedColumn) {
  for (const char* typed : {"0", "8.5", "255", " 20 "}) {
    SCOPED_TRACE(typed);
    navigation::ColumnWidthDialog& dialog = openOn("C3:E9");
    dialog.setText(typed);
    EXPECT_EQ(dialog.pressOk(), core::Ending::Done);
    const double expected = std::stod(typed);
    for (const char* column : {"C", "D", "E"}) EXPECT_EQ(width(column), expected) << column;
    EXPECT_EQ(protectionOf(paper_), Protection::Full);
    EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(ColumnWidthTest, ARefusedWidthIsToldAndTheSheetProtectedAgain) {
  for (const char* typed : {"256", "-1", "宽", ""}) {
    SCOPED_TRACE(typed);
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok);
    const double before = width("D");
    sheet(paper_).unprotect(core::protectionPassword());
    navigation::ColumnWidthDialog& dialog = openOn("D4");
    dialog.setText(typed);
    EXPECT_EQ(dialog.pressOk(), core::Ending::Refused);
    EXPECT_EQ(shown(), std::vector<Box>{kRefused});
    EXPECT_EQ(width("D"), before);
    EXPECT_EQ(protectionOf(paper_), Protection::Full);
    EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
  }
}

TEST_F(ColumnWidthTest, FitSizesTheSelectedColumnsToTheirContents) {
  sheet(paper_).unprotect(core::protectionPassword());
  sheet(paper_).range("H60").setValue(host::Variant(std::string(40, 'W')));
  sheet(paper_).columns("G:H").setColumnWidth(3);
  sheet(paper_).protect(core::protectionPassword());
  navigation::ColumnWidthDialog& dialog = openOn("G60:H60");
  EXPECT_EQ(dialog.pressFit(), core::Ending::Done);
  EXPECT_GT(width("H"), 30);
  EXPECT_EQ(protectionOf(paper_), Protection::Full);
  EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
}

// On "首页" sdlk says the page needs no widths and tiaozhengliekuan says nothing; neither opens.
TEST_F(ColumnWidthTest, NoDialogOnTheHomeSheet) {
  sheet(kHome).select();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kWidth), commands::kRefused);
  EXPECT_EQ(shown(), (std::vector<Box>{{"本页无需使用本功能！", "提示", 64}}));
  boxes_->clear();
  ASSERT_EQ(call(kWidthQuiet), commands::kRefused);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
  EXPECT_TRUE(views_.calls.empty());
}

TEST_F(ColumnWidthTest, AForeignWorkbookIsRefusedBySdlkOnly) {
  fixtures::processHostWith(fixtures::foreignWorkbook());
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kWidth), commands::kRefused);
  ASSERT_EQ(call(kWidthQuiet), commands::kRefused);
  EXPECT_EQ(shown(), (std::vector<Box>{{"非法的设备底稿表格！  ", "提示", 48}}));
  EXPECT_EQ(navigation::openColumnWidthDialog(), nullptr);
}

}  // namespace
}  // namespace navigation_test
