/*
 * Tests the clearing command, reached through dispatch position 26 or 42, or by calling
 * vehicles::clearPapers directly. makeEverything first builds generated papers and surveys. The
 * tests then answer the confirmation box and check what is emptied, what survives, how protection
 * and the workbook structure are left, and which boxes were shown. Cancelling changes nothing, and
 * a failure in the first steps stops the steps after it.
 */
#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/vehicles/vehicles_fixture.h"

namespace vehicles_test {
namespace {

const Box kClearQuestion{
    "本操作将删除过去录入的全部交通车辆参数及底稿和调查表，以\n"
    "便重新录入新的信息。但一经删除，将无法恢复！确定删除吗？\n\n点“确定”删除，点“取消”返回。 \n",
    "清空底稿", 289};
const Box kCleared{"恭喜！已全部清空过去录入的交通车辆参数表！您可以重新录入啦......", "鹿岗评估", 0};

class Clearing : public VehiclesTest {
protected:
  // Fills rows 5 to 4 + rows, selects with start number 3 and generates papers, then surveys
  // numbered from 5. The recorded boxes are then cleared, so shown() later holds only the clearing
  // command's boxes. With 2 rows the paper numbers are 3 and 4, and the second one sits in J37,
  // one 34-row page below J3.
  void makeEverything(int rows) {
    putVehicles(5, 4 + rows);
    select("3");
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_EQ(vehicles::generateWorkingPapers(), core::Ending::Done);
    onParameterSheet();
    boxes_->answer(ui::Answer::Ok).type("5").answer(ui::Answer::Ok);
    ASSERT_EQ(vehicles::generateSurveys(), core::Ending::Done);
    boxes_->clear();
    onParameterSheet();
  }
};

// Whether anything was generated before or not, clearing through position 26 ends in the same state.
TEST_F(Clearing, EmptiesTheRowsAndBothGeneratedSheetsAndResetsTheDirectory) {
  // SetUp is called again on each pass so that each pass starts from the fixture's initial state.
  // With 0 rows, nothing was generated before clearing.
  for (int rows : {12, 0}) {
    SCOPED_TRACE(rows);
    SetUp();
    if (rows > 0) {
      makeEverything(rows);
      // What batches of more than 1,470 papers or 1,850 surveys leave below row 50,000.
      for (const char* generated : {kPapers, kSurveys}) {
        // Each sheet is unprotected with the shared password so a value can be planted at C50005;
        // this checks that clearing reaches that far down.
        sheet(generated).unprotect(core::protectionPassword());
        cell(generated, "C50005").setValue(host::Variant("轻型客车"));
      }
    }
    // Row 10001 lies past the rows that clearing empties, so it must keep its value.
    putVehicle(10001, {.name = "第10001行的留存"});
    // One Ok confirms the question; the other dismisses the closing notice.
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_EQ(commands::callPosition(26), com::kOk);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0], kClearQuestion);
    EXPECT_EQ(shown()[1], kCleared);
    for (const char* c : {"A5", "B5", "C5", "AD5", "AG16"}) EXPECT_TRUE(value(kParameters, c).isEmpty()) << c;
    EXPECT_EQ(value(kParameters, "C10001"), host::Variant("第10001行的留存"));
    // The entered start numbers stay: 3 for papers and 5 for surveys after makeEverything, and 1
    // when nothing was generated.
    EXPECT_EQ(value(kParameters, "A1"), host::Variant(rows > 0 ? 3 : 1));
    EXPECT_EQ(value(kParameters, "A3"), host::Variant(rows > 0 ? 5 : 1));

    EXPECT_FALSE(sheet(kPapers).visible());
    EXPECT_FALSE(sheet(kSurveys).visible());
    EXPECT_EQ(value(kPapers, "B1"),
              host::Variant("您目前尚未生成此底稿，请返回“交通车辆参数表”页录入基本信息后制作此底稿"));
    EXPECT_EQ(value(kSurveys, "B1"),
              host::Variant("您目前尚未生成调查表，请返回“交通车辆参数表”页录入基本信息后制作此底稿"));
    // Each generated sheet shrinks to the placeholder in B1, so the planted C50005 is gone as
    // well.
    EXPECT_EQ(usedRange(kPapers), engine::RangeAddr::cell({1, 2}));
    EXPECT_EQ(usedRange(kSurveys), engine::RangeAddr::cell({1, 2}));
    EXPECT_TRUE(breaks(kPapers).empty());
    EXPECT_TRUE(breaks(kSurveys).empty());
    for (const char* d : {"D39", "D40"}) EXPECT_TRUE(value(kHome, d).isEmpty()) << d;
    for (const char* c : {"C39", "C40"}) EXPECT_EQ(cell(kHome, c).fontColorIndex(), 0) << c;
    EXPECT_TRUE(sheet(kHome).protectContents());
    // Unlike the show command, clearing leaves the workbook structure protected again.
    EXPECT_TRUE(app().activeWorkbook().protectStructure());
    EXPECT_EQ(app().activeSheet().name(), kParameters);
    EXPECT_EQ(app().activeCell().address(), "C4");
    EXPECT_TRUE(sheet(kParameters).protectContents());
    EXPECT_TRUE(app().screenUpdating());
  }
}

TEST_F(Clearing, CancelChangesNothing) {
  makeEverything(2);
  boxes_->answer(ui::Answer::Cancel);
  ASSERT_EQ(vehicles::clearPapers(), core::Ending::Cancelled);
  // Cancel stops at the question: no notice follows, and the parameter row, page 2's number 004
  // and both home marks are untouched.
  EXPECT_EQ(shown(), (std::vector<Box>{kClearQuestion}));
  EXPECT_EQ(value(kParameters, "C6"), host::Variant("轻型客车"));
  EXPECT_EQ(value(kPapers, "J37"), host::Variant("  底稿编号：004"));
  EXPECT_EQ(value(kHome, "D39"), host::Variant("√"));
  EXPECT_EQ(value(kHome, "D40"), host::Variant("√"));
}

// The first steps set no trap: a failure there ends the command and reaches the caller through
// position 26 as well as 42, and the steps after it do not run.
TEST_F(Clearing, AFailureInTheFirstStepsReachesTheCallerThroughEitherPosition) {
  for (int position : {26, 42}) {
    SCOPED_TRACE(position);
    SetUp();
    makeEverything(2);
    // Re-protecting the papers sheet with another password makes clearing fail on that sheet.
    sheet(kPapers).unprotect(core::protectionPassword());
    sheet(kPapers).protect("another password");
    boxes_->answer(ui::Answer::Ok);
    EXPECT_EQ(commands::callPosition(position), com::kFail);
    const auto error = com::takeErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find(kPapers), std::string::npos) << error->description;
    // The parameter rows are emptied before the papers sheet fails. The papers number and the home
    // marks stay, and no closing notice is shown.
    EXPECT_TRUE(value(kParameters, "C5").isEmpty()) << "what was cleared before the failure stays cleared";
    EXPECT_EQ(value(kPapers, "J3"), host::Variant("  底稿编号：003"));
    EXPECT_EQ(value(kHome, "D39"), host::Variant("√"));
    EXPECT_EQ(shown().size(), 1u);
  }
}

}  // namespace
}  // namespace vehicles_test
