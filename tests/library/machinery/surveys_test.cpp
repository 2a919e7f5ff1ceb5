#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>

#include "tests/library/machinery/machinery_fixture.h"
#include "tests/support/files.h"

namespace machinery_test {
namespace {

const char* const kSurveysDone =
    "份状况调查表，没有任何的遗漏和错误！\n\n"
    "为了底稿数据的安全，我们已将本页锁定。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，"
    "一旦破坏将影响整个底稿的评估结果。";

class Surveys : public MachineryTest {
protected:
  // OK to the confirmation, `startNumber` for the numbering, OK to the closing box.
  Box generate(const std::string& startNumber) {
    return generateWith(machinery::generateSurveys, startNumber);
  }
  engine::Worksheet& model(const char* name) { return *app().model(app().activeWorkbook()).findSheet(name); }
};

TEST_F(Surveys, RenumbersFromTheirOwnStartAndStacksOneFormPerMarkedRow) {
  putAsset(5, {.name = "数控车床", .model = "CK6150"});
  putAsset(6, {.name = "空气压缩机", .model = "W-3/7"});
  select("1");
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateWorkingPapers(), core::Ending::Done);
  std::vector<std::optional<std::string>> status;
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate("20");
  app().onStatusBar({});

  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[0], (Box{"本系统将要为您创建2份国产设备状况调查表！\n\n"
                             "基本参数录入完整吗？推荐您检查基本信息录入的完整性，然后在使用本功能！\n\n"
                             "点“确定”生成设备调查表，点“取消”返回。 \n",
                             "状况调查表统计", 289}));
  EXPECT_EQ(shown()[1].title, "底稿编号设置");
  EXPECT_EQ(closing, (Box{std::string("恭喜！本系统已按您的要求生成了2") + kSurveysDone, "提示", 64}));
  EXPECT_EQ(status, (std::vector<std::optional<std::string>>{
                        "鹿岗正在为您创建2份国产设备调查表！ 请稍候......", std::nullopt}));

  // The parameter sheet follows the survey's start number; the working papers keep theirs.
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(20));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(20));
  EXPECT_EQ(value(kParameters, "A6"), host::Variant(21));
  EXPECT_EQ(value(kPapers, "J1"), host::Variant("设备底稿编号：001"));

  // Form k takes rows 27(k-1)+1 to 27k.
  EXPECT_EQ(value(kSurveys, "I1"), host::Variant("调查表编号：0020"));
  EXPECT_EQ(value(kSurveys, "I28"), host::Variant("调查表编号：0021"));
  EXPECT_EQ(value(kSurveys, "C32"), host::Variant("空气压缩机"));
  EXPECT_EQ(value(kSurveys, "G32"), host::Variant("W-3/7"));
  EXPECT_EQ(value(kSurveys, "G33").toText(), host::Variant::date(kTenYearsBefore).toText());
  EXPECT_EQ(value(kSurveys, "C34").toText(), host::Variant::date(kTenYearsBefore).toText());
  EXPECT_EQ(value(kSurveys, "G34"), host::Variant(10));
  EXPECT_EQ(model(kSurveys).rowBreaks(), (std::vector<int>{28, 55}));
  for (int first : {1, 28})
    for (auto [offset, height] : {std::pair{0, 12.0},
                                  {1, 30.0},
                                  {2, 16.5},
                                  {3, 17.0},
                                  {4, 28.0},
                                  {11, 51.0},
                                  {24, 112.5},
                                  {25, 22.0},
                                  {26, 22.0}})
      EXPECT_EQ(cell(kSurveys, at("A", first + offset)).rowHeight(), height) << first + offset;
  EXPECT_EQ(sheet(kSurveys).cells(1, 9).columnWidth(), 12);
  EXPECT_EQ(cell(kSurveys, "L1").interiorColorIndex(), 15);
  EXPECT_EQ(cell(kSurveys, "K1").interiorColorIndex(), host::kColorIndexNone);

  EXPECT_EQ(value(kHome, "D37"), host::Variant("√"));
  EXPECT_EQ(cell(kHome, "C37").fontColorIndex(), 3);
  EXPECT_EQ(app().activeSheet().name(), kSurveys);
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(fullyProtected(kSurveys));
  EXPECT_TRUE(fullyProtected(kParameters));
  EXPECT_FALSE(sheet("状况调查表").visible());
  EXPECT_FALSE(app().activeWorkbook().protectStructure()) << "the survey leaves the structure open";
}

// Survey numbering looks 50 rows ahead, where selection looks 60.
TEST_F(Surveys, NumberingLooksFiftyRowsAheadOfAnEmptyRow) {
  for (auto [lastRow, renumbered] : {std::pair{61, true}, {62, false}}) {
    SCOPED_TRACE(lastRow);
    SetUp();
    putAssets(5, 10);
    putAsset(lastRow);
    select("1");
    generate("20");
    EXPECT_EQ(value(kParameters, at("A", lastRow)), host::Variant(renumbered ? 26 : 7));
    EXPECT_EQ(value(kSurveys, "I163"), host::Variant(renumbered ? "调查表编号：0026" : "调查表编号：007"));
  }
}

// A row the numbering did not reach keeps its B cell: "√" gives a form, any other text none.
TEST_F(Surveys, SelectOnlyRowsMarkedWithTheCheckMark) {
  for (auto [mark, forms] : {std::pair{"√", 2}, {"x", 1}}) {
    SCOPED_TRACE(mark);
    SetUp();
    putAssets({5, 60});
    select("1");
    setFixed("B60", host::Variant(mark));
    const Box closing = generate("1");
    EXPECT_EQ(model(kSurveys).rowBreaks().size(), static_cast<std::size_t>(forms));
    EXPECT_EQ(closing.style, 64) << closing;
  }
}

// Numbering that cannot start (the parameter sheet is locked under another password) is told in
// the closing message, and the forms are built with the marks as they stand.
TEST_F(Surveys, TellTheUserWhenTheirNumberingCouldNotRun) {
  putAssets({5, 6});
  select("1");
  host::Worksheet& p = sheet(kParameters);
  p.unprotect(core::protectionPassword());
  p.protect("another password");
  const Box closing = generate("20");
  EXPECT_EQ(closing.style, 48);
  EXPECT_EQ(closing.text.find("本次为选中的2行生成了2份状况调查表，未能全部完成。"), 0u) << closing.text;
  EXPECT_NE(closing.text.find("调查表编号未能开始"), std::string::npos) << closing.text;
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  EXPECT_EQ(value(kSurveys, "I1"), host::Variant("调查表编号：001"));
}

TEST_F(Surveys, NothingSelectedIsAnsweredWithTheStyle43Box) {
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateSurveys(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"抱歉！您尚未录入拟生成状况调查表的任何基本信息！请先录入机器设备基本信息，"
                             "然后点击“选中底稿”按钮，才能生成设备调查表！ \n",
                             "无数据通知", 43}));
}

TEST_F(Surveys, RefuseAStartNumberThatIsNoNumberBeforeWritingAnything) {
  putAssets({5});
  select("4");
  const test_support::TempFolder folder("papergen-surveys");
  const auto file = folder / "book.xlsx";
  app().activeWorkbook().saveAs(file);
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).type("1,5").answer(ui::Answer::Ok);
  ASSERT_EQ(machinery::generateSurveys(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_NE(shown()[2].text.find("“1,5”不是数字"), std::string::npos) << shown()[2].text;
  EXPECT_TRUE(app().activeWorkbook().saved());
}

// The questions before a batch, for the working papers and the surveys alike: a second one above
// 500, and Cancel in either leaves the workbook as it was.
TEST_F(MachineryTest, ABatchAsksTwiceAboveFiveHundredAndCancelWritesNothing) {
  struct Command {
    const char* name;
    std::function<core::Outcome()> run;
    const char* secondTitle;
    std::string secondText;
  };
  const Command commands[] = {
      {"working papers", machinery::generateWorkingPapers, "确定生成设备底稿吗？",
       "您确定生成501份设备底稿吗？一次性生成这么多设备底稿，将占有大量内存，如果您的电脑内存较少的话，"
       "可能会在中途死机。建议您分2批来生成设备底稿。确定生成吗？\n\n点“确定”生成设备底稿，点“取消”返回。 \n"},
      {"surveys", machinery::generateSurveys, "确定生成设备调查表吗？",
       "您已确定生成501份设备调查表。一次性生成这么多设备调查表，将占有大量内存，如果您的电脑内存较少的话，"
       "可能会在中途死机。建议您分2批来生成设备调查表。确定生成吗？\n\n点“确定”生成设备调查表，点“取消”返回。 \n"},
  };
  const test_support::TempFolder folder("papergen-batches");
  const auto file = folder / "book.xlsx";
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    SetUp();
    putAssets({5});
    select("1");
    setFixed("B1", 501);  // the count cell, as if 501 rows were selected
    app().activeWorkbook().saveAs(file);

    // 501: asked twice; Cancel in the second writes nothing.
    onParameterSheet();
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Cancel);
    ASSERT_EQ(c.run(), core::Ending::Cancelled);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1], (Box{c.secondText, c.secondTitle, 289}));
    EXPECT_TRUE(app().activeWorkbook().saved());

    // Cancel in the first writes nothing either.
    boxes_->clear();
    boxes_->answer(ui::Answer::Cancel);
    ASSERT_EQ(c.run(), core::Ending::Cancelled);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(app().activeWorkbook().saved());

    // 500: asked once, then the batch is made.
    setFixed("B1", 500);
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok);
    if (std::string(c.name) == "surveys") boxes_->type("1");
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(c.run(), core::Ending::Done);
    ASSERT_FALSE(shown().empty());
    EXPECT_NE(shown().back().text.find("恭喜！本系统已按您的要求生成了"), std::string::npos)
        << shown().back();
    for (const auto& box : shown()) EXPECT_NE(box.title, c.secondTitle);
  }
}

// The template builder lays the page template out and the generator formats the pages, each
// from the one layout: a page prints as its template does, whatever the layout says.
TEST_F(Surveys, EveryPageHasTheSizesOfItsPageTemplate) {
  putAsset(5);
  putAsset(6);
  select("1");
  generate("1");
  const char* pageTemplate = "状况调查表";
  for (int c = 1; c <= 11; ++c)
    EXPECT_EQ(sheet(kSurveys).cells(1, c).columnWidth(), sheet(pageTemplate).cells(1, c).columnWidth()) << c;
  for (int page = 0; page < 2; ++page)
    for (int r = 1; r <= 27; ++r)
      EXPECT_EQ(sheet(kSurveys).cells(page * 27 + r, 1).rowHeight(),
                sheet(pageTemplate).cells(r, 1).rowHeight())
          << "page " << page << ", row " << r;
}

}  // namespace
}  // namespace machinery_test
