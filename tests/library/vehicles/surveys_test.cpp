#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/vehicles/vehicles_fixture.h"

namespace vehicles_test {
namespace {

const char* const kDone1 = "    本系统已根据您的指令生成了";
const char* const kDone2 =
    "份状况调查表，没有任何的遗漏和错误！您可以打印出来到评估现场进行实地勘察记录啦......\n\n"
    "为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改。";

class Surveys : public VehiclesTest {
protected:
  // OK to the first question, `startNumber` for the survey numbering, OK to the closing box.
  Box generate(const std::string& startNumber) {
    return generateWith(vehicles::generateSurveys, startNumber);
  }
};

TEST_F(Surveys, NumbersFromTheirOwnStartAndStackOneFormOfTwentySevenRowsPerVehicle) {
  putVehicle(5, {.name = "轻型客车"});
  putVehicle(6, {.name = "小型轿车"});
  putVehicle(9, {.name = "重型货车"});
  select("1");
  std::vector<std::optional<std::string>> status;
  app().onStatusBar([&](const std::optional<std::string>& s) { status.push_back(s); });
  const Box closing = generate("7");
  app().onStatusBar({});

  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[0],
            (Box{value(kParameters, "AJ3").toText() + "\n\n点“确定”生成设备调查表，点“取消”返回。 \n",
                 "状况调查表统计", 289}));
  EXPECT_EQ(shown()[1].title, "底稿编号设置");
  EXPECT_EQ(closing, (Box{std::string(kDone1) + "3" + kDone2, "鹿岗评估", 0}));

  // The survey numbering renumbers A from A3, and leaves A1 and the formulas alone.
  EXPECT_EQ(value(kParameters, "A3"), host::Variant(7));
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A9"), host::Variant(9));
  EXPECT_EQ(value(kParameters, "AE9"), host::Variant(67));

  struct Form {
    int firstRow;
    const char* name;
    int number;
    const char* numberText;
  };
  for (const Form& f :
       {Form{1, "轻型客车", 7, "车辆调查表编号：007"}, Form{28, "小型轿车", 8, "车辆调查表编号：008"},
        Form{55, "重型货车", 9, "车辆调查表编号：009"}}) {
    SCOPED_TRACE(f.firstRow);
    EXPECT_EQ(value(kSurveys, at("I", f.firstRow)), host::Variant(f.numberText));
    EXPECT_EQ(value(kSurveys, at("D", f.firstRow + 4)), host::Variant(f.number));
    EXPECT_EQ(value(kSurveys, at("F", f.firstRow + 4)), host::Variant(f.name));
    EXPECT_EQ(value(kSurveys, at("D", f.firstRow + 5)), host::Variant("赣A·12345"));
    EXPECT_EQ(value(kSurveys, at("G", f.firstRow + 5)), host::Variant(100000));
    EXPECT_EQ(value(kSurveys, at("F", f.firstRow + 6)), host::Variant::date(kTenYearsBefore));
    for (auto [offset, height] :
         {std::pair{0, 12.0}, {1, 21.0}, {4, 32.25}, {6, 25.5}, {17, 36.75}, {26, 15.75}})
      EXPECT_EQ(cell(kSurveys, at("A", f.firstRow + offset)).rowHeight(), height) << offset;
  }
  EXPECT_EQ(breaks(kSurveys), (std::vector<int>{28, 55, 82}));
  ASSERT_TRUE(usedRange(kSurveys));
  EXPECT_EQ(usedRange(kSurveys)->last.row, 81);
  EXPECT_EQ(cell(kSurveys, "K1").interiorColorIndex(), 15);
  EXPECT_EQ(sheet(kSurveys).cells(1, 3).columnWidth(), 10.5);

  EXPECT_EQ(value(kHome, "D40"), host::Variant("√"));
  EXPECT_EQ(cell(kHome, "C40").fontColorIndex(), 3);
  EXPECT_EQ(app().activeSheet().name(), kSurveys);
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(sheet(kSurveys).protectContents());
  EXPECT_TRUE(sheet(kParameters).protectContents());
  EXPECT_FALSE(sheet("车辆调查").visible());
  EXPECT_TRUE(app().activeWorkbook().protectStructure());
  EXPECT_EQ(status, (std::vector<std::optional<std::string>>{
                        "系统正在为您创建3份运输设备调查表！ 请稍候......", std::nullopt}));
}

// Once the marker is checked, the directory lists the survey sheet and the sheet is shown before
// any question, so a run that ends early leaves them so: nothing selected, and a start number
// that is no number, which writes nothing else and puts back the protection it lifted.
TEST_F(Surveys, EndingEarlyStillListsAndShowsTheSurveySheet) {
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(vehicles::generateSurveys(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0], (Box{"抱歉！您尚未录入拟生成状况调查表的任何基本信息！请先录入机器设备基本信息，"
                             "然后点击“选中底稿”按钮，才能生成设备调查表！ \n",
                             "确定生成状况调查表吗？", 43}));
  EXPECT_EQ(value(kHome, "D40"), host::Variant("√"));
  EXPECT_TRUE(sheet(kSurveys).visible());

  putVehicles({5, 6});
  select("1");
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).type("x").answer(ui::Answer::Ok);
  const core::Outcome refused = vehicles::generateSurveys();
  ASSERT_EQ(refused, core::Ending::Refused);
  EXPECT_NE(refused.reason().find("\"x\""), std::string::npos) << refused;
  EXPECT_EQ(shown().size(), 3u);
  EXPECT_EQ(value(kParameters, "A3"), host::Variant(1)) << "the template's survey start number";
  EXPECT_TRUE(fullyProtected(kParameters));
}

// The survey numbering alone refuses a word as its start number the same way, and leaves the
// parameter sheet protected as it found it.
TEST_F(Surveys, TheNumberingAloneRefusesAWordAndKeepsTheSheetProtected) {
  putVehicles({5, 6});
  select("1");
  onParameterSheet();
  boxes_->clear();
  boxes_->type("x").answer(ui::Answer::Ok);
  EXPECT_EQ(commands::callPosition(40), commands::kRefused);
  EXPECT_EQ(value(kParameters, "A3"), host::Variant(1));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(1));
  EXPECT_TRUE(fullyProtected(kParameters));
}

// The survey numbering alone: its own start number in A3, marks and numbers, no formulas, and
// a row whose C was emptied loses its mark.
TEST_F(Surveys, TheNumberingAloneRenumbersFromA3) {
  putVehicles({5, 6, 7});
  select("1");
  setFixed("C6", host::Variant(""));
  boxes_->clear();
  boxes_->type("20");
  ASSERT_EQ(commands::callPosition(40), com::kOk);
  EXPECT_EQ(value(kParameters, "A3"), host::Variant(20));
  EXPECT_EQ(value(kParameters, "A5"), host::Variant(20));
  EXPECT_TRUE(value(kParameters, "B6").isEmpty());
  EXPECT_EQ(value(kParameters, "A7"), host::Variant(21));
  EXPECT_EQ(value(kParameters, "A1"), host::Variant(1));
  EXPECT_EQ(app().activeCell().address(), "A4");
  EXPECT_TRUE(sheet(kParameters).protectContents());
}

// Through position 25 with type "3", started from the home sheet.
TEST_F(Surveys, TheDispatchReachesTheVehicleSurveys) {
  putVehicles({5});
  select("1");
  sheet(kHome).select();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Cancel);
  ASSERT_EQ(commands::callPosition(25), commands::kCancelled);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].text.find("经检查，本功能需要在“交通车辆参数表”激活的状态下才能使用！\n\n"
                                 "单击“确定”系统将跳转目标参数页并自动生成车辆调查表。"),
            0u);
  EXPECT_EQ(shown()[1].title, "状况调查表统计");
}

}  // namespace
}  // namespace vehicles_test
