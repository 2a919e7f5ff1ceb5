/*
 * Tests for the machinery commands that show the parameter sheet and select rows on it. The
 * selection pass asks for a start number, numbers each filled row from it, marks it "√", writes
 * three R1C1 formulas in AI, AJ and AK, and stores the start in A1 and the count in B1. Each test
 * enters machines with putAsset, scripts the answers of the message and input boxes through
 * boxes_, and then runs the command. It checks the cells, the boxes shown in order, the Ending
 * returned and that the parameter sheet ends up protected again. Tests that loop over cases call
 * SetUp() so that each case starts from a fresh workbook.
 */
#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "library/commands/method_table.h"
#include "platform/com/error_info.h"
#include "tests/library/machinery/machinery_fixture.h"

namespace machinery_test {
namespace {

// AI is column 35, so RC[-20] is O (base price), RC[-19] to RC[-14] are P to U, and RC[-29] is F
// (quantity); T (RC[-15]) enters at half weight. With the defaults, O=1000, P to U are empty and
// F=1, giving ROUND(1000,0)*1 = 1000.
const char* const kAiFormula =
    "=ROUND((RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])+RC[-20]*(1+RC[-19]+RC[-18]+"
    "RC[-17]+RC[-16]+RC[-14])*RC[-15]/2),0)*RC[-29]";
// From AJ, RC[-14] is V (rating), RC[-13] is W (remaining life) and RC[-27] is I (start of use),
// so (R1C3-I)/360 is the years in use. With V empty, the rate is life/(years+life)*100, e.g.
// 10/(10+10)*100 = 50. With V nonzero, the age rate weighs 0.4 and V*100 weighs 0.6.
const char* const kAjFormula =
    "=IF(RC[-14]<>0,ROUND((RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100)*0.4+RC[-14]*0.6*100,0),"
    "ROUND(RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100,0))";
// AK multiplies AI by AJ as a percentage: 1000*50/100 = 500.
const char* const kAkFormula = "=ROUND(RC[-2]*RC[-1]/100,0)";

using fixtures::kStartNumberBox;
const Box& kMissingDateBox = fixtures::kMissingStartOfUseBox;

using Show = MachineryTest;
using Select = MachineryTest;

TEST_F(Show, RecordsTheTypeShowsTheSheetProtectedAndGreetsTheUser) {
  // Start from the home sheet, with another type recorded.
  {
    // cs is kept protected, so F1 can only be written between an unprotect and a protect with the
    // same password; the test then checks that the command protects it again.
    host::Worksheet& cs = sheet("cs");
    cs.unprotect(core::protectionPassword());
    cs.range("F1").setValue(host::Variant("3"));
    cs.protect(core::protectionPassword());
  }
  sheet(kHome).select();
  // This single OK answers the greeting box of style 43.
  boxes_->answer(ui::Answer::Ok);
  // Position 27 is the command that shows the parameter sheet; it must reset cs F1 from "3" to
  // "1".
  ASSERT_EQ(commands::callPosition(27), com::kOk);

  EXPECT_EQ(value("cs", "F1"), host::Variant("1"));
  EXPECT_TRUE(sheet("cs").protectContents());
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_EQ(app().activeCell().address(), "C4");
  EXPECT_TRUE(fullyProtected(kParameters));
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_TRUE(app().screenUpdating());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"请在本页页录入拟批量生成底稿的必须参数，录入的方法有二： \n\n"
                             "    1、手工逐一录入\n\n"
                             "    2、从外部评估表中复制并粘贴至本页，建议按列或按几列进行复制粘贴。\n\n"
                             "    粘贴最好使用选择性粘贴中的数值进行粘贴，这样不会破坏本页的结构。  \n\n"
                             "    详细信息请参阅本工作薄中的内置说明页！     ",
                             "欢迎使用批量生成底稿功能!", 43}));
}

// Rows 7 and 8 are left empty to show that the numbering skips a gap instead of stopping at it,
// while the numbers stay consecutive: 7, 8 and 9.
TEST_F(Select, NumbersFilledRowsOverAGapAndWritesTheirFormulas) {
  putAssets({5, 6, 9});
  select("7");

  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], kStartNumberBox);
  EXPECT_EQ(boxes_->shown()[0].defaultText, "1");

  EXPECT_EQ(value(kParameters, "A1"), host::Variant(7));
  for (auto [row, number] : {std::pair{5, 7}, {6, 8}, {9, 9}}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(value(kParameters, at("A", row)), host::Variant(number));
    EXPECT_EQ(value(kParameters, at("B", row)), host::Variant("√"));
    EXPECT_EQ(cell(kParameters, at("AI", row)).formulaR1C1(), kAiFormula);
    EXPECT_EQ(cell(kParameters, at("AJ", row)).formulaR1C1(), kAjFormula);
    EXPECT_EQ(cell(kParameters, at("AK", row)).formulaR1C1(), kAkFormula);
    EXPECT_EQ(value(kParameters, at("AI", row)), host::Variant(1000));
    EXPECT_EQ(value(kParameters, at("AJ", row)), host::Variant(50));
    EXPECT_EQ(value(kParameters, at("AK", row)), host::Variant(500));
  }
  for (int row : {7, 8}) {
    EXPECT_TRUE(value(kParameters, at("A", row)).isEmpty()) << row;
    EXPECT_TRUE(value(kParameters, at("B", row)).isEmpty()) << row;
    EXPECT_TRUE(cell(kParameters, at("AI", row)).formula().empty()) << row;
  }
  // B1 counts the rows that got a mark, here 3, and the pass leaves the active cell on it.
  EXPECT_EQ(value(kParameters, "B1"), host::Variant(3));
  EXPECT_EQ(app().activeCell().address(), "B1");
  EXPECT_TRUE(fullyProtected(kParameters));

  // Selecting again with the same start number changes nothing.
  std::vector<std::string> before;
  // Each row's number and mark are joined into one string, so a second run with the same start can
  // be compared cell by cell.
  for (int row = 5; row <= 9; ++row)
    before.push_back(text(kParameters, at("A", row)) + text(kParameters, at("B", row)));
  select("7");
  for (int row = 5; row <= 9; ++row)
    EXPECT_EQ(text(kParameters, at("A", row)) + text(kParameters, at("B", row)), before[row - 5]) << row;
}

// A cancelled start-number box still runs the pass, with 1 as the start, and ends Done.
TEST_F(Select, AnEmptyAnswerOrCancelNumbersFromOne) {
  putAssets({5, 6});
  boxes_->cancel();
  ASSERT_EQ(machinery::selectPapers(), core::Ending::Done);
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
}

// Any number starts the numbering, as the pass counts on from it; a word is refused before
// anything is written, and the command says so to its caller.
TEST_F(Select, TakesAnyNumberAsStartAndRefusesAWordBeforeWritingAnything) {
  putAssets({5, 6});
  // "七" is a numeral word and is refused like "abc".
  for (const char* typed : {"abc", "七"}) {
    SCOPED_TRACE(typed);
    // Selecting with "3" first gives every case the same numbers to keep, 3 and 4, which the
    // refused run must leave as they are.
    select("3");
    boxes_->clear();
    boxes_->type(typed).answer(ui::Answer::Ok);
    const core::Outcome refused = machinery::selectPapers();
    ASSERT_EQ(refused, core::Ending::Refused);
    EXPECT_NE(refused.reason().find(typed), std::string::npos) << refused;
    // Box 0 is the start-number prompt, and box 1 is the refusal, with style 48.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].title, "提示");
    EXPECT_EQ(shown()[1].style, 48);
    EXPECT_NE(shown()[1].text.find(std::string("“") + typed + "”不是数字"), std::string::npos)
        << shown()[1].text;
    EXPECT_EQ(value(kParameters, "A1"), host::Variant(3));
    EXPECT_EQ(value(kParameters, "A5"), host::Variant(3));
    EXPECT_EQ(value(kParameters, "A6"), host::Variant(4));
    EXPECT_TRUE(fullyProtected(kParameters));
  }
  // A fractional start counts on in steps of 1, giving 7.5 and then 8.5.
  select("7.5");
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(7.5));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(7.5));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(8.5));
}

// The data ends at the first empty row followed by 60 more empty rows; a shorter gap is crossed.
TEST_F(Select, LooksSixtyRowsAheadOfAnEmptyRow) {
  struct Case {
    int lastRow;
    bool numbered;
  };
  // Rows 5 to 10 get numbers 1 to 6, and row 11 is the first empty row. For 71, rows 11 to 70 are
  // exactly 60 empties, so row 71 is still reached and numbered 7. For 72, rows 11 to 71 are 61
  // empties, so the pass ends before row 72.
  for (const Case c : {Case{71, true}, Case{72, false}}) {
    SCOPED_TRACE(c.lastRow);
    SetUp();
    putAssets(5, 10);
    putAsset(c.lastRow);
    select("1");
    EXPECT_EQ(value(kParameters, at("A", c.lastRow)), c.numbered ? host::Variant(7) : host::Variant());
    EXPECT_EQ(value(kParameters, at("B", c.lastRow)), c.numbered ? host::Variant("√") : host::Variant());
    EXPECT_EQ(app().activeCell().address(), "B1");
  }
}

TEST_F(Select, WarnsOfAMissingStartOfUseDateAndStopsOnCancel) {
  for (const ui::Answer answer : {ui::Answer::Ok, ui::Answer::Cancel}) {
    SCOPED_TRACE(ui::answerName(answer));
    SetUp();
    putAsset(5);
    putAsset(6, {.startOfUse = std::nullopt});
    putAsset(7);
    // The typed "1" fills the start-number prompt, and the answer goes to the missing-date warning
    // that row 6 raises.
    boxes_->type("1").answer(answer);
    ASSERT_EQ(machinery::selectPapers(),
              answer == ui::Answer::Ok ? core::Ending::Done : core::Ending::Cancelled);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1], kMissingDateBox);
    EXPECT_EQ(value(kParameters, "A6"), host::Variant(2));
    EXPECT_EQ(value(kParameters, "B6"), host::Variant("√"));
    // OK carries on through row 6 and row 7. Cancel leaves row 6 numbered and marked but without
    // formulas, and row 7 untouched.
    if (answer == ui::Answer::Ok) {
      EXPECT_EQ(cell(kParameters, "AK6").formulaR1C1(), kAkFormula);
      EXPECT_EQ(value(kParameters, "A7"), host::Variant(3));
    } else {
      EXPECT_TRUE(cell(kParameters, "AI6").formula().empty());
      EXPECT_TRUE(cell(kParameters, "AK6").formula().empty());
      EXPECT_TRUE(value(kParameters, "A7").isEmpty());
      EXPECT_TRUE(value(kParameters, "B7").isEmpty());
    }
    EXPECT_TRUE(fullyProtected(kParameters));
  }
}

// Newness rate = 100 x remaining life / (years in use + remaining life), 360-day years.
TEST_F(Select, KeepsTheNewnessRateAtFifteenOrAbove) {
  struct Case {
    double years, life;
    bool constant;
    double rate;
  };
  // A start of use of 88 years gives 12/(88+12)*100 = 12, and 85 years gives exactly 15; both get
  // the constant 15 in place of the formula. 84 years gives 16, so that row keeps the formula.
  const Case cases[] = {{88, 12, true, 15}, {85, 15, true, 15}, {84, 16, false, 16}};
  int row = 5;
  for (const Case& c : cases)
    putAsset(row++, {.startOfUse = kBaseDate - 360 * c.years, .basePrice = 2000, .remainingLife = c.life});
  select("1");
  row = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(row);
    const host::Range aj = cell(kParameters, at("AJ", row));
    if (c.constant) EXPECT_EQ(aj.formula(), "15");
    else EXPECT_EQ(aj.formulaR1C1(), kAjFormula);
    EXPECT_EQ(aj.value(), host::Variant(c.rate));
    // With a base price of 2000, AK is 2000*15/100 = 300 at the floor, and 2000*16/100 = 320 above
    // it.
    EXPECT_EQ(value(kParameters, at("AK", row)), host::Variant(2000 * c.rate / 100));
    ++row;
  }
}

// For 0.8, the rate is 50*0.4 + 0.8*0.6*100 = 20 + 48 = 68. A rating of 0.0 takes the IF's other
// branch, so rows 6 and 7 both get the plain 50.
TEST_F(Select, WeighsAConditionRatingAtSixtyPercent) {
  putAsset(5, {.rating = 0.8});
  putAsset(6, {.rating = 0.0});
  putAsset(7);
  select("1");
  EXPECT_EQ(value(kParameters, "AJ5"), host::Variant(68));
  EXPECT_EQ(value(kParameters, "AJ6"), host::Variant(50));
  EXPECT_EQ(value(kParameters, "AJ7"), host::Variant(50));
}

TEST_F(Select, StartedFromAnotherSheetSaysSoAndSelectsOnTheParameterSheet) {
  putAssets({5});
  sheet(kHome).select();
  // The OK goes to the box of style 64 that tells the user to change sheets, and the typed "1"
  // goes to the start-number prompt that follows.
  boxes_->answer(ui::Answer::Ok).type("1");
  ASSERT_EQ(machinery::selectPapers(), core::Ending::Done);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0], (Box{"经检查，本功能需要在“机器设备参数表”激活的状态下才能使用！\n\n"
                             "单击“确定”系统将跳转目标参数页并自动选中底稿。\n\n"
                             "建议用户阅读系统的帮助文件，那里有非常详细的操作说明。请点击“漢”字→“帮助”",
                             "提示", 64}));
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
}

// A newness rate the host cannot compute stops the pass at its row: the user is told where and
// why, what that row got (its third formula was never written), and that the rows below keep
// what the last run wrote.
TEST_F(Select, TellsWhereAndWhyThePassStopped) {
  putAssets(5, 7);
  select("1");
  // Row 6: no years in use and no remaining life: 0/0.
  putAsset(6, {.startOfUse = kBaseDate, .remainingLife = 0});
  boxes_->clear();
  // The boxes are cleared so that only this run's prompt and the closing message are counted.
  boxes_->type("20").answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::selectPapers(), core::Ending::Unfinished);

  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1].title, "提示");
  EXPECT_EQ(shown()[1].style, 48);
  EXPECT_NE(shown()[1].text.find("第6行"), std::string::npos) << shown()[1].text;
  EXPECT_NE(shown()[1].text.find("#DIV/0!"), std::string::npos) << shown()[1].text;
  EXPECT_NE(shown()[1].text.find("第6行已写入选中标记、编号、AI列公式和AJ列公式，AK列公式没有写入；"
                                 "第7行及以下各行的编号、选中标记和计算公式没有更新"),
            std::string::npos)
      << shown()[1].text;
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(20));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(21));
  EXPECT_EQ(cell(kParameters, "AJ6").formulaR1C1(), kAjFormula);
  EXPECT_EQ(value(kParameters, "A7"), host::Variant(3)) << "the row below keeps its old number";
  EXPECT_TRUE(fullyProtected(kParameters));
}

// The formulas alone have no trap: a start number that is no number stops the pass at the first
// filled row, and the failure, with that row, reaches the caller.
TEST_F(Select, FormulasAloneReturnTheirFailureToTheCaller) {
  putAssets({5, 6});
  // The leading apostrophe stores abc as text in A1.
  setFixed("A1", host::Variant("'abc"));
  // runSelectionPass does not lift protection the way the command does, so the sheet is
  // unprotected first.
  sheet(kParameters).unprotect(core::protectionPassword());
  try {
    // This line is reached only if the pass returns instead of throwing.
    ADD_FAILURE() << "no failure: " << machinery::runSelectionPass();
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("第5行"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos) << e.what();
  }
  // The start text has already been copied into A5 before the throw, but AI5 has not been written.
  EXPECT_EQ(value(kParameters, "A5"), host::Variant("abc"));
  EXPECT_TRUE(cell(kParameters, "AI5").formula().empty());
  // Run through the command table, position 31 turns the same state into kFail and leaves COM
  // error info to be taken.
  EXPECT_EQ(commands::callPosition(31), com::kFail);
  EXPECT_TRUE(com::takeErrorInfo());
}

// The four buttons of the current type reach the machinery commands while cs F1 holds "1".
TEST_F(Select, TheTypeDispatchRunsTheMachineryCommands) {
  putAssets({5});
  select("1");
  struct Case {
    int position;
    const char* firstTitle;
  };
  for (const Case c : {Case{23, "底稿编号设置"}, Case{24, "设备底稿统计"}, Case{25, "状况调查表统计"},
                       Case{26, "清空底稿"}}) {
    SCOPED_TRACE(c.position);
    boxes_->clear();
    // Position 23 opens with the start-number input box, which takes cancel(); the other positions
    // open with a question, which takes a Cancel answer.
    if (c.position == 23) boxes_->cancel();
    else boxes_->answer(ui::Answer::Cancel);
    // Cancel in the start number box numbers from 1; in a question it ends the command.
    ASSERT_EQ(commands::callPosition(c.position), c.position == 23 ? com::kOk : commands::kCancelled);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, c.firstTitle);
  }
}

}  // namespace
}  // namespace machinery_test
