#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <regex>

#include "tests/library/machinery/machinery_fixture.h"
#include "tests/support/files.h"

namespace machinery_test {
namespace {

const char* const kPapersDone =
    "份设备底稿，没有任何的遗漏和错误！\n\n"
    "为了底稿数据的安全，我们已将本页保护，您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，"
    "一旦破坏将影响整个底稿的评估结果。";
const char* const kTip =
    "                    知道吗？本系统不仅可以用于归档底稿，在评定估算阶段批量计算同样出色...... ";

class WorkingPapers : public MachineryTest {
protected:
  // Generates with OK to the first confirmation and to the closing box; returns the closing box.
  Box generate() { return generateWith(machinery::generateWorkingPapers); }
  const std::vector<int>& breaks() { return AssetTypeTest::breaks(kPapers); }
  std::optional<engine::RangeAddr> usedRange() { return AssetTypeTest::usedRange(kPapers); }
};

TEST_F(WorkingPapers, StacksOnePagePerSelectedRowWithItsNumberHeightsAndBreak) {
  putAsset(5, {.name = "数控车床"});
  putAsset(6, {.name = "立式钻床"});
  putAsset(9, {.name = "龙门铣床"});
  select("7");
  std::vector<std::optional<std::string>> status;
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate();
  app().onStatusBar({});

  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].title, "设备底稿统计");
  EXPECT_EQ(shown()[0].style, 289);
  EXPECT_EQ(shown()[0].text, text(kParameters, "J1") +
                                 "\n\n推荐您检查基本信息录入是否完整？然后在使用本功能！\n\n"
                                 "点“确定”生成设备底稿，点“取消”返回。 \n");
  EXPECT_EQ(closing, (Box{std::string("恭喜！本系统已按您的要求生成了3") + kPapersDone, "提示", 64}));

  // Page k takes rows 26(k-1)+1 to 26k, with a break above the row after it.
  struct Page {
    int firstRow;
    const char* name;
    const char* number;
  };
  for (const Page& p : {Page{1, "数控车床", "设备底稿编号：007"}, Page{27, "立式钻床", "设备底稿编号：008"},
                        Page{53, "龙门铣床", "设备底稿编号：009"}}) {
    SCOPED_TRACE(p.firstRow);
    EXPECT_EQ(value(kPapers, at("C", p.firstRow + 4)), host::Variant(p.name));
    EXPECT_EQ(value(kPapers, at("J", p.firstRow)), host::Variant(p.number));
    EXPECT_EQ(value(kPapers, at("G", p.firstRow + 22)), host::Variant(50));
    for (auto [offset, height] : {std::pair{0, 20.0},
                                  {1, 35.0},
                                  {2, 20.0},
                                  {9, 66.0},
                                  {13, 11.25},
                                  {23, 25.0},
                                  {24, 137.25},
                                  {25, 20.0}})
      EXPECT_EQ(cell(kPapers, at("A", p.firstRow + offset)).rowHeight(), height) << offset;
  }
  EXPECT_EQ(breaks(), (std::vector<int>{27, 53, 79}));
  ASSERT_TRUE(usedRange());
  EXPECT_EQ(usedRange()->last.row, 78);

  // Widths, the grey margin, the directory, the protection and the status bar.
  const double widths[] = {3.75, 5.88, 6.38, 9.25, 8, 1.75, 12.38, 2.38, 5.5, 3, 4.38, 9.13};
  for (int c = 0; c < 12; ++c) EXPECT_EQ(sheet(kPapers).cells(1, c + 1).columnWidth(), widths[c]) << c;
  EXPECT_EQ(cell(kPapers, "M1").interiorColorIndex(), 15);
  EXPECT_EQ(cell(kPapers, "M1").interiorPattern(), host::kPatternSolid);
  EXPECT_EQ(cell(kPapers, "L1").interiorColorIndex(), host::kColorIndexNone);
  EXPECT_EQ(value(kHome, "D36"), host::Variant("√"));
  EXPECT_EQ(cell(kHome, "C36").fontColorIndex(), 3);
  EXPECT_TRUE(sheet(kHome).protectContents());
  EXPECT_TRUE(sheet(kPapers).visible());
  EXPECT_EQ(app().activeSheet().name(), kPapers);
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(fullyProtected(kPapers));
  EXPECT_TRUE(fullyProtected(kParameters));
  EXPECT_FALSE(sheet("设备").visible());
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_TRUE(app().screenUpdating());
  EXPECT_EQ(status,
            (std::vector<std::optional<std::string>>{
                kTip, "                    恭喜！本系统已按您的要求生成了3份设备底稿。 ", std::nullopt}));
}

TEST_F(WorkingPapers, TheNumberTextKeepsItsTwoZerosWhateverTheNumber) {
  putAsset(5);
  for (auto [start, expected] :
       {std::pair{"7", "设备底稿编号：007"}, {"12", "设备底稿编号：0012"}, {"105", "设备底稿编号：00105"}}) {
    SCOPED_TRACE(start);
    select(start);
    generate();
    EXPECT_EQ(value(kPapers, "J1"), host::Variant(expected));
  }
}

// A page holds the values of the moment, typed as a person would type them.
TEST_F(WorkingPapers, CopiesValuesAsTypedInput) {
  putAsset(5, {.name = "'001"});
  putAsset(6, {.name = "'=1+2"});
  select("1");
  generate();
  EXPECT_EQ(value(kPapers, "C5"), host::Variant(1)) << "the text 001 arrives as the number 1";
  EXPECT_EQ(cell(kPapers, "C31").formula(), "=1+2");
  EXPECT_EQ(value(kPapers, "C31"), host::Variant(3));
  EXPECT_EQ(cell(kPapers, "G23").formula(), "50") << "the newness rate arrives as its value";
  EXPECT_TRUE(value(kPapers, "A10").isEmpty()) << "an empty parameter cell gives an empty page cell";

  // Later edits of the parameter sheet do not reach the pages.
  putAsset(5, {.name = "磨床"});
  EXPECT_EQ(value(kPapers, "C5"), host::Variant(1));
}

TEST_F(WorkingPapers, ASecondRunWithFewerRowsLeavesNoTraceOfTheFirst) {
  putAssets({5, 6, 9});
  select("1");
  generate();
  ASSERT_EQ(breaks().size(), 3u);
  setFixed("C6", host::Variant(""));
  const Box closing = generate();
  EXPECT_EQ(closing.text, std::string("恭喜！本系统已按您的要求生成了2") + kPapersDone);
  EXPECT_EQ(value(kPapers, "C31"), value(kParameters, "C9"));
  EXPECT_EQ(value(kPapers, "J27"), host::Variant("设备底稿编号：002"));
  EXPECT_EQ(breaks(), (std::vector<int>{27, 53}));
  ASSERT_TRUE(usedRange());
  EXPECT_EQ(usedRange()->last.row, 52);
  EXPECT_EQ(cell(kPapers, "A53").rowHeight(), 20);
  EXPECT_EQ(cell(kPapers, "A62").rowHeight(), 20);
}

TEST_F(WorkingPapers, NothingSelectedIsAnsweredWithTheStyle43Box) {
  const test_support::TempFolder folder("papergen-machinery");
  const auto file = folder / "book.xlsx";
  app().activeWorkbook().saveAs(file);
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateWorkingPapers(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"抱歉！您尚未录入拟生成设备底稿的任何基本信息！请先录入机器设备基本信息；"
                             "如果所有基本信息已经录入完毕，必须先点击“选中底稿”按钮，才能生成设备底稿！ \n",
                             "基本参数不全通知", 43}));
  EXPECT_TRUE(app().activeWorkbook().saved());
}

// A step that fails is skipped, and the closing message says what was built instead of success.
TEST_F(WorkingPapers, NamesTheRowsWhosePagesAreIncomplete) {
  putAsset(5);
  putAsset(6, {.name = "'=1+"});  // typed into the page, it is no formula
  putAsset(7);
  select("1");
  std::vector<std::optional<std::string>> status;
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate();
  app().onStatusBar({});

  EXPECT_EQ(closing.title, "提示");
  EXPECT_EQ(closing.style, 48);
  EXPECT_EQ(closing.text.find("本次为选中的3行生成了3份设备底稿，未能全部完成。"), 0u) << closing.text;
  EXPECT_NE(closing.text.find("第6行："), std::string::npos) << closing.text;
  EXPECT_EQ(closing.text.find("第5行"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("共1行未能完整生成。"), std::string::npos) << closing.text;
  EXPECT_EQ(closing.text.find("没有任何的遗漏和错误"), std::string::npos);
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ(status[status.size() - 2]->find("恭喜"), std::string::npos) << *status[status.size() - 2];
  EXPECT_EQ(value(kPapers, "C57"), host::Variant("数控车床")) << "the next page is still built";
}

// A batch that fell short, or that the user cancelled, tells the caller that would save it:
// with a protection password that does not match the workbook nothing can be built.
TEST_F(WorkingPapers, AShortfallOrACancelIsReportedToTheCallerThatSaves) {
  putAsset(5);
  select("1");
  ::setenv("PAPERGEN_PROTECTION_PASSWORD", "not the workbook's", 1);
  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  const core::Outcome shortfall = machinery::generateWorkingPapers();
  ::unsetenv("PAPERGEN_PROTECTION_PASSWORD");
  EXPECT_EQ(shortfall, core::Ending::Unfinished);
  EXPECT_EQ(shortfall.reason().find("0 of 1 selected rows were made"), 0u) << shortfall;
  EXPECT_EQ(shown().back().style, 48) << shown().back();

  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Cancel);
  const core::Outcome cancelled = machinery::generateWorkingPapers();
  EXPECT_EQ(cancelled, core::Ending::Cancelled);
  EXPECT_EQ(cancelled.reason(), "cancelled at the confirmation; nothing was made");
}

// A sheet protected with a password the command does not know cannot be lifted: every refusal
// reaches the box in Chinese, naming the sheet and the cells, and no English of the host.
TEST_F(WorkingPapers, ARefusalUnderAProtectionItCannotLiftIsToldInChinese) {
  putAsset(5);
  select("1");
  sheet(kPapers).unprotect(core::protectionPassword());
  sheet(kPapers).protect("another password");
  const Box closing = generate();
  EXPECT_EQ(closing.style, 48);
  EXPECT_NE(closing.text.find("第5行：工作表“机器设备评估工作底稿”的A1:L9含有锁定的单元格"),
            std::string::npos)
      << closing.text;
  EXPECT_NE(closing.text.find("保护密码不正确，工作表“机器设备评估工作底稿”仍受保护"), std::string::npos)
      << closing.text;
  // Cell names are the only Latin letters left.
  const std::string rest =
      std::regex_replace(closing.text, std::regex("[A-Z]{1,3}[0-9]+(:[A-Z]{1,3}[0-9]+)?"), "");
  EXPECT_FALSE(std::regex_search(rest, std::regex("[A-Za-z]"))) << closing.text;
}

// A row pass that stops keeps the marks as they stand: a row below the stop that an earlier
// selection marked still gets a page, and the user is told where the pass stopped.
TEST_F(WorkingPapers, TellsWhereTheRowPassStoppedAndBuildsWithTheMarksAsTheyStand) {
  putAssets(5, 7);
  select("1");
  putAsset(6, {.startOfUse = kBaseDate, .remainingLife = 0});
  const Box closing = generate();
  EXPECT_EQ(closing.style, 48);
  EXPECT_NE(closing.text.find("“选中底稿”在第6行中止"), std::string::npos) << closing.text;
  EXPECT_NE(closing.text.find("本次为选中的3行生成了3份设备底稿"), std::string::npos) << closing.text;
  EXPECT_EQ(value(kPapers, "J53"), host::Variant("设备底稿编号：003"));
}

// A sheet holds at most 1,023 manual page breaks: every paper is made all the same, and the
// closing message says how many breaks the sheet had no room for, that those pages break where
// they are full, and in how many batches to work to print page by page. The last page needs no
// break, so only the one after page 1,024 counts.
TEST_F(WorkingPapers, PastTheLastPageBreakEveryPaperIsMadeAndTheClosingMessageSaysSo) {
  constexpr int kRows = 1025;
  putAssets(5, 5 + kRows - 1);
  select("1");
  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  const core::Outcome made = machinery::generateWorkingPapers();
  ASSERT_EQ(made, core::Ending::DoneWithWarnings);
  EXPECT_EQ(made.warnings(),
            std::vector<std::string>{"1 manual page breaks after page 1024 were left out: a sheet "
                                     "holds at most 1023, so those pages break where they are "
                                     "full when printed"});
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[1].title, "确定生成设备底稿吗？");
  const Box closing = shown()[2];
  EXPECT_EQ(closing.style, 64);
  EXPECT_EQ(closing.text.find("恭喜！本系统已按您的要求生成了1025份设备底稿"), 0u) << closing.text;
  EXPECT_NE(
      closing.text.find("第1024页之后的1个分页符未能保存：打印时这些页不再逐页分开，而是在页面排满处分页。"),
      std::string::npos)
      << closing.text;
  EXPECT_NE(closing.text.find("建议您分2批生成，每批不超过1024份。"), std::string::npos) << closing.text;
  EXPECT_EQ(breaks().size(), 1023u);
  EXPECT_EQ(value(kPapers, at("C", 26 * (kRows - 1) + 5)), host::Variant("数控车床"));
}

// The template builder lays the page template out and the generator formats the pages, each
// from the one layout: a page prints as its template does, whatever the layout says.
TEST_F(WorkingPapers, EveryPageHasTheSizesOfItsPageTemplate) {
  putAsset(5);
  putAsset(6);
  select("1");
  generate();
  const char* pageTemplate = "设备";
  for (int c = 1; c <= 12; ++c)
    EXPECT_EQ(sheet(kPapers).cells(1, c).columnWidth(), sheet(pageTemplate).cells(1, c).columnWidth()) << c;
  for (int page = 0; page < 2; ++page)
    for (int r = 1; r <= 26; ++r)
      EXPECT_EQ(sheet(kPapers).cells(page * 26 + r, 1).rowHeight(),
                sheet(pageTemplate).cells(r, 1).rowHeight())
          << "page " << page << ", row " << r;
}

}  // namespace
}  // namespace machinery_test
