#include "platform/com/error_info.h"
#include "tests/library/navigation/navigation_fixture.h"

namespace navigation_test {
namespace {

constexpr int kToggle = 12;  // xzdg, the launcher's Ctrl+D

const Box kOutOfRange{"选择超出范围！请先用鼠标选中拟显示的评估底稿文件所在行任一单元格，在使用Ctrl+D。",
                      "提示", 0};
const Box kReturnHome{"请返回首页并光标选中拟显示或隐藏的底稿名称，再使用本功能或者使用快捷键 Ctrl+D。 ",
                      "提示", 48};
const Box kRefusal{"非法的设备底稿表格！  ", "提示", 48};

class ShowHide : public NavigationTest {
protected:
  // The state a directory row and its paper are in.
  struct RowState {
    std::string mark;
    int nameColour;
    int markColour;
    bool visible;
    friend bool operator==(const RowState&, const RowState&) = default;
  };
  RowState stateOf(int row) {
    return {text(kHome, at("D", row)), cell(kHome, at("C", row)).fontColorIndex(),
            cell(kHome, at("D", row)).fontColorIndex(), sheet(paperOf(row)).visible()};
  }
  void expectProtectedAfterwards() {
    EXPECT_EQ(protectionOf(kHome), Protection::Plain);
    EXPECT_TRUE(book().protectStructure());
    EXPECT_EQ(app().activeSheet().name(), kHome);
    EXPECT_TRUE(app().screenUpdating());
  }
};

TEST_F(ShowHide, ShowsAHiddenPaperAndHidesItAgain) {
  ASSERT_EQ(stateOf(10).mark, "");
  ASSERT_FALSE(stateOf(10).visible);
  cursorOnHome("E10");  // any cell of the row

  ASSERT_EQ(call(kToggle), com::kOk);
  EXPECT_EQ(stateOf(10), (RowState{"√", 3, 3, true}));
  expectProtectedAfterwards();
  EXPECT_EQ(app().activeCell().address(), "E10");

  ASSERT_EQ(call(kToggle), com::kOk);
  // Hiding blackens the name and leaves the mark cell's colour as it was.
  EXPECT_EQ(stateOf(10), (RowState{"", 1, 3, false}));
  expectProtectedAfterwards();
  EXPECT_TRUE(shown().empty());
}

TEST_F(ShowHide, HidesAPaperTheTemplateShows) {
  ASSERT_EQ(stateOf(6), (RowState{"√", 3, 3, true}));
  cursorOnHome("C6");
  ASSERT_EQ(call(kToggle), com::kOk);
  EXPECT_EQ(stateOf(6), (RowState{"", 1, 3, false}));
  expectProtectedAfterwards();
}

// Rows 6 to cs B3 (40) are the directory; the rows around it are refused with no change.
TEST_F(ShowHide, RefusesACursorOutsideTheDirectory) {
  for (int row : {5, 41, 1}) {
    SCOPED_TRACE(row);
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok);
    cursorOnHome(at("C", row));
    const RowState before = stateOf(6);
    ASSERT_EQ(call(kToggle), commands::kRefused);
    EXPECT_EQ(shown(), std::vector<Box>{kOutOfRange});
    EXPECT_EQ(stateOf(6), before);
    EXPECT_EQ(protectionOf(kHome), Protection::Plain);
  }
  boxes_->clear();
  for (int row : {6, 40}) {
    SCOPED_TRACE(row);
    cursorOnHome(at("C", row));
    const bool wasVisible = sheet(paperOf(row)).visible();
    ASSERT_EQ(call(kToggle), com::kOk);
    EXPECT_NE(sheet(paperOf(row)).visible(), wasVisible);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(ShowHide, DoesNothingWhileTheGuardCellIsAboveFive) {
  write(kSettings, "C1", 6);
  cursorOnHome("C10");
  ASSERT_EQ(call(kToggle), commands::kRefused);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(text(kHome, "D10"), "");
  EXPECT_FALSE(sheet(paperOf(10)).visible());

  write(kSettings, "C1", 5);
  cursorOnHome("C10");
  ASSERT_EQ(call(kToggle), com::kOk);
  EXPECT_EQ(text(kHome, "D10"), "√");
  EXPECT_TRUE(sheet(paperOf(10)).visible());
}

TEST_F(ShowHide, SendsTheUserHomeFromAnyOtherSheet) {
  sheet(paperOf(6)).select();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kToggle), commands::kRefused);
  EXPECT_EQ(shown(), std::vector<Box>{kReturnHome});
  EXPECT_EQ(text(kHome, "D6"), "√");
  EXPECT_TRUE(sheet(paperOf(6)).visible());
}

// The row still flips when its name is no sheet of the workbook; only the sheet step fails.
TEST_F(ShowHide, TogglesTheRowOfAMissingSheet) {
  write(kHome, "C12", host::Variant("不存在的底稿"));
  cursorOnHome("C12");
  ASSERT_EQ(call(kToggle), com::kOk);
  EXPECT_EQ(text(kHome, "D12"), "√");
  EXPECT_EQ(cell(kHome, "C12").fontColorIndex(), 3);
  expectProtectedAfterwards();
  EXPECT_TRUE(shown().empty());
}

TEST(ShowHideForeign, ReturnsTheFailedReadOfTheLastRowOrRefusesTheWorkbook) {
  fixtures::ScriptedBoxes boxes;
  // No "cs": the read of cs B3 fails before anything is skipped, and the caller learns why.
  auto& app = fixtures::processHostWith(fixtures::foreignWorkbook());
  EXPECT_EQ(commands::callPosition(kToggle), com::kFail);
  const auto error = com::takeErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_NE(error->description.find("no sheet named 'cs'"), std::string::npos) << error->description;
  EXPECT_TRUE(app.activeWorkbook().saved());
  EXPECT_TRUE(boxes->shown().empty());

  // A "cs" without the marker: the refusal box, nothing written.
  auto book = fixtures::foreignWorkbook();
  book->addSheet("cs").setValue({3, 2}, engine::Value::number(40));
  auto& app2 = fixtures::processHostWith(std::move(book));
  boxes->answer(ui::Answer::Ok);
  EXPECT_EQ(commands::callPosition(kToggle), commands::kRefused);
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ((Box{boxes->shown()[0].text, boxes->shown()[0].title, boxes->shown()[0].style}), kRefusal);
  EXPECT_TRUE(app2.activeWorkbook().saved());
}

}  // namespace
}  // namespace navigation_test
