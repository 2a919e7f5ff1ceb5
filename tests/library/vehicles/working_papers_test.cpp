/*
 * Tests the vehicle working-paper command against the template workbook from the vehicle fixture.
 * Each selected vehicle row becomes one stacked paper of thirty-four rows, with page breaks
 * between papers, and the confirmation, progress and closing texts carry the count. A refusal or
 * Cancel leaves a saved workbook unchanged. It also checks that vehicles entered after the last
 * selection are counted, that more than 500 papers bring a second question, and that every vehicle
 * command refuses a foreign workbook. Answers are queued on boxes_ before a run, and the boxes
 * shown are read back through shown().
 */
#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/vehicles/vehicles_fixture.h"
#include "tests/support/files.h"

namespace vehicles_test {
namespace {

// The closing text is kDone1, then the paper count, then kDone2; three vehicles give kDone1 + "3"
// + kDone2.
const char* const kDone1 = "    恭喜！本系统已按您的要求生成了";
const char* const kDone2 =
    "份交通设备底稿，没有任何的遗漏和错误！\n\n"
    "    为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，"
    "一旦破坏将影响整个底稿评估结果。";

class WorkingPapers : public VehiclesTest {
protected:
  // Runs the paper command through the fixture's generateWith and returns the closing box it
  // showed.
  Box generate() { return generateWith(vehicles::generateWorkingPapers); }
};

// Every vehicle uses the fixture's default figures: engine score 14, newness rate 67, replacement
// cost 224000 and value 150080. Only the name tells the three pages apart.
TEST_F(WorkingPapers, StacksOnePaperOfThirtyFourRowsPerSelectedVehicle) {
  putVehicle(5, {.name = "轻型客车"});
  putVehicle(6, {.name = "小型轿车"});
  putVehicle(9, {.name = "重型货车"});
  select("7");
  std::vector<std::optional<std::string>> status;
  // The listener captures status by reference, so it is cleared right after the run; the nullopt
  // that empties the bar is recorded too.
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate();
  app().onStatusBar({});

  // Style 289 is 1 + 32 + 256, which the message box test decodes as OK and Cancel with a question
  // icon and Cancel as the default.
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(
      shown()[0],
      (Box{value(kParameters, "AI3").toText() +
               "\n\n在本参表中您将全部参数录入完毕了吗？点“确定”生成设备底稿，点“取消”返回继续录入。 \n",
           "设备底稿统计", 289}));
  EXPECT_EQ(closing, (Box{std::string(kDone1) + "3" + kDone2, "鹿岗评估", 0}));

  struct Paper {
    int firstRow;
    const char* name;
    const char* number;
  };
  // Papers are 34 rows tall, so they start at rows 1, 35 and 69, and each field sits at a fixed
  // offset from a paper's first row.
  for (const Paper& p : {Paper{1, "轻型客车", "  底稿编号：007"}, Paper{35, "小型轿车", "  底稿编号：008"},
                         Paper{69, "重型货车", "  底稿编号：009"}}) {
    SCOPED_TRACE(p.firstRow);
    EXPECT_EQ(value(kPapers, at("B", p.firstRow + 3)), host::Variant(p.name));
    EXPECT_EQ(value(kPapers, at("J", p.firstRow + 2)), host::Variant(p.number));
    EXPECT_EQ(value(kPapers, at("F", p.firstRow + 3)), host::Variant("赣A·12345"));
    EXPECT_EQ(value(kPapers, at("K", p.firstRow + 13)), host::Variant(14)) << "the engine score";
    EXPECT_EQ(value(kPapers, at("K", p.firstRow + 23)), host::Variant(67)) << "the newness rate";
    EXPECT_EQ(value(kPapers, at("D", p.firstRow + 25)), host::Variant(200000));
    EXPECT_EQ(value(kPapers, at("J", p.firstRow + 29)), host::Variant(224000))
        << "the page's replacement cost";
    EXPECT_EQ(value(kPapers, at("J", p.firstRow + 30)), host::Variant(150080)) << "the page's value";
    for (auto [offset, height] :
         {std::pair{0, 33.0}, {1, 16.5}, {2, 16.5}, {3, 21.0}, {31, 43.5}, {33, 21.0}})
      EXPECT_EQ(cell(kPapers, at("A", p.firstRow + offset)).rowHeight(), height) << offset;
  }
  // A break falls on the row after each paper. The used range ends at 102, the last row of the
  // third paper (69 + 33).
  EXPECT_EQ(breaks(kPapers), (std::vector<int>{35, 69, 103}));
  ASSERT_TRUE(usedRange(kPapers));
  EXPECT_EQ(usedRange(kPapers)->last.row, 102);

  // These are the widths of columns A to K, read in the first row.
  const double widths[] = {11.13, 6.75, 6.75, 6.75, 6.75, 6.75, 4.38, 8.38, 2.75, 5.75, 8.88};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(sheet(kPapers).cells(1, c + 1).columnWidth(), widths[c]) << c;
  EXPECT_EQ(cell(kPapers, "L1").interiorColorIndex(), 15);
  EXPECT_EQ(cell(kPapers, "K1").interiorColorIndex(), host::kColorIndexNone);
  // Once papers are made, the home sheet's row 39 gets a check mark in D and font color 3 in C.
  EXPECT_EQ(value(kHome, "D39"), host::Variant("√"));
  EXPECT_EQ(cell(kHome, "C39").fontColorIndex(), 3);
  EXPECT_EQ(app().activeSheet().name(), kPapers);
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(sheet(kPapers).protectContents());
  EXPECT_TRUE(sheet(kParameters).protectContents());
  EXPECT_FALSE(sheet("交通").visible());
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_EQ(status, (std::vector<std::optional<std::string>>{
                        "              系统正在为您创建3份运输设备工作底稿！ 请稍候......", std::nullopt}));

  // A second run with one vehicle fewer leaves no trace of the third paper.
  setFixed("C6", host::Variant(""));
  // With C6 emptied, row 6 drops out and the count becomes 2. The row 9 vehicle then moves into
  // the second paper, named at B38 (35 + 3), and the used range shrinks to 68, so no part of the
  // old third page remains.
  EXPECT_EQ(generate().text, std::string(kDone1) + "2" + kDone2);
  EXPECT_EQ(breaks(kPapers), (std::vector<int>{35, 69}));
  EXPECT_EQ(value(kPapers, "B38"), host::Variant("重型货车"));
  EXPECT_EQ(usedRange(kPapers)->last.row, 68);
}

// Nothing selected, or Cancel in the first question: the workbook is left as it was.
TEST_F(WorkingPapers, NothingSelectedOrCancelWritesNothing) {
  // Saving to a temporary file makes saved() true, so a later saved() check proves the command
  // wrote nothing.
  const test_support::TempFolder folder("papergen-vehicles");
  boxes_->answer(ui::Answer::Ok);
  app().activeWorkbook().saveAs(folder / "a.xlsx");
  // With no vehicle entered, the command refuses after a single box of style 43, which decodes as
  // OK only with a question icon.
  ASSERT_EQ(vehicles::generateWorkingPapers(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"抱歉！您尚未录入拟生成设备底稿的任何基本信息！请先录入交通车辆参数表基本信息，"
                             "然后点击“选中底稿”按钮才能生成设备底稿！ \n",
                             "基本参数不全", 43}));
  EXPECT_TRUE(app().activeWorkbook().saved());

  putVehicles({5, 6});
  select("1");
  app().activeWorkbook().saveAs(folder / "b.xlsx");
  boxes_->clear();
  // Cancel at the first question ends the run as Cancelled, after only that box.
  boxes_->answer(ui::Answer::Cancel);
  ASSERT_EQ(vehicles::generateWorkingPapers(), core::Ending::Cancelled);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_TRUE(app().activeWorkbook().saved());
}

// A vehicle entered after the last selection is marked by the row pass that runs before the
// pages: the progress text counts it, as the closing message does, for papers and surveys alike.
TEST_F(WorkingPapers, TheProgressTextCountsTheRowsTheRowPassMarked) {
  // Each entry pairs a command with the start number its prompt needs (none for papers) and the
  // progress text expected on the status bar.
  struct Command {
    const char* name;
    core::Outcome (*run)();
    std::optional<std::string> startNumber;
    const char* progress;
  };
  for (const Command& c : {Command{"papers", vehicles::generateWorkingPapers, std::nullopt,
                                   "              系统正在为您创建4份运输设备工作底稿！ 请稍候......"},
                           Command{"surveys", vehicles::generateSurveys, "1",
                                   "系统正在为您创建4份运输设备调查表！ 请稍候......"}}) {
    SCOPED_TRACE(c.name);
    // Setup runs again for each command, so the second one does not find the first one's output.
    SetUp();
    putVehicles({5, 6, 7});
    select("1");
    // Row 8 is entered after the selection, yet both texts count 4. This shows the row pass marks
    // it before any page is built.
    putVehicle(8, {.name = "后来录入的车辆"});
    std::vector<std::optional<std::string>> status;
    app().onStatusBar([&](const std::optional<std::string>& s) {
      // Only non-empty texts are kept, so the nullopt that clears the bar is left out of the
      // comparison.
      if (s) status.push_back(s);
    });
    const Box closing = generateWith(c.run, c.startNumber);
    app().onStatusBar({});
    EXPECT_EQ(ended_, core::Ending::Done) << ended_;
    EXPECT_NE(closing.text.find("4份"), std::string::npos) << closing.text;
    EXPECT_EQ(status, std::vector<std::optional<std::string>>{c.progress});
  }
}

// More than 500 papers ask a second time, with the number of batches; 500 do not.
TEST_F(WorkingPapers, FiveHundredAskOnceAndFiveHundredAndOneTwice) {
  // Rows 5 to 504 hold exactly 500 vehicles; row 505 is added only in the second round.
  putVehicles(5, 504);
  select("1");
  for (int rows : {500, 501}) {
    SCOPED_TRACE(rows);
    if (rows == 501) putVehicle(505);
    onParameterSheet();
    boxes_->clear();
    // Cancel at the last question, so nothing is built.
    if (rows == 501) boxes_->answer(ui::Answer::Ok);
    boxes_->answer(ui::Answer::Cancel);
    if (rows == 501) {
      // AI1 counts the marks: give row 505 its mark as a selection would.
      setFixed("B505", host::Variant("√"));
    }
    ASSERT_EQ(vehicles::generateWorkingPapers(), core::Ending::Cancelled);
    // Only the 501 run shows the second box, which suggests 2 batches.
    ASSERT_EQ(shown().size(), rows == 500 ? 1u : 2u);
    if (rows == 501) {
      EXPECT_EQ(shown()[1],
                (Box{"    您已确定生成501份设备底稿。一次性生成这么多设备底稿，将占有大量内存，"
                     "如果您的电脑内存较少的话，可能会在中途死机。建议您分2批来生成设备底稿。确定生成吗？\n\n"
                     "    点“确定”生成设备底稿，点“取消”返回。 \n",
                     "确定生成设备底稿吗？", 289}));
    }
  }
}

// Every vehicle command leaves a workbook that is not an appraisal workbook unchanged, so no
// front end writes it again: only the show command speaks, with its refusal.
TEST_F(WorkingPapers, AForeignWorkbookIsLeftUnchangedByEveryVehicleCommand) {
  const test_support::TempFolder folder("papergen-vehicles");
  const auto file = folder / "foreign.xlsx";
  // The foreign workbook is saved once and then reopened in a fresh host for each command
  // position.
  fixtures::processHostWith(fixtures::foreignWorkbook()).activeWorkbook().saveAs(file);
  for (int position : {29, 38, 39, 40, 41, 42}) {
    SCOPED_TRACE(position);
    auto& app = fixtures::processHostWith(nullptr);
    app.open(file);
    boxes_->clear();
    // Position 29 is the only one that shows a box, its refusal, answered OK. Every position must
    // end as kRefused with the workbook still saved.
    if (position == 29) boxes_->answer(ui::Answer::Ok);
    EXPECT_EQ(commands::callPosition(position), commands::kRefused);
    EXPECT_EQ(shown().size(), position == 29 ? 1u : 0u);
    EXPECT_TRUE(app.activeWorkbook().saved());
  }
}

}  // namespace
}  // namespace vehicles_test
