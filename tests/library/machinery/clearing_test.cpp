/*
 * Tests the machinery clear command, reached both as position 34 and as clearPapers. After its
 * confirmation it empties the parameter rows, hides both generated sheets and puts back their
 * placeholders, blanks the home directory marks and restores the protection the tests check. The
 * Clearing fixture first builds papers and surveys through the two generators, so clearing has
 * pages to remove. Each test queues its answers on boxes_ before the call, and the command takes
 * them in order; the test then compares the boxes in shown() and the sheets' state.
 */
#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/machinery/machinery_fixture.h"

namespace machinery_test {
namespace {

// The first box the command shows, with style 289 like the generators' confirmations.
const Box kClearQuestion{
    "本操作将删除过去录入的全部参数表基础信息及已经生成的底稿包括所有已经生成的设备调查表，\n"
    "如果这些底稿对您已经无用，您可以进行删除以便重新录入新的信息。\n"
    "但一经删除，将无法恢复！确定删除吗？\n\n点“确定”删除，点“取消”返回。 \n",
    "清空底稿", 289};
// The closing box of a finished clear, with style 0.
const Box kCleared{"根据您的指令，已全部清空过去录入的机器设备参数及设备调查表！您可以重新录入啦......",
                   "鹿岗评估", 0};

class Clearing : public MachineryTest {
protected:
  // Fills rows 5 to 4+rows, starts numbering at 3, makes the papers (two OKs), then the surveys
  // (OK, the typed start 3, OK). It then clears boxes_ so that shown() holds only the clear
  // command's boxes, and ends on the parameter sheet.
  void makeEverything(int rows) {
    putAssets(5, 4 + rows);
    select("3");
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_EQ(machinery::generateWorkingPapers(), core::Ending::Done);
    onParameterSheet();
    boxes_->answer(ui::Answer::Ok).type("3").answer(ui::Answer::Ok);
    ASSERT_EQ(machinery::generateSurveys(), core::Ending::Done);
    boxes_->clear();
    onParameterSheet();
  }
  // Reads the used range from the model of the active workbook by sheet name, so the tests can
  // check that only the placeholder cell is left.
  std::optional<engine::RangeAddr> usedRange(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->usedRange();
  }
};

// Whether anything was generated before or not, clearing ends in the same state.
TEST_F(Clearing, EmptiesTheRowsAndBothGeneratedSheetsAndResetsTheDirectory) {
  // Runs once with 30 generated rows and once with nothing generated, calling SetUp at the top of
  // each pass.
  for (int rows : {30, 0}) {
    SCOPED_TRACE(rows);
    SetUp();
    setFixed("A1", 3);
    if (rows > 0) makeEverything(rows);
    // Row 50001 lies beyond the rows the clear empties, and the check below expects its name to
    // survive.
    putAsset(50001, {.name = "第50001行的留存"});
    // The first OK answers the clear question, the second the closing box.
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_EQ(commands::callPosition(34), com::kOk);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0], kClearQuestion);
    EXPECT_EQ(shown()[1], kCleared);

    for (const char* c : {"A5", "B5", "C5", "I5", "AI5", "AK34", "C34"})
      EXPECT_TRUE(value(kParameters, c).isEmpty()) << c;
    EXPECT_EQ(value(kParameters, "C50001"), host::Variant("第50001行的留存"));
    EXPECT_EQ(value(kParameters, "A1"), host::Variant(3));
    // A1 keeps the 3 set above, while B1 reads 0 after the clear.
    EXPECT_EQ(value(kParameters, "B1"), host::Variant(0));
    // Contents go, formats stay: a date typed into the cleared row still reads as a date.
    setFixed("I5", host::Variant("2020-1-5"));
    EXPECT_TRUE(value(kParameters, "I5").isDate());

    EXPECT_FALSE(sheet(kPapers).visible());
    EXPECT_FALSE(sheet(kSurveys).visible());
    EXPECT_EQ(value(kPapers, "A3"),
              host::Variant("您目前尚未生成设备底稿，请返回“机器设备参数表”页录入基本信息后制作此底稿"));
    EXPECT_EQ(value(kSurveys, "B1"),
              host::Variant("您目前尚未生成设备调查表，请返回“机器设备参数表”页录入基本信息后制作此底稿"));
    // Each placeholder is a single cell: A3 on the papers sheet and B1 on the surveys sheet.
    EXPECT_EQ(usedRange(kPapers), engine::RangeAddr::cell({3, 1}));
    EXPECT_EQ(usedRange(kSurveys), engine::RangeAddr::cell({1, 2}));
    EXPECT_EQ(cell(kPapers, "A3").fontColorIndex(), 0);
    EXPECT_EQ(cell(kPapers, "M1").interiorColorIndex(), host::kColorIndexNone);
    EXPECT_TRUE(app().model(app().activeWorkbook()).findSheet(kPapers)->rowBreaks().empty());

    for (const char* d : {"D36", "D37"}) EXPECT_TRUE(value(kHome, d).isEmpty()) << d;
    for (const char* c : {"C36", "C37"}) EXPECT_EQ(cell(kHome, c).fontColorIndex(), 0) << c;
    EXPECT_FALSE(sheet(kHome).protectContents());
    EXPECT_FALSE(sheet(kPapers).protectContents());
    EXPECT_FALSE(sheet(kSurveys).protectContents());
    EXPECT_TRUE(app().activeWorkbook().protectStructure());
    EXPECT_EQ(app().activeSheet().name(), kParameters);
    EXPECT_EQ(app().activeCell().address(), "C4");
    EXPECT_TRUE(fullyProtected(kParameters));
    EXPECT_TRUE(app().screenUpdating());
  }
}

// 2,000 papers of 26 rows and 2,000 surveys of 27 run past row 50,000: clearing leaves no cell
// of any page on either generated sheet, only the placeholder.
TEST_F(Clearing, LeavesNothingOfABatchOfAnySize) {
  // At 26 and 27 rows a page, 2,000 pages run to rows 52,000 and 54,000, so the clear must reach
  // past row 50,000.
  constexpr int kRows = 2000;
  putAssets(5, 4 + kRows);
  select("1");
  onParameterSheet();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateWorkingPapers(), core::Ending::DoneWithWarnings);
  onParameterSheet();
  // The surveys take two OKs, the typed start 1, then a closing OK.
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).type("1").answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateSurveys(), core::Ending::DoneWithWarnings);
  ASSERT_GT(usedRange(kPapers)->last.row, 50000);
  ASSERT_GT(usedRange(kSurveys)->last.row, 50000);

  boxes_->clear();
  onParameterSheet();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(commands::callPosition(34), com::kOk);
  EXPECT_EQ(shown().back(), kCleared);
  EXPECT_EQ(usedRange(kPapers), engine::RangeAddr::cell({3, 1}));
  EXPECT_EQ(usedRange(kSurveys), engine::RangeAddr::cell({1, 2}));
  EXPECT_EQ(value(kPapers, "A3"),
            host::Variant("您目前尚未生成设备底稿，请返回“机器设备参数表”页录入基本信息后制作此底稿"));
}

TEST_F(Clearing, CancelErasesNothingAndLeavesTheParameterSheetOpen) {
  makeEverything(2);
  // Starting from the home sheet adds the style-64 notice first: OK moves to the parameter sheet,
  // and Cancel refuses the clear.
  sheet(kHome).select();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Cancel);
  ASSERT_EQ(machinery::clearPapers(), core::Ending::Cancelled);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0], (Box{"经检查，本功能需要在“机器设备参数表”激活的状态下才能使用！\n\n"
                             "单击“确定”系统将跳转目标参数页并自动清空底稿。\n\n"
                             "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”",
                             "提示", 64}));
  EXPECT_EQ(shown()[1], kClearQuestion);
  EXPECT_EQ(value(kParameters, "C6"), host::Variant("数控车床"));
  EXPECT_EQ(value(kPapers, "J27"), host::Variant("设备底稿编号：004"));
  EXPECT_EQ(value(kHome, "D36"), host::Variant("√"));
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  // After a Cancel the parameter sheet stays unprotected.
  EXPECT_FALSE(sheet(kParameters).protectContents());
}

// The clear command sets no trap: its first failing call ends it and reaches the caller, and
// the steps after it do not run.
TEST_F(Clearing, StopsAtTheFirstFailureAndReturnsIt) {
  makeEverything(2);
  sheet(kPapers).unprotect(core::protectionPassword());
  // A different password keeps the clear from unprotecting the papers sheet, so it fails there;
  // the single OK answers only the question.
  sheet(kPapers).protect("another password");
  boxes_->answer(ui::Answer::Ok);
  EXPECT_EQ(commands::callPosition(34), com::kFail);
  const auto error = com::takeErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_NE(error->description.find(kPapers), std::string::npos) << error->description;
  EXPECT_TRUE(value(kParameters, "C5").isEmpty()) << "what was cleared before the failure stays cleared";
  // J1 still holds the first paper's number, 003, because numbering started at 3.
  EXPECT_EQ(value(kPapers, "J1"), host::Variant("设备底稿编号：003"));
  EXPECT_EQ(value(kHome, "D36"), host::Variant("√"));
  ASSERT_EQ(shown().size(), 1u);
}

}  // namespace
}  // namespace machinery_test
