#include "tests/library/navigation/navigation_fixture.h"

namespace navigation_test {
namespace {

constexpr int kUnprotectSheet = 15;     // quxiaobaohao
constexpr int kUnprotectWorkbook = 16;  // quxiaobaohao1
constexpr int kProtectAll = 21;         // baohu

const Box kQuestion{"本操作将对所有的底稿进行保护或取消保护。\n\n点“确定”进行保护，点“取消”取消保护。 \n",
                    "工作表保护向导", 289};

TEST_F(NavigationTest, UnprotectsTheActiveSheetOrTheWorkbookWithoutAWord) {
  cursorOnHome("C6");
  ASSERT_EQ(call(kUnprotectSheet), com::kOk);
  EXPECT_EQ(protectionOf(kHome), Protection::None);
  EXPECT_TRUE(book().protectStructure());
  EXPECT_EQ(protectionOf(kSettings), Protection::Plain);

  ASSERT_EQ(call(kUnprotectWorkbook), com::kOk);
  EXPECT_FALSE(book().protectStructure());
  EXPECT_TRUE(shown().empty());

  // A sheet protected with another password keeps its protection, and nothing is said.
  const std::string paper = paperOf(6);
  sheet(paper).unprotect(core::protectionPassword());
  sheet(paper).protect("另一个密码");
  sheet(paper).select();
  ASSERT_EQ(call(kUnprotectSheet), com::kOk);
  EXPECT_EQ(protectionOf(paper), Protection::Plain);
  EXPECT_TRUE(shown().empty());
}

class ProtectAll : public NavigationTest {
protected:
  // Rows 6 and 7 name visible papers, row 8 a sheet that is not in the workbook, row 9 a hidden
  // paper left unprotected; the rest of the directory names hidden sheets.
  void SetUp() override {
    NavigationTest::SetUp();
    cursorOnHome("C7");  // the paper of row 7 shown through its directory row
    ASSERT_EQ(call(12), com::kOk);
    boxes_->clear();
    write(kHome, "C8", host::Variant("不存在的底稿"));
    sheet(paperOf(9)).unprotect(core::protectionPassword());
    cursorOnHome("C6");
  }
};

TEST_F(ProtectAll, OkProtectsEveryVisiblePaperAndNamesTheMissingOne) {
  sheet(paperOf(6)).unprotect(core::protectionPassword());
  sheet(paperOf(7)).protect(core::protectionPassword());  // plain: full afterwards
  book().unprotect(core::protectionPassword());
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(call(kProtectAll), com::kFalse);

  EXPECT_EQ(shown(), (std::vector<Box>{kQuestion,
                                       {"目录中的下列底稿在本工作簿中不存在，未能保护：\n不存在的底稿",
                                        "工作表保护向导", 48}}));
  EXPECT_EQ(protectionOf(paperOf(6)), Protection::Full);
  EXPECT_EQ(protectionOf(paperOf(7)), Protection::Full);
  EXPECT_EQ(protectionOf(paperOf(9)), Protection::None);  // hidden: not reached
  EXPECT_TRUE(book().protectStructure());
  // The last row that could be selected leaves its paper active.
  EXPECT_EQ(app().activeSheet().name(), paperOf(7));
  EXPECT_TRUE(app().screenUpdating());
}

TEST_F(ProtectAll, CancelUnprotectsEveryVisiblePaperAndTheWorkbook) {
  boxes_->answer(ui::Answer::Cancel).answer(ui::Answer::Ok);
  ASSERT_EQ(call(kProtectAll), com::kFalse);

  EXPECT_EQ(shown(), (std::vector<Box>{kQuestion,
                                       {"目录中的下列底稿在本工作簿中不存在，未能取消保护：\n不存在的底稿",
                                        "工作表保护向导", 48}}));
  EXPECT_EQ(protectionOf(paperOf(6)), Protection::None);
  EXPECT_EQ(protectionOf(paperOf(7)), Protection::None);
  EXPECT_EQ(protectionOf(paperOf(10)), Protection::Full);  // hidden: keeps its protection
  EXPECT_FALSE(book().protectStructure());
  EXPECT_EQ(app().activeSheet().name(), paperOf(7));
  EXPECT_TRUE(app().screenUpdating());  // given back after the pass
}

// cs B3 below 6: the question is still asked, and no row is visited.
TEST_F(ProtectAll, AsksEvenWhenTheDirectoryIsEmpty) {
  write(kSettings, "B3", 5);
  boxes_->answer(ui::Answer::Cancel);
  ASSERT_EQ(call(kProtectAll), com::kOk);
  EXPECT_EQ(shown(), std::vector<Box>{kQuestion});
  EXPECT_EQ(protectionOf(paperOf(6)), Protection::Full);
  EXPECT_TRUE(book().protectStructure());
  EXPECT_EQ(app().activeSheet().name(), kHome);
}

}  // namespace
}  // namespace navigation_test
