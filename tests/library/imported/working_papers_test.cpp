#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/imported/imported_fixture.h"

namespace imported_test {
namespace {

const char* const kPapersDone =
    "份进口设备底稿，没有任何的遗漏和错误！\n\n"
    "   为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，"
    "一旦破坏将影响整个底稿的评估结果。";

using WorkingPapers = ImportedTest;

TEST_F(WorkingPapers, StacksOnePagePerSelectedRowWithItsNumberHeightsAndBreak) {
  putAsset(5, {.name = "五轴加工中心", .preliminary = 1200});
  putAsset(6, {.name = "三坐标测量机", .preliminary = 800});
  putAsset(9, {.name = "激光切割机", .preliminary = 0});
  select("7");
  std::vector<std::optional<std::string>> status;
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate();
  app().onStatusBar({});

  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0],
            (Box{value(kParameters, "AJ3").toText() +
                     "\n\n所有基本参数录入完毕了吗？ 点“确定”生成设备底稿，点“取消”返回继续录入。 \n",
                 "设备底稿统计", 289}));
  EXPECT_EQ(closing, (Box{std::string("   恭喜！本系统已按您的要求生成了3") + kPapersDone, "鹿岗评估", 0}));

  // Paper k takes rows 39k+1 to 39k+39, with a break above the row after it.
  struct Page {
    int firstRow;
    const char* name;
    const char* number;
    double preliminary;
  };
  for (const Page& p :
       {Page{1, "五轴加工中心", "  底稿编号：007", 1200}, Page{40, "三坐标测量机", "  底稿编号：008", 800},
        Page{79, "激光切割机", "  底稿编号：009", 0}}) {
    SCOPED_TRACE(p.firstRow);
    auto on = [&](const char* column, int pageRow) {
      return value(kPapers, at(column, p.firstRow + pageRow - 1));
    };
    EXPECT_EQ(on("C", 4), host::Variant(p.name));
    EXPECT_EQ(on("I", 3), host::Variant(p.number));
    EXPECT_EQ(on("F", 4), host::Variant(2));
    EXPECT_EQ(on("H", 11), host::Variant(1000));
    EXPECT_EQ(on("G", 14), host::Variant(7));
    EXPECT_EQ(on("H", 36), host::Variant(50));
    // Column AA shows twice, in D6 and H27.
    EXPECT_EQ(on("D", 6), host::Variant(p.preliminary));
    EXPECT_EQ(on("H", 27), host::Variant(p.preliminary));
    for (auto [offset, height] : {std::pair{0, 33.0},
                                  {1, 15.0},
                                  {2, 15.0},
                                  {3, 25.0},
                                  {4, 25.0},
                                  {5, 23.0},
                                  {6, 23.0},
                                  {7, 25.0},
                                  {8, 15.0},
                                  {9, 17.0},
                                  {22, 25.5},
                                  {38, 17.0}})
      EXPECT_EQ(cell(kPapers, at("A", p.firstRow + offset)).rowHeight(), height) << offset;
  }
  EXPECT_EQ(breaks(), (std::vector<int>{40, 79, 118}));
  ASSERT_TRUE(usedRange(kPapers));
  EXPECT_EQ(usedRange(kPapers)->last.row, 117);

  // Widths, the grey margin, the directory, the protection and the status bar.
  const double widths[] = {3.38, 5, 2.13, 18.75, 3.63, 12.63, 11.38, 3.5, 5.63, 12};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(sheet(kPapers).cells(1, c + 1).columnWidth(), widths[c]) << c;
  EXPECT_EQ(cell(kPapers, "K1").interiorColorIndex(), 15);
  EXPECT_EQ(cell(kPapers, "K1").interiorPattern(), host::kPatternSolid);
  EXPECT_EQ(cell(kPapers, "J1").interiorColorIndex(), host::kColorIndexNone);
  EXPECT_EQ(cell(kPapers, "A200").rowHeight(), 17);
  EXPECT_EQ(value(kHome, "D38"), host::Variant("√"));
  EXPECT_EQ(cell(kHome, "C38").fontColorIndex(), 3);
  EXPECT_TRUE(sheet(kHome).protectContents());
  EXPECT_TRUE(sheet(kPapers).visible());
  EXPECT_EQ(app().activeSheet().name(), kPapers);
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(fullyProtected(kPapers));
  EXPECT_TRUE(fullyProtected(kParameters));
  EXPECT_FALSE(sheet(kPageTemplate).visible());
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_TRUE(app().screenUpdating());
  EXPECT_EQ(status, (std::vector<std::optional<std::string>>{
                        "系统正在为您创建3份进口设备评估工作底稿！ 请稍候......", std::nullopt}));
}

// The page computes its figures from the values copied into it: they agree with the row's.
TEST_F(WorkingPapers, APageShowsTheFiguresOfItsRow) {
  putAsset(5, {.freight = 5,
               .insurance = 0.3,
               .exchangeRate = 7.1,
               .interest = 4.35,
               .period = 1,
               .preliminary = 1200,
               .rating = 70,
               .remainingLife = 6});
  select("1");
  generate();
  EXPECT_EQ(value(kPapers, "J4"), value(kParameters, "AH5")) << "unit cost";
  EXPECT_EQ(value(kPapers, "D8"), value(kParameters, "AE5")) << "replacement cost";
  EXPECT_EQ(value(kPapers, "G8"), value(kParameters, "AF5")) << "newness rate";
  EXPECT_EQ(value(kPapers, "J8"), value(kParameters, "AG5")) << "appraised value";
  EXPECT_GT(value(kPapers, "J8").toNumber().value_or(0), 0);
}

TEST_F(WorkingPapers, TheNumberTextKeepsItsTwoZerosWhateverTheNumber) {
  putAsset(5);
  for (auto [start, expected] : {std::pair{"1", "  底稿编号：001"}, {"12", "  底稿编号：0012"}}) {
    SCOPED_TRACE(start);
    select(start);
    generate();
    EXPECT_EQ(value(kPapers, "I3"), host::Variant(expected));
  }
}

// A page holds the values of the moment, typed as a person would type them.
TEST_F(WorkingPapers, CopiesValuesAsTypedInput) {
  putAsset(5, {.name = "'001"});
  putAsset(6, {.name = "'=1+2"});
  select("1");
  generate();
  EXPECT_EQ(value(kPapers, "C4"), host::Variant(1)) << "the text 001 arrives as the number 1";
  EXPECT_EQ(cell(kPapers, "C43").formula(), "=1+2");
  EXPECT_EQ(value(kPapers, "C43"), host::Variant(3));
  EXPECT_EQ(cell(kPapers, "H36").formula(), "50") << "the newness rate arrives as its value";
  EXPECT_TRUE(value(kPapers, "J7").isEmpty()) << "an empty parameter cell gives an empty page cell";

  // Later edits of the parameter sheet do not reach the pages.
  putAsset(5, {.name = "磨床"});
  EXPECT_EQ(value(kPapers, "C4"), host::Variant(1));
}

// Only rows whose B is exactly "√" get a paper, with the marks as they stand after the pass:
// a Cancel in its missing-date question leaves the rows below with their earlier marks.
TEST_F(WorkingPapers, OnlyRowsMarkedExactlyGetAPaper) {
  putAssets({5, 7});
  select("1");
  putAsset(6, {.name = "未选中的设备"});
  putAsset(8, {.name = "标记不同的设备"});
  setFixed("B8", host::Variant("√ "));
  setFixed("I5", host::Variant(""));
  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Cancel).answer(ui::Answer::Ok);
  ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::Cancelled);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[1].title, "参数不全通知");
  EXPECT_EQ(shown()[2].style, 0);
  EXPECT_EQ(value(kPapers, "I3"), host::Variant("  底稿编号：001"));
  EXPECT_EQ(value(kPapers, "I42"), host::Variant("  底稿编号：002"));
  EXPECT_EQ(value(kPapers, "C43"), value(kParameters, "C7"));
  EXPECT_EQ(breaks(), (std::vector<int>{40, 79}));
}

TEST_F(WorkingPapers, ASecondRunWithFewerRowsLeavesNoTraceOfTheFirst) {
  putAssets({5, 6, 9});
  select("1");
  generate();
  ASSERT_EQ(breaks().size(), 3u);
  setFixed("C6", host::Variant(""));
  const Box closing = generate();
  EXPECT_EQ(closing.text, std::string("   恭喜！本系统已按您的要求生成了2") + kPapersDone);
  EXPECT_EQ(value(kPapers, "I42"), host::Variant("  底稿编号：002"));
  EXPECT_EQ(breaks(), (std::vector<int>{40, 79}));
  ASSERT_TRUE(usedRange(kPapers));
  EXPECT_EQ(usedRange(kPapers)->last.row, 78);
  EXPECT_EQ(cell(kPapers, "A79").rowHeight(), 17);
  EXPECT_EQ(cell(kPapers, "A101").rowHeight(), 17);
}

// Cancel in either confirmation ends the command before anything is written; at exactly 500
// papers there is one confirmation, above it a second.
TEST_F(WorkingPapers, AsksOnceUpToFiveHundredTwiceAboveAndCancelWritesNothing) {
  putAssets(5, 504);
  struct Case {
    std::vector<ui::Answer> answers;
    std::size_t boxes;
  };
  putAsset(505);
  select("1");
  setFixed("A1", 40);
  for (const Case& c : {Case{{ui::Answer::Ok, ui::Answer::Cancel}, 2}, Case{{ui::Answer::Cancel}, 1}}) {
    SCOPED_TRACE(c.boxes);
    boxes_->clear();
    for (ui::Answer a : c.answers) boxes_->answer(a);
    ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::Cancelled);
    ASSERT_EQ(shown().size(), c.boxes);
    if (c.boxes == 2) {
      EXPECT_EQ(shown()[1], (Box{"您已确定生成501份设备底稿。一次性生成太多的设备底稿，如果您的电脑配置较低，"
                                 "可能会因此中途死机。建议您分2批来生成设备底稿。确定生成吗？\n\n"
                                 "    点“确定”生成设备底稿，点“取消”返回。 \n",
                                 "确定生成设备底稿吗？", 289}));
    }
    EXPECT_EQ(value(kParameters, "A5"), host::Variant(1)) << "the row pass has not run";
    EXPECT_EQ(usedRange(kPapers)->last.row, 1) << "only the placeholder";
    EXPECT_TRUE(value(kHome, "D38").isEmpty());
  }

  // 500: OK to the one confirmation makes the papers.
  setFixed("C505", host::Variant(""));
  select("1");
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::Done);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1].text, std::string("   恭喜！本系统已按您的要求生成了500") + kPapersDone);
  EXPECT_EQ(breaks().size(), 500u);
}

TEST_F(WorkingPapers, NothingSelectedIsAnsweredWithTheStyle43Box) {
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(commands::callPosition(36), commands::kRefused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"抱歉！您尚未录入拟生成设备底稿的任何基本信息或者没有点击“选中底稿”按钮！"
                             "请先录入进口设备参数表基本信息，然后点击“选中底稿”按钮，才能生成设备底稿！ \n",
                             "基本参数不全", 43}));
}

// A step that fails is skipped, and the closing message says what was built instead of success.
TEST_F(WorkingPapers, NamesTheRowsWhosePagesAreIncomplete) {
  putAsset(5);
  putAsset(6, {.name = "'=1+"});  // typed into the page, it is no formula
  putAsset(7);
  select("1");
  const Box closing = generate();
  EXPECT_EQ(closing.title, "提示");
  EXPECT_EQ(closing.style, 48);
  EXPECT_EQ(closing.text.find("本次为选中的3行生成了3份进口设备底稿，未能全部完成。"), 0u) << closing.text;
  EXPECT_NE(closing.text.find("第6行："), std::string::npos) << closing.text;
  EXPECT_EQ(closing.text.find("第5行"), std::string::npos) << closing.text;
  EXPECT_EQ(closing.text.find("没有任何的遗漏和错误"), std::string::npos);
  EXPECT_EQ(value(kPapers, "C82"), host::Variant("五轴加工中心")) << "the next page is still built";
}

// A start number that is no number stops the row pass at the first filled row: the closing
// message says where and why, and the papers are made with the marks as they stand.
TEST_F(WorkingPapers, TellsWhereTheRowPassStopped) {
  putAssets(5, 6);
  select("1");
  setFixed("A1", host::Variant("'abc"));
  const Box closing = generate();
  EXPECT_EQ(closing.style, 48);
  EXPECT_NE(closing.text.find("“选中底稿”在第5行中止"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("abc"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("本次为选中的2行生成了2份进口设备底稿"), std::string::npos) << closing.text;
  EXPECT_EQ(breaks(), (std::vector<int>{40, 79}));
}

// A sheet holds at most 1,023 manual page breaks: every paper is made, and the closing message
// says how many breaks were left out (the last page needs none) and how to print page by page.
TEST_F(WorkingPapers, PastTheLastPageBreakEveryPaperIsMadeAndTheClosingMessageSaysSo) {
  constexpr int kRows = 1025;
  putAssets(5, 5 + kRows - 1);
  select("1");
  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::DoneWithWarnings);
  ASSERT_EQ(shown().size(), 3u);
  const Box closing = shown()[2];
  EXPECT_EQ(closing.style, 0);
  EXPECT_NE(closing.text.find("1025"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("第1024页之后的1个分页符未能保存"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("建议您分2批生成，每批不超过1024份。"), std::string::npos) << closing.text;
  EXPECT_EQ(breaks().size(), 1023u);
  EXPECT_EQ(value(kPapers, at("C", 39 * (kRows - 1) + 4)), host::Variant("五轴加工中心"));
}

// The template builder lays the page template out and the generator formats the pages, each
// from the one layout: a page prints as its template does.
TEST_F(WorkingPapers, EveryPageHasTheSizesOfItsPageTemplate) {
  putAssets({5, 6});
  select("1");
  generate();
  for (int c = 1; c <= 10; ++c)
    EXPECT_EQ(sheet(kPapers).cells(1, c).columnWidth(), sheet(kPageTemplate).cells(1, c).columnWidth()) << c;
  for (int page = 0; page < 2; ++page)
    for (int r = 1; r <= 39; ++r)
      EXPECT_EQ(sheet(kPapers).cells(page * 39 + r, 1).rowHeight(),
                sheet(kPageTemplate).cells(r, 1).rowHeight())
          << "page " << page << ", row " << r;
}

TEST_F(WorkingPapers, StartedFromTheHomeSheetSaysSoAndGoesOn) {
  putAssets({5});
  select("1");
  sheet(kHome).select();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::Done);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[0], (Box{"经检查，本功能需要在“进口设备参数表”激活的状态下才能使用！\n\n"
                             "单击“确定”系统将跳转目标参数页并自动生成底稿。\n\n"
                             "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”",
                             "提示", 64}));
  EXPECT_EQ(value(kPapers, "C4"), value(kParameters, "C5"));
}

}  // namespace
}  // namespace imported_test
