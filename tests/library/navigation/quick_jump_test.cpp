#include "tests/library/navigation/navigation_fixture.h"

namespace navigation_test {
namespace {

constexpr int kQuickJump = 10;  // kuaisutiaozhuan, the toolbar button
constexpr int kSameJump = 19;   // biaogehuanzhi

class QuickJump : public NavigationTest {};

TEST_F(QuickJump, GoesToAShownPaperAndBackHomeLeavingBothFullyProtected) {
  for (int position : {kQuickJump, kSameJump}) {
    SCOPED_TRACE(position);
    SetUp();
    const std::string paper = paperOf(6);
    sheet(paper).unprotect(core::protectionPassword());
    cursorOnHome("C6");

    ASSERT_EQ(call(position), com::kOk);
    EXPECT_EQ(app().activeSheet().name(), paper);
    EXPECT_EQ(protectionOf(paper), Protection::Full);
    EXPECT_EQ(protectionOf(kHome), Protection::Full);

    sheet(kHome).unprotect(core::protectionPassword());
    ASSERT_EQ(call(position), com::kOk);
    EXPECT_EQ(app().activeSheet().name(), kHome);
    EXPECT_EQ(protectionOf(paper), Protection::Full);
    EXPECT_EQ(protectionOf(kHome), Protection::Full);
    EXPECT_TRUE(shown().empty());
  }
}

// A row whose paper is not shown, one that claims a shown paper that is hidden, and one naming
// no sheet: the cursor stays on "首页", which ends under full protection.
TEST_F(QuickJump, StaysHomeWhenThePaperCannotBeReached) {
  write(kHome, "D12", host::Variant("√"));  // the mark says shown, the sheet is hidden
  write(kHome, "C14", host::Variant("不存在的底稿"));
  write(kHome, "D14", host::Variant("√"));
  for (const char* address : {"C10", "C12", "C14"}) {
    SCOPED_TRACE(address);
    sheet(kHome).unprotect(core::protectionPassword());
    cursorOnHome(address);
    ASSERT_EQ(call(kQuickJump), com::kOk);
    EXPECT_EQ(app().activeSheet().name(), kHome);
    EXPECT_EQ(app().activeCell().address(), address);
    EXPECT_EQ(protectionOf(kHome), Protection::Full);
  }
  EXPECT_FALSE(sheet(paperOf(12)).visible());
  EXPECT_TRUE(shown().empty());
}

TEST_F(QuickJump, AParameterSheetGoesHomeToo) {
  host::Worksheet& parameters = sheet("机器设备参数表");
  book().unprotect(core::protectionPassword());
  parameters.setVisible(true);
  parameters.select();
  parameters.unprotect(core::protectionPassword());
  ASSERT_EQ(call(kQuickJump), com::kOk);
  EXPECT_EQ(app().activeSheet().name(), kHome);
  EXPECT_EQ(protectionOf("机器设备参数表"), Protection::Full);
}

TEST_F(QuickJump, NamesTheDirectoryRowsWhenTheCursorIsOutside) {
  const Box outOfRange{"超出选择范围！请将鼠标定位在行号6至行号40之间，在使用本功能。", "提示", 48};
  for (const char* address : {"C3", "C5", "C41"}) {
    SCOPED_TRACE(address);
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok);
    cursorOnHome(address);
    ASSERT_EQ(call(kQuickJump), commands::kRefused);
    EXPECT_EQ(shown(), std::vector<Box>{outOfRange});
    EXPECT_EQ(app().activeSheet().name(), kHome);
    EXPECT_EQ(protectionOf(kHome), Protection::Plain);  // refused before any protection step
  }
  // The last row is read from cs B3, whatever it holds.
  boxes_->clear();
  write(kSettings, "B3", 47);
  cursorOnHome("C48");
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kQuickJump), commands::kRefused);
  EXPECT_EQ(
      shown(),
      (std::vector<Box>{{"超出选择范围！请将鼠标定位在行号6至行号47之间，在使用本功能。", "提示", 48}}));
}

}  // namespace
}  // namespace navigation_test
