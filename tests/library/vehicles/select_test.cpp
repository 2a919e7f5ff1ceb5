/*
 * Tests the vehicle commands that open the parameter sheet (position 29) and run the selection
 * pass (vehicles::selectPapers or position 23). The pass asks for a start number and walks rows 5
 * to B1 + 500. Each entered vehicle gets the next number, a mark in column B and formulas in AD,
 * AG, AE and AF; gap rows stay empty and the sheet ends protected. Further tests cover which
 * newness terms are weighed, how far the pass reaches, the missing-date warning, start-number
 * input, and a pass that cannot start.
 */
#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/vehicles/vehicles_fixture.h"

namespace vehicles_test {
namespace {

// The formulas are compared as R1C1 text, so one string fits every row. kAd, in AD, multiplies its
// rounded cost by the quantity in column F (RC[-24]).
const char* const kAd = "=ROUND(RC[-17]+RC[-17]*10/100*RC[-16]+RC[-15]+RC[-17]*RC[-14],0)*RC[-24]";
const char* const kAg = "=SUM(RC[-13]:RC[-5])";
// There are three branches. A rated mileage in Q (RC[-14]) at or below 0 weighs scores 0.6 and
// life 0.4. A score total in AG (RC[2]) at or below 0 weighs life 0.6 and mileage 0.4. Otherwise
// the weights are 0.4, 0.3 and 0.3. The score sum here covers T to AB, the same range that kAg
// sums.
const char* const kAe =
    "=IF(RC[-14]<=0,ROUND(SUM(RC[-11]:RC[-3])*0.6+(RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.4,0),"
    "IF(RC[2]<=0,ROUND((RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.6+(RC[-14]-RC[-13])/RC[-14]*100*0.4,0),"
    "ROUND(SUM(RC[-11]:RC[-3])*0.4+(RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.3+(RC[-14]-RC[-13])/RC[-14]*100*0.3,0)))";
// Worked: AD 224000 times AE 67, divided by 100, gives the 150080 expected in AF.
const char* const kAf = "=ROUND(RC[-2]*RC[-1]/100,0)";

const Box kMissingDateBox{
    "经检查， 被选中拟生成底稿光标所在行出厂日期尚未录入，这将影响成新率的准确性。\n\n"
    "建议“取消”返回补充后在使用本功能！是否继续？\n\n点“确定”忽略继续，点“取消”返回补充（推荐）。 \n",
    "参数不全通知", 289};

using Show = VehiclesTest;
using Select = VehiclesTest;

// The vehicle sheet is shown like the others, but the workbook structure stays open after it.
TEST_F(Show, RecordsTheTypeShowsTheSheetAndLeavesTheStructureOpen) {
  // Started from the home sheet; the single Ok dismisses the welcome box, and the type "3" lands
  // in cs!F1.
  sheet(kHome).select();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(commands::callPosition(29), com::kOk);
  EXPECT_EQ(value("cs", "F1"), host::Variant("3"));
  EXPECT_TRUE(sheet("cs").protectContents());
  EXPECT_TRUE(sheet(kParameters).visible());
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_EQ(app().activeCell().address(), "C4");
  EXPECT_TRUE(sheet(kParameters).protectContents());
  EXPECT_FALSE(app().activeWorkbook().protectStructure());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, "欢迎使用批量生成底稿功能!");
  EXPECT_EQ(shown()[0].style, 43);
  EXPECT_EQ(shown()[0].text.find("请在本页页录入拟批量生成底稿的必须参数"), 0u);
}

// From start number 7, rows 5, 6 and 9 get 7, 8 and 9: gap rows 7 and 8 take no number, mark or
// formula, and they use no number up.
TEST_F(Select, NumbersEnteredRowsOverAGapAndWritesTheFourFormulas) {
  putVehicles({5, 6, 9});
  select("7");

  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"请输入底稿编序的起始号，默认值为1", "底稿编号设置", 0}));
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(7));
  for (auto [row, number] : {std::pair{5, 7}, {6, 8}, {9, 9}}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(value(kParameters, at("A", row)), host::Variant(number));
    EXPECT_EQ(value(kParameters, at("B", row)), host::Variant("√"));
    EXPECT_EQ(cell(kParameters, at("AD", row)).formulaR1C1(), kAd);
    EXPECT_EQ(cell(kParameters, at("AG", row)).formulaR1C1(), kAg);
    EXPECT_EQ(cell(kParameters, at("AE", row)).formulaR1C1(), kAe);
    EXPECT_EQ(cell(kParameters, at("AF", row)).formulaR1C1(), kAf);
    // The fixture's default vehicle has both mileage and scores, so AE's 67 comes from the branch
    // that weighs all three terms.
    EXPECT_EQ(value(kParameters, at("AD", row)), host::Variant(224000));
    EXPECT_EQ(value(kParameters, at("AG", row)), host::Variant(70));
    EXPECT_EQ(value(kParameters, at("AE", row)), host::Variant(67));
    EXPECT_EQ(value(kParameters, at("AF", row)), host::Variant(150080));
  }
  for (int row : {7, 8}) {
    EXPECT_TRUE(value(kParameters, at("A", row)).isEmpty()) << row;
    EXPECT_TRUE(value(kParameters, at("B", row)).isEmpty()) << row;
    EXPECT_TRUE(cell(kParameters, at("AD", row)).formula().empty()) << row;
  }
  // AI1 ends at 3, the number of rows this pass numbered.
  EXPECT_EQ(value(kParameters, "AI1"), host::Variant(3));
  EXPECT_EQ(app().activeCell().address(), "A4") << "the pass ended at the end of the data";
  EXPECT_TRUE(sheet(kParameters).protectContents());
}

// Newness: without a rated mileage, scores 60 % and life 40 %; without scores, life 60 % and
// mileage 40 %; all three 40/30/30. Replacement cost times the quantity.
TEST_F(Select, WeighsTheNewnessTermsThatArePresent) {
  Vehicle noMileage;
  noMileage.ratedKm = 0;
  noMileage.scores[0] = 17;  // 80
  Vehicle noScores;
  for (auto& s : noScores.scores) s.reset();
  Vehicle two;
  two.quantity = 2;
  two.price = 200;
  two.fees = 0;
  two.feeRate = 0;
  putVehicle(5, noMileage);
  putVehicle(6, noScores);
  putVehicle(7, two);
  select("1");
  EXPECT_EQ(value(kParameters, "AE5"), host::Variant(68));   // 80 x 0.6 + 50 x 0.4
  EXPECT_EQ(value(kParameters, "AE6"), host::Variant(62));   // 50 x 0.6 + 80 x 0.4
  EXPECT_EQ(value(kParameters, "AD7"), host::Variant(440));  // (200 + 20) x 2
}

// The pass visits rows 5 to B1 + 500. Vehicles 50 rows apart are all within reach; 51 rows
// apart, the eleventh lies past 11 + 500 and is left alone.
TEST_F(Select, VisitsRowsUpToTheEnteredCountPlusFiveHundred) {
  // Eleven vehicles make B1 11, so the pass reaches row 511. Spacing 50 puts the last vehicle at
  // 505, inside that reach. Spacing 51 puts it at 515, so only the tenth, at 464, is numbered.
  struct Case {
    int spacing;
    bool lastNumbered;
  };
  for (const Case c : {Case{50, true}, Case{51, false}}) {
    SCOPED_TRACE(c.spacing);
    SetUp();
    for (int k = 0; k < 11; ++k) putVehicle(5 + c.spacing * k);
    const int last = 5 + c.spacing * 10;
    select("1");
    EXPECT_EQ(value(kParameters, "B1"), host::Variant(11));
    EXPECT_EQ(value(kParameters, at("A", last - c.spacing)), host::Variant(10));
    EXPECT_EQ(value(kParameters, at("A", last)), c.lastNumbered ? host::Variant(11) : host::Variant());
    EXPECT_EQ(value(kParameters, at("B", last)), c.lastNumbered ? host::Variant("√") : host::Variant());
    EXPECT_TRUE(sheet(kParameters).protectContents());
  }
}

// Row 6 lacks its date. The warning, the second box after the start-number prompt, comes once row
// 6 already has its number 2 and its mark, but before its formulas.
TEST_F(Select, WarnsOfAMissingDateOfManufactureAndStopsOnCancel) {
  for (const ui::Answer answer : {ui::Answer::Ok, ui::Answer::Cancel}) {
    SCOPED_TRACE(ui::answerName(answer));
    SetUp();
    putVehicle(5);
    putVehicle(6, {.manufactured = std::nullopt});
    putVehicle(7);
    boxes_->type("1").answer(answer);
    ASSERT_EQ(vehicles::selectPapers(),
              answer == ui::Answer::Ok ? core::Ending::Done : core::Ending::Cancelled);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1], kMissingDateBox);
    EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
    EXPECT_EQ(value(kParameters, "B6"), host::Variant("√"));
    if (answer == ui::Answer::Ok) {
      EXPECT_EQ(cell(kParameters, "AF6").formulaR1C1(), kAf);
      EXPECT_EQ(value(kParameters, "A7"), host::Variant(3));
    } else {
      // Cancel leaves row 6 without formulas and row 7 untouched, and the sheet is protected again
      // either way.
      EXPECT_TRUE(cell(kParameters, "AD6").formula().empty());
      EXPECT_TRUE(value(kParameters, "A7").isEmpty());
    }
    EXPECT_TRUE(sheet(kParameters).protectContents());
  }
}

TEST_F(Select, CancelNumbersFromOneAnyNumberIsTakenAndAWordIsRefused) {
  putVehicles({5, 6});
  // Cancelling the start-number prompt does not cancel the pass: numbering starts from 1 and the
  // command ends Done.
  boxes_->cancel();
  ASSERT_EQ(vehicles::selectPapers(), core::Ending::Done);
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
  boxes_->clear();
  boxes_->type("abc").answer(ui::Answer::Ok);
  // A word is refused with a box saying it is not a number, and the previous numbering stays as it
  // was.
  ASSERT_EQ(vehicles::selectPapers(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_NE(shown()[1].text.find("不是数字"), std::string::npos) << shown()[1].text;
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));

  boxes_->clear();
  // A fraction is taken as given, so rows get 7.5 and then 8.5.
  boxes_->type("7.5");
  ASSERT_EQ(vehicles::selectPapers(), core::Ending::Done);
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(7.5));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(8.5));
}

// A pass stopped by a failing call says where and why; started from another sheet, the command
// says it works on its parameter sheet and goes there. Through position 23 with type "3".
TEST_F(Select, FromAnotherSheetThroughTheDispatchAndTellsWhereThePassStopped) {
  putVehicles({5, 6});
  // The leading apostrophe makes B1 the text "many", so B1 + 500 has no value and the pass fails
  // before its first row.
  setFixed("B1", host::Variant("'many"));  // the end row cannot be worked out
  sheet(kHome).select();
  // Ok answers the redirect notice; "1" followed by Ok answers the start-number prompt.
  boxes_->answer(ui::Answer::Ok).type("1").answer(ui::Answer::Ok);
  // The dispatch reports kUnfinished. The third box names the failure and quotes B1's text, the
  // command has already moved to the parameter sheet, and A5 stays unnumbered.
  ASSERT_EQ(commands::callPosition(23), commands::kUnfinished);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[0], (Box{"经检查，本功能需要在“交通车辆参数表”激活的状态下才能使用！\n\n"
                             "单击“确定”系统将跳转目标参数页并自动选中底稿。\n\n"
                             "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”",
                             "提示", 64}));
  EXPECT_EQ(shown()[2].style, 48);
  EXPECT_NE(shown()[2].text.find("未能开始"), std::string::npos) << shown()[2].text;
  EXPECT_NE(shown()[2].text.find("many"), std::string::npos) << shown()[2].text;
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_TRUE(value(kParameters, "A5").isEmpty());
}

}  // namespace
}  // namespace vehicles_test
