/*
 * Drives the imported-equipment commands on the template workbook. It covers showing the parameter
 * sheet, numbering the filled rows from a typed start number, and the four cost formulas written
 * on each row. It also covers refusals and cancels, and reaching the commands by position through
 * the type dispatch. Each test queues its answers on boxes_ before the command runs, then checks
 * shown() in order. Tests that loop call SetUp() again so each pass starts from a fresh workbook.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/imported/imported_fixture.h"

namespace imported_test {
namespace {

// The four formulas as the row pass writes them, in relative notation.
const char* const kAhFormula =
    "=(RC[-21]*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]+(RC[-21]*RC[-20]/100+"
    "(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]*RC[-17]/100+((RC[-21]*RC[-20]/100+(RC[-21]+"
    "RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]+(RC[-21]*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*"
    "RC[-19]/100+RC[-21])*RC[-18]*RC[-17]/100)*RC[-16]/100+(RC[-21]*RC[-18]/100+RC[-21]*RC[-15]/100)+"
    "RC[-13]+((RC[-21]*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18])*RC[-14]/100";
// AE is column 31, so RC[3] is the unit cost AH and RC[-25] is the quantity F. With the default
// Asset, X, AA and the columns it leaves unset contribute nothing, so AE = ROUND(9079) x 2 =
// 18158.
const char* const kAeFormula =
    "=ROUND((RC[3]+RC[3]*RC[-9]/100+RC[3]*RC[-8]/100+(RC[3]+(RC[3]*RC[-9]/100+RC[3]*RC[-8]/100)+RC[-5]+"
    "RC[-4])*RC[-7]/100*RC[-6]/2+RC[-5]+RC[-4])*RC[-25],0)";
// RC[-2] is the remaining life AD, RC[-23] the start of use I, RC[-3] the rating AC, and R1C3 the
// date in C1. Ten years used with ten left gives 10/(10+10) x 100 = 50. A nonzero rating of 80
// gives 50 x 0.4 + 80 x 0.6 = 68. Any result at or below 15 becomes 15.
const char* const kAfFormula =
    "=IF(IF(RC[-3]<>0,ROUND(RC[-2]/((R1C3-RC[-23])/360+RC[-2])*100*0.4+RC[-3]*0.6,0),ROUND(RC[-2]/"
    "((R1C3-RC[-23])/360+RC[-2])*100,0))<=15,15,IF(RC[-3]<>0,ROUND(RC[-2]/((R1C3-RC[-23])/360+RC[-2])*100*"
    "0.4+RC[-3]*0.6,0),ROUND(RC[-2]/((R1C3-RC[-23])/360+RC[-2])*100,0)))";
// AE x AF / 100, rounded: 18158 x 50 / 100 = 9079.
const char* const kAgFormula = "=ROUND(RC[-2]*RC[-1]/100,0)";

using fixtures::kStartNumberBox;
const Box& kMissingDateBox = fixtures::kMissingStartOfUseBox;

using Show = ImportedTest;
using Select = ImportedTest;

// cs is kept protected with the library's password. It is unprotected only for the write to F1,
// the type code the commands compare against.
void setTypeCode(host::Worksheet& cs, const char* code) {
  cs.unprotect(core::protectionPassword());
  cs.range("F1").setValue(host::Variant(code));
  cs.protect(core::protectionPassword());
}

TEST_F(Show, RecordsTheTypeShowsTheSheetProtectedAndGreetsTheUser) {
  // Starting from type "1", the command at position 28 must switch F1to "2".
  setTypeCode(sheet("cs"), "1");
  sheet(kHome).select();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(commands::callPosition(28), com::kOk);

  EXPECT_EQ(value("cs", "F1"), host::Variant("2"));
  EXPECT_TRUE(sheet("cs").protectContents());
  EXPECT_TRUE(sheet(kParameters).visible());
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_EQ(app().activeCell().address(), "C4");
  EXPECT_TRUE(fullyProtected(kParameters));
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_TRUE(app().screenUpdating());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"请在该页录入拟批量生成底稿的必须参数，录入的方法有二： \n\n"
                             "    1、手工逐一录入\n\n"
                             "    2、从外部评估表中复制并粘贴至本页，建议按列或按几列进行复制粘贴。\n\n"
                             "    粘贴最好使用选择性粘贴中的数值进行粘贴，这样不会破坏本页的结构。  \n\n"
                             "    详细信息请参阅本工作薄中的内置说明页！     ",
                             "欢迎使用批量生成底稿功能!", 43}));
}

// Rows 7 and 8 are left empty. Numbering from 7 gives rows 5, 6 and 9 the numbers 7, 8 and 9,
// skipping the gap.
TEST_F(Select, NumbersFilledRowsOverAGapAndWritesTheFourFormulas) {
  putAssets({5, 6, 9});
  select("7");

  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], kStartNumberBox);
  // The start box offers "1" as its default even though the typed answer was 7.
  EXPECT_EQ(boxes_->shown()[0].defaultText, "1");

  EXPECT_EQ(value(kParameters, "A1"), host::Variant(7));
  for (auto [row, number] : {std::pair{5, 7}, {6, 8}, {9, 9}}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(value(kParameters, at("A", row)), host::Variant(number));
    EXPECT_EQ(value(kParameters, at("B", row)), host::Variant("√"));
    EXPECT_EQ(cell(kParameters, at("AH", row)).formulaR1C1(), kAhFormula);
    EXPECT_EQ(cell(kParameters, at("AE", row)).formulaR1C1(), kAeFormula);
    EXPECT_EQ(cell(kParameters, at("AF", row)).formulaR1C1(), kAfFormula);
    EXPECT_EQ(cell(kParameters, at("AG", row)).formulaR1C1(), kAgFormula);
    // 7000 x 1.1 x 1.17 = 9009, plus 1000 x 7 / 100; two of them; half of it after ten years.
    EXPECT_EQ(value(kParameters, at("AH", row)), host::Variant(9079));
    EXPECT_EQ(value(kParameters, at("AE", row)), host::Variant(18158));
    EXPECT_EQ(value(kParameters, at("AF", row)), host::Variant(50));
    EXPECT_EQ(value(kParameters, at("AG", row)), host::Variant(9079));
  }
  for (int row : {7, 8}) {
    EXPECT_TRUE(value(kParameters, at("A", row)).isEmpty()) << row;
    EXPECT_TRUE(value(kParameters, at("B", row)).isEmpty()) << row;
    EXPECT_TRUE(cell(kParameters, at("AH", row)).formula().empty()) << row;
  }
  // B1 holds the count of rows numbered, here 3.
  EXPECT_EQ(value(kParameters, "B1"), host::Variant(3));
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(fullyProtected(kParameters));

  // Selecting again with the same start number changes nothing.
  std::vector<std::string> before;
  for (int row = 5; row <= 9; ++row)
    before.push_back(value(kParameters, at("A", row)).toText() + value(kParameters, at("B", row)).toText());
  select("7");
  for (int row = 5; row <= 9; ++row)
    EXPECT_EQ(value(kParameters, at("A", row)).toText() + value(kParameters, at("B", row)).toText(),
              before[row - 5])
        << row;
}

// The floor of 15 lives in the AF formula itself: the cell keeps its formula whatever the rate.
// Rate = 100 x remaining life / (years in use + remaining life), 360-day years; a condition
// rating (in percent) weighs 60 percent.
TEST_F(Select, TheNewnessFloorOfFifteenIsInsideTheFormula) {
  struct Case {
    double years, life;
    std::optional<double> rating;
    double rate;
  };
  // {88, 12}: 12/(88+12) x 100 = 12, raised to 15. {85, 15} is exactly 15 and stays. {98, 2, 10}:
  // 2 x 0.4 + 10 x 0.6 = 6.8, rounds to 7, raised to 15. {10, 10, 0}: a zero rating falls to the
  // plain branch, giving 50.
  const Case cases[] = {{88, 12, {}, 15}, {85, 15, {}, 15}, {84, 16, {}, 16},
                        {10, 10, 80, 68}, {10, 10, 0, 50},  {98, 2, 10, 15}};
  int row = 5;
  for (const Case& c : cases)
    putAsset(row++, {.startOfUse = kBaseDate - 360 * c.years, .rating = c.rating, .remainingLife = c.life});
  select("1");
  row = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(row);
    EXPECT_EQ(cell(kParameters, at("AF", row)).formulaR1C1(), kAfFormula);
    EXPECT_EQ(value(kParameters, at("AF", row)), host::Variant(c.rate));
    // Every case has the default AE of 18158, so AG follows from the rate alone.
    EXPECT_EQ(value(kParameters, at("AG", row)), host::Variant(std::round(18158 * c.rate / 100)));
    ++row;
  }
}

TEST_F(Select, AnEmptyAnswerOrCancelNumbersFromOne) {
  putAssets({5, 6});
  // Cancelling the start box is not a cancel of the command. It numbers from 1 and ends Done.
  boxes_->cancel();
  ASSERT_EQ(imported::selectPapers(), core::Ending::Done);
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
}

TEST_F(Select, TakesAnyNumberAsStartAndRefusesAWordBeforeWritingAnything) {
  putAssets({5, 6});
  for (const char* typed : {"abc", "七"}) {
    SCOPED_TRACE(typed);
    // Numbering from 3 first leaves values that a refused run must not disturb.
    select("3");
    boxes_->clear();
    boxes_->type(typed).answer(ui::Answer::Ok);
    ASSERT_EQ(imported::selectPapers(), core::Ending::Refused);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].title, "提示");
    EXPECT_EQ(shown()[1].style, 48);
    // The refusal quotes what was typed, so the check runs before any cell is written. Earlier
    // numbers and protection are unchanged.
    EXPECT_NE(shown()[1].text.find(std::string("“") + typed + "”不是数字"), std::string::npos)
        << shown()[1].text;
    EXPECT_EQ(value(kParameters, "A1"), host::Variant(3));
    EXPECT_EQ(value(kParameters, "A5"), host::Variant(3));
    EXPECT_EQ(value(kParameters, "A6"), host::Variant(4));
    EXPECT_TRUE(fullyProtected(kParameters));
  }
  // A fractional start is accepted, and each following row adds 1: 7.5, then 8.5.
  select("7.5");
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(7.5));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(8.5));
}

TEST_F(Select, WarnsOfAMissingStartOfUseDateAndStopsOnCancel) {
  // Runs once with OK and once with Cancel to the missing-date warning. SetUp() rebuilds the
  // workbook between the runs.
  for (const ui::Answer answer : {ui::Answer::Ok, ui::Answer::Cancel}) {
    SCOPED_TRACE(ui::answerName(answer));
    SetUp();
    putAsset(5);
    putAsset(6, {.startOfUse = std::nullopt});
    putAsset(7);
    boxes_->type("1").answer(answer);
    ASSERT_EQ(imported::selectPapers(),
              answer == ui::Answer::Ok ? core::Ending::Done : core::Ending::Cancelled);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1], kMissingDateBox);
    // Row 6 has its number and mark before the warning appears, whichever answer is given.
    EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
    EXPECT_EQ(value(kParameters, "B6"), host::Variant("√"));
    if (answer == ui::Answer::Ok) {
      EXPECT_EQ(cell(kParameters, "AG6").formulaR1C1(), kAgFormula);
      EXPECT_EQ(value(kParameters, "A7"), host::Variant(3));
    } else {
      // On Cancel, row 6 gets no formulas and row 7 is never reached.
      for (const char* c : {"AH6", "AE6", "AF6", "AG6"})
        EXPECT_TRUE(cell(kParameters, c).formula().empty()) << c;
      EXPECT_TRUE(value(kParameters, "A7").isEmpty());
      EXPECT_TRUE(value(kParameters, "B7").isEmpty());
    }
    EXPECT_TRUE(fullyProtected(kParameters));
  }
}

TEST_F(Select, StartedFromAnotherSheetSaysSoOnlyWhileImportedIsTheCurrentType) {
  for (const char* type : {"2", "1"}) {
    SCOPED_TRACE(type);
    SetUp();
    putAssets({5});
    setTypeCode(sheet("cs"), type);
    sheet(kHome).select();
    // Only type "2" shows the notice about starting from another sheet, so only that run queues an
    // OK ahead of the start-number answer.
    if (std::string(type) == "2") boxes_->answer(ui::Answer::Ok);
    boxes_->type("1");
    ASSERT_EQ(imported::selectPapers(), core::Ending::Done);
    if (std::string(type) == "2") {
      ASSERT_EQ(shown().size(), 2u);
      EXPECT_EQ(shown()[0], (Box{"经检查，本功能需要在“进口设备参数表”激活的状态下才能使用！\n\n"
                                 "单击“确定”系统将跳转目标参数页并自动选中底稿。\n\n"
                                 "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”",
                                 "提示", 64}));
    } else {
      ASSERT_EQ(shown().size(), 1u);
    }
    EXPECT_EQ(app().activeSheet().name(), kParameters);
    EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  }
}

// The select command has no trap: a step that fails ends it, and the failure reaches the caller.
// A hidden parameter sheet (start-up hides it while cs F1 keeps "2") cannot be selected.
TEST_F(Select, AFailingStepEndsTheCommandAndReachesTheCaller) {
  putAssets({5});
  sheet(kHome).select();
  // Structure protection has to be lifted before the parameter sheet can be hidden.
  app().activeWorkbook().unprotect(core::protectionPassword());
  sheet(kParameters).setVisible(false);
  boxes_->answer(ui::Answer::Ok);  // the notice that it works on its parameter sheet
  EXPECT_EQ(commands::callPosition(35), com::kFail);
  // The failure reaches the caller as kFail, with error info whose description names the parameter
  // sheet. Nothing was written to row 5.
  const auto error = com::takeErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_NE(error->description.find(kParameters), std::string::npos) << error->description;
  EXPECT_TRUE(value(kParameters, "A5").isEmpty());
  EXPECT_TRUE(value(kParameters, "B5").isEmpty());
}

// The buttons of the current type reach the imported commands while cs F1 holds "2"; imported
// equipment has no condition survey, so that button does nothing.
TEST_F(Select, TheTypeDispatchRunsTheImportedCommands) {
  putAssets({5});
  select("1");
  struct Case {
    int position;
    const char* firstTitle;  // nullptr: nothing shown
  };
  for (const Case c :
       {Case{23, "底稿编号设置"}, Case{24, "设备底稿统计"}, Case{25, nullptr}, Case{26, "清空底稿"}}) {
    SCOPED_TRACE(c.position);
    boxes_->clear();
    // Position 23 gets a cancel of its start box and still returns kOk. Positions with a first box
    // get Cancel and return kCancelled. Position 25 shows no box and returns kRefused.
    if (c.position == 23) boxes_->cancel();
    else if (c.firstTitle) boxes_->answer(ui::Answer::Cancel);
    // Cancel in the start number box numbers from 1; imported equipment has no surveys to make.
    const com::Status expected = c.position == 23 ? com::kOk
                                 : c.firstTitle   ? commands::kCancelled
                                                  : commands::kRefused;
    ASSERT_EQ(commands::callPosition(c.position), expected);
    ASSERT_EQ(shown().size(), c.firstTitle ? 1u : 0u);
    if (c.firstTitle) {
      EXPECT_EQ(shown()[0].title, c.firstTitle);
    }
  }
  // None of the four positions generated a paper, so C4 on the paper sheet has no formula.
  EXPECT_TRUE(cell(kPapers, "C4").formula().empty()) << "no paper was made";
}

}  // namespace
}  // namespace imported_test
