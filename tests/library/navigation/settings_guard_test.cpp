#include "tests/library/navigation/navigation_fixture.h"

namespace navigation_test {
namespace {

constexpr int kGuard = 13;  // yincanghz

const Box kWarning{"用户正在试图取消本页隐藏的行或列，点击“确定”后请立即停止这种行为，否则将损坏系统！  ",
                   "警告！", 64};

class SettingsGuard : public NavigationTest {
protected:
  engine::Worksheet& settings() { return *model().findSheet(kSettings); }
  // "cs" as a curious user leaves it: shown, unprotected, and with `headings` and the columns
  // A to U shown or not.
  void openedUp(bool headings, bool columnsShown) {
    book().unprotect(core::protectionPassword());
    sheet(kSettings).setVisible(true);
    sheet(kSettings).unprotect(core::protectionPassword());
    settings().view().showHeadings = headings;
    if (columnsShown) settings().setColumnsHidden(1, 21, false);
  }
  bool columnsHidden() {
    for (int c = 1; c <= 21; ++c)
      if (!settings().columnInfo(c).hidden) return false;
    return true;
  }
};

// The host raises the activation of "cs" and the library answers it, whatever made it active.
TEST_F(SettingsGuard, HidesTheColumnsAgainAndWarnsWhenCsBecomesActive) {
  openedUp(false, true);
  boxes_->answer(ui::Answer::Ok);
  sheet(kSettings).select();
  EXPECT_EQ(shown(), std::vector<Box>{kWarning});
  EXPECT_TRUE(columnsHidden());
  EXPECT_FALSE(settings().view().showHeadings);
  EXPECT_EQ(protectionOf(kSettings), Protection::Plain);
}

TEST_F(SettingsGuard, SwitchesTheHeadingsOffWithoutAWord) {
  openedUp(true, true);
  sheet(kSettings).select();
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(settings().view().showHeadings);
  EXPECT_FALSE(columnsHidden());  // only the headings this time
  EXPECT_EQ(protectionOf(kSettings), Protection::Plain);
}

TEST_F(SettingsGuard, RunsOnItsPositionOnlyWhileCsIsActive) {
  openedUp(false, true);
  ASSERT_EQ(call(kGuard), com::kOk);  // "首页" is active
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(columnsHidden());
  EXPECT_EQ(protectionOf(kSettings), Protection::None);

  // Active already, so selecting it raises nothing; the position runs the guard.
  openedUp(true, false);
  sheet(kSettings).select();
  openedUp(false, true);
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kGuard), com::kOk);
  EXPECT_EQ(shown(), std::vector<Box>{kWarning});
  EXPECT_TRUE(columnsHidden());
  EXPECT_EQ(protectionOf(kSettings), Protection::Plain);
}

// Hiding the active sheet makes the next visible one active: that is an activation too.
TEST_F(SettingsGuard, AnswersWhenHidingTheActiveSheetLeavesCsActive) {
  openedUp(true, false);
  // Only "首页" and "cs" stay visible, "cs" after it in tab order.
  for (std::size_t i = 0; i < book().sheetCount(); ++i) {
    host::Worksheet& s = book().sheet(i);
    if (s.name() != kHome && s.name() != kSettings) s.setVisible(false);
  }
  ASSERT_EQ(app().activeSheet().name(), kHome);
  sheet(kHome).setVisible(false);
  EXPECT_EQ(app().activeSheet().name(), kSettings);
  EXPECT_FALSE(settings().view().showHeadings);
  EXPECT_EQ(protectionOf(kSettings), Protection::Plain);
}

}  // namespace
}  // namespace navigation_test
