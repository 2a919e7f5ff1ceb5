#include <gtest/gtest.h>

#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "tests/library/imported/imported_fixture.h"

namespace imported_test {
namespace {

const Box kClearQuestion{
    "本操作将删除过去录入的全部进口设备参数表及所有已经生成的进口设备底稿，\n"
    "如何已生成的底稿对您已经无用，您可以进行删除以便重新录入新的信息。但一\n"
    "经删除，将无法恢复！确定删除吗？\n\n点“确定”删除，点“取消”返回。 \n",
    "清空底稿", 289};
const Box kCleared{"根据您的指令！已全部清空过去录入的进口设备参数和底稿！您可以重新录入新的参数啦......",
                   "鹿岗评估", 0};
const char* const kPlaceholder = "您目前尚未生成此底稿，请返回“进口设备参数表”页录入基本信息后制作此底稿";

using Clearing = ImportedTest;

// Whether papers were generated before or not, clearing ends in the same state.
TEST_F(Clearing, EmptiesTheRowsAndThePaperSheetAndResetsTheDirectory) {
  for (int rows : {30, 0}) {
    SCOPED_TRACE(rows);
    SetUp();
    setFixed("A1", 3);
    if (rows > 0) {
      putAssets(5, 4 + rows);
      select("3");
      generate();
      // What a batch of more than 1,280 papers leaves below row 50,000.
      sheet(kPapers).unprotect(core::protectionPassword());
      cell(kPapers, "C50004").setValue(host::Variant("五轴加工中心"));
      boxes_->clear();
      onParameterSheet();
    }
    putAsset(50001, {.name = "第50001行的留存"});
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    ASSERT_EQ(commands::callPosition(37), com::kOk);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0], kClearQuestion);
    EXPECT_EQ(shown()[1], kCleared);

    for (const char* c : {"A5", "B5", "C5", "I5", "AH5", "AG34", "C34"})
      EXPECT_TRUE(value(kParameters, c).isEmpty()) << c;
    EXPECT_EQ(value(kParameters, "C50001"), host::Variant("第50001行的留存"));
    EXPECT_EQ(value(kParameters, "A1"), host::Variant(3));
    EXPECT_EQ(value(kParameters, "B1"), host::Variant(0));
    // Contents go, formats stay: a date typed into the cleared row still reads as a date.
    setFixed("I5", host::Variant("2020-1-5"));
    EXPECT_TRUE(value(kParameters, "I5").isDate());

    EXPECT_FALSE(sheet(kPapers).visible());
    EXPECT_EQ(value(kPapers, "A1"), host::Variant(kPlaceholder));
    ASSERT_TRUE(usedRange(kPapers));
    EXPECT_EQ(usedRange(kPapers)->last.row, 1);
    EXPECT_TRUE(value(kHome, "D38").isEmpty());
    EXPECT_EQ(cell(kHome, "C38").fontColorIndex(), 0);
    EXPECT_TRUE(sheet(kHome).protectContents());
    EXPECT_EQ(app().activeSheet().name(), kParameters);
    EXPECT_EQ(app().activeCell().address(), "C4");
    EXPECT_TRUE(fullyProtected(kParameters));
    EXPECT_FALSE(app().activeWorkbook().protectStructure());
    EXPECT_EQ(value("cs", "F1"), host::Variant("2"));
    EXPECT_TRUE(app().screenUpdating());
  }

  // Generating now finds nothing selected.
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(imported::generateWorkingPapers(), core::Ending::Refused);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, "基本参数不全");
}

TEST_F(Clearing, CancelClearsNothing) {
  putAssets({5, 6});
  select("1");
  generate();
  sheet(kHome).select();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Cancel);
  ASSERT_EQ(imported::clearPapers(), core::Ending::Cancelled);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].text.find("经检查，本功能需要在“进口设备参数表”激活的状态下才能使用！\n\n"
                                 "单击“确定”系统将跳转目标参数页并自动清空底稿。"),
            0u);
  EXPECT_EQ(shown()[1], kClearQuestion);
  EXPECT_EQ(app().activeSheet().name(), kParameters);
  EXPECT_EQ(value(kParameters, "C5"), host::Variant("五轴加工中心"));
  EXPECT_EQ(value(kPapers, "C4"), host::Variant("五轴加工中心"));
  EXPECT_EQ(value(kHome, "D38"), host::Variant("√"));
}

// A step that cannot be done is not reported as done: here the paper sheet is locked under
// another password, so its papers cannot be deleted.
TEST_F(Clearing, SaysWhatCouldNotBeCleared) {
  putAssets({5});
  select("1");
  generate();
  sheet(kPapers).unprotect(core::protectionPassword());
  sheet(kPapers).protect("another password");
  onParameterSheet();
  boxes_->clear();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(imported::clearPapers(), core::Ending::Unfinished);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1].style, 48);
  EXPECT_EQ(shown()[1].text.find("进口设备参数和底稿未能全部清空"), 0u) << shown()[1].text;
  EXPECT_NE(shown()[1].text.find("工作表“进口设备底稿”"), std::string::npos) << shown()[1].text;
  EXPECT_EQ(shown()[1].text.find("the sheet is protected"), std::string::npos) << shown()[1].text;
  EXPECT_EQ(value(kPapers, "C4"), host::Variant("五轴加工中心")) << "the paper is still there";
  EXPECT_TRUE(value(kParameters, "C5").isEmpty()) << "the parameter rows were cleared";
}

// With its parameter sheet hidden (as start-up leaves it), the sheet cannot be selected, but
// everything is cleared all the same: the command says so and ends done, rather than telling of
// steps that failed to select.
TEST_F(Clearing, AHiddenParameterSheetIsClearedAndSaidToBe) {
  putAssets({5, 6});
  select("1");
  generate();
  boxes_->clear();
  ASSERT_EQ(commands::callPosition(8), com::kOk);  // start-up hides the parameter sheets
  ASSERT_FALSE(sheet(kParameters).visible());
  sheet(kHome).select();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  const core::Outcome cleared = imported::clearPapers();
  EXPECT_EQ(cleared, core::Ending::Done) << cleared;
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back(), kCleared);
  EXPECT_TRUE(value(kParameters, "C5").isEmpty());
  EXPECT_EQ(value(kPapers, "A1"), host::Variant(kPlaceholder));
  EXPECT_TRUE(value(kHome, "D38").isEmpty());
}

}  // namespace
}  // namespace imported_test
