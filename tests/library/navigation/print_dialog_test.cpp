#include "tests/library/navigation/dialog_fixture.h"

namespace navigation_test {
namespace {

constexpr int kPrint = 17;  // tddg

using List = navigation::PrintDialog::List;

const Box kNothingShown{
    "    拟预览或打印的评估底稿被隐藏。请Ctrl + D快捷键进行单选评估底稿或者在本系统提供的菜单“鹿岗评估”下选择“选择评估底稿”选择全部报表或选择部分报表使需要打印或预览的底稿文件得以显示出来，然后再使用本功能。\n",
    "请先选择拟预览或打印的评估底稿文件", 305};

class PrintDialogTest : public DialogTest {
protected:
  navigation::PrintDialog& open() {
    EXPECT_EQ(call(kPrint), com::kOk);
    navigation::PrintDialog* dialog = navigation::openPrintDialog();
    if (!dialog) throw std::runtime_error("the print dialog did not open");
    return *dialog;
  }
  // Exactly the directory rows given carry the shown mark, and their papers are shown.
  void showOnly(const std::vector<int>& rows) {
    book().unprotect(core::protectionPassword());
    for (int row : rows)
      if (book().hasWorksheet(paperOf(row))) sheet(paperOf(row)).setVisible(true);
    book().protect(core::protectionPassword());
    for (int row : directoryRows()) {
      const bool shown = std::find(rows.begin(), rows.end(), row) != rows.end();
      write(kHome, at("D", row), host::Variant(shown ? "√" : ""));
    }
  }
  std::vector<std::string> papersOf(const std::vector<int>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (int row : rows) names.push_back(paperOf(row));
    return names;
  }
  // A printer that records every job as "preview NAME" or "print NAME xCOPIES", and refuses
  // the sheets named in `refused`.
  void recordPrinting(const std::vector<std::string>& refused = {}) {
    app().onPrint([this, refused](const host::embedded::PrintJob& job, engine::Worksheet&) {
      if (std::find(refused.begin(), refused.end(), job.sheet) != refused.end())
        throw host::Error("the printer refused '" + job.sheet + "'");
      jobs_.push_back(
          (job.preview ? "preview " : "print ") + job.sheet +
          (job.preview ? "" : " x" + std::to_string(job.copies) + (job.collate ? " collated" : "")));
      views_.calls.push_back("job");
    });
  }
  std::vector<std::string> jobs_;
};

TEST_F(PrintDialogTest, NoPaperShownGivesTheMessageAndNoDialog) {
  for (bool overwriteCount : {false, true}) {
    SCOPED_TRACE(overwriteCount);
    boxes_->clear();
    if (overwriteCount) write(kSettings, "F5", -1);
    else showOnly({});
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(call(kPrint), commands::kRefused);
    EXPECT_EQ(shown(), std::vector<Box>{kNothingShown});
    EXPECT_EQ(navigation::openPrintDialog(), nullptr);
  }
  EXPECT_TRUE(views_.calls.empty());
}

// Only marked rows are offered, in directory order; an empty name with a mark is offered as an
// empty item and does not end the scan.
TEST_F(PrintDialogTest, OffersTheShownPapersInDirectoryOrder) {
  showOnly({7, 9, 30});
  write(kHome, "C9", host::Variant(""));
  write(kHome, "D12", host::Variant("x"));
  navigation::PrintDialog& dialog = open();
  EXPECT_EQ(dialog.items(List::Offered),
            (std::vector<std::string>{paperOf(7), "", paperOf(12), paperOf(30)}));
  EXPECT_TRUE(dialog.items(List::ToPrint).empty());
  EXPECT_EQ(dialog.selected(List::Offered), 0u);
}

// A count that says papers are shown while no row is marked opens an empty dialog with nothing
// selected and no move to make.
TEST_F(PrintDialogTest, ACountWithoutMarkedRowsOpensAnEmptyDialog) {
  showOnly({});
  write(kSettings, "F5", 2);
  navigation::PrintDialog& dialog = open();
  EXPECT_TRUE(dialog.items(List::Offered).empty());
  EXPECT_EQ(dialog.selected(List::Offered), std::nullopt);
  EXPECT_FALSE(dialog.canMoveRight());
  dialog.pressMoveRight();
  EXPECT_TRUE(dialog.items(List::ToPrint).empty());
}

TEST_F(PrintDialogTest, MovesAndTheButtonsTheyEnable) {
  showOnly({6, 8, 11});
  navigation::PrintDialog& dialog = open();
  auto buttons = [&] {
    return std::vector<bool>{dialog.canMoveRight(), dialog.canMoveLeft(), dialog.canPrint()};
  };
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false}));

  for (int i = 0; i < 3; ++i) dialog.pressMoveRight();
  EXPECT_EQ(dialog.items(List::ToPrint), papersOf({6, 8, 11}));
  EXPECT_TRUE(dialog.items(List::Offered).empty());
  EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true}));
  dialog.pressMoveRight();  // nothing left to move
  EXPECT_EQ(dialog.items(List::ToPrint).size(), 3u);

  // "<" takes the selected item, or the first when none is selected.
  dialog.pressMoveLeft();
  dialog.select(List::ToPrint, 1);
  dialog.pressMoveLeft();
  EXPECT_EQ(dialog.items(List::Offered), papersOf({6, 11}));
  EXPECT_EQ(dialog.items(List::ToPrint), papersOf({8}));
  EXPECT_EQ(buttons(), (std::vector<bool>{true, true, true}));

  dialog.pressMoveAllRight();
  EXPECT_EQ(dialog.items(List::ToPrint), papersOf({8, 6, 11}));
  dialog.pressMoveAllLeft();
  EXPECT_EQ(dialog.items(List::Offered), papersOf({8, 6, 11}));
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false}));
}

// The preview hides the dialog, previews the papers in list order, skipping one that is gone
// and telling the one the host refused, shows the dialog again and goes home.
TEST_F(PrintDialogTest, PreviewGoesThroughTheListInOrder) {
  write(kHome, "C7", host::Variant("不存在的底稿"));
  showOnly({6, 7, 8, 11});
  recordPrinting({paperOf(8)});
  navigation::PrintDialog& dialog = open();
  dialog.pressMoveAllRight();
  dialog.select(List::ToPrint, 0);
  dialog.pressMoveLeft();  // paper 6 goes to the end of the right-hand list
  dialog.pressMoveAllRight();
  ASSERT_EQ(dialog.items(List::ToPrint),
            (std::vector<std::string>{"不存在的底稿", paperOf(8), paperOf(11), paperOf(6)}));
  sheet(paperOf(11)).select();
  views_.calls.clear();
  boxes_->answer(ui::Answer::Ok);

  EXPECT_EQ(dialog.pressPreview(), core::Ending::Unfinished);
  EXPECT_EQ(jobs_, (std::vector<std::string>{"preview " + paperOf(11), "preview " + paperOf(6)}));
  EXPECT_EQ(views_.calls, (std::vector<std::string>{"打印 hide", "job", "job", "打印 show"}));
  EXPECT_EQ(app().activeSheet().name(), kHome);
  EXPECT_EQ(navigation::openPrintDialog(), &dialog);
  EXPECT_EQ(dialog.items(List::ToPrint).size(), 4u);
  EXPECT_EQ(shown(), (std::vector<Box>{{"the printer refused '" + paperOf(8) + "'", "打印", 48}}));
}

// With nothing to print the preview still hides the dialog, shows it again and goes home.
TEST_F(PrintDialogTest, AnEmptyPreviewComesBackHome) {
  navigation::PrintDialog& dialog = open();
  EXPECT_FALSE(dialog.canPrint());
  sheet(paperOf(6)).select();
  views_.calls.clear();
  EXPECT_EQ(dialog.pressPreview(), core::Ending::Done);
  EXPECT_EQ(views_.calls, (std::vector<std::string>{"打印 hide", "打印 show"}));
  EXPECT_EQ(app().activeSheet().name(), kHome);
}

TEST_F(PrintDialogTest, PrintSendsEachPaperOnceAndCloses) {
  write(kHome, "C7", host::Variant("不存在的底稿"));
  showOnly({6, 7, 8, 11});
  recordPrinting({paperOf(8)});
  navigation::PrintDialog& dialog = open();
  dialog.pressMoveAllRight();
  views_.calls.clear();
  boxes_->answer(ui::Answer::Ok);

  EXPECT_EQ(dialog.pressPrint(), core::Ending::Unfinished);
  EXPECT_EQ(jobs_, (std::vector<std::string>{"print " + paperOf(6) + " x1 collated",
                                             "print " + paperOf(11) + " x1 collated"}));
  EXPECT_EQ(views_.calls, (std::vector<std::string>{"打印 hide", "job", "job", "打印 unload"}));
  EXPECT_EQ(app().activeSheet().name(), paperOf(11));
  EXPECT_EQ(navigation::openPrintDialog(), nullptr);
  EXPECT_EQ(shown(), (std::vector<Box>{{"the printer refused '" + paperOf(8) + "'", "打印", 48}}));
}

// The process host has no printer until one is set up: the preview says what is missing.
TEST_F(PrintDialogTest, WithoutAPrinterThePreviewSaysWhatIsMissing) {
  showOnly({6});
  navigation::PrintDialog& dialog = open();
  dialog.pressMoveRight();
  boxes_->answer(ui::Answer::Ok);
  EXPECT_EQ(dialog.pressPreview(), core::Ending::Unfinished);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].text.find("no printer is set up"), std::string::npos) << shown()[0].text;
  EXPECT_NE(navigation::openPrintDialog(), nullptr);
}

}  // namespace
}  // namespace navigation_test
