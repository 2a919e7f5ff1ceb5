#include "library/commands/exports.h"
#include "tests/library/navigation/dialog_fixture.h"

namespace navigation_test {
namespace {

constexpr int kChooser = 11;  // qbxzdg

class PaperChooserTest : public DialogTest {
protected:
  navigation::PaperChooser& open() {
    EXPECT_EQ(call(kChooser), com::kOk);
    navigation::PaperChooser* chooser = navigation::openPaperChooser();
    if (!chooser) throw std::runtime_error("the chooser did not open");
    return *chooser;
  }

  // A directory row as the chooser leaves it: the mark, the name's colour and the paper's
  // visibility.
  struct Row {
    std::string mark;
    int nameColour;
    bool visible;
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Row& r) {
      return os << "{" << r.mark << ", " << r.nameColour << ", " << r.visible << "}";
    }
  };
  Row rowState(int row) {
    const std::string name = paperOf(row);
    return {text(kHome, at("D", row)), cell(kHome, at("C", row)).fontColorIndex(),
            book().hasWorksheet(name) && sheet(name).visible()};
  }
  std::vector<Row> directory() {
    std::vector<Row> out;
    for (int row : directoryRows()) out.push_back(rowState(row));
    return out;
  }
};

TEST_F(PaperChooserTest, ListsTheDirectoryWithTheShownPapersTicked) {
  write(kHome, "D10", host::Variant("x"));  // any mark counts as shown
  sheet(paperOf(6)).select();               // the chooser goes home first
  navigation::PaperChooser& chooser = open();

  EXPECT_EQ(app().activeSheet().name(), kHome);
  ASSERT_EQ(chooser.items().size(), directoryRows().size());
  for (int row : directoryRows()) {
    SCOPED_TRACE(row);
    const auto& item = chooser.items()[static_cast<std::size_t>(row - 6)];
    EXPECT_EQ(item.name, paperOf(row));
    EXPECT_EQ(item.ticked, !text(kHome, at("D", row)).empty());
  }
  EXPECT_TRUE(chooser.items()[4].ticked);
  EXPECT_EQ(views_.calls, std::vector<std::string>{"选择底稿表 show"});
}

// The chooser belongs to the workbook it was opened on: its ticks go there even when another
// workbook became active meanwhile, and when that workbook is closed, a box says the ticks were
// written nowhere.
TEST_F(PaperChooserTest, OkWritesIntoTheWorkbookTheChooserWasOpenedOn) {
  host::Workbook& first = book();
  const std::string firstRow6 = text(kHome, "D6");
  navigation::PaperChooser& chooser = open();
  chooser.setTicked(0, firstRow6.empty());
  host::Workbook& second = app().open(core::templatePath());
  ASSERT_EQ(&app().activeWorkbook(), &second);
  const std::string secondRow6 = second.worksheet(kHome).range("D6").value().toText();
  EXPECT_EQ(chooser.pressOk(), core::Ending::Done);
  EXPECT_NE(first.worksheet(kHome).range("D6").value().toText(), firstRow6);
  EXPECT_EQ(second.worksheet(kHome).range("D6").value().toText(), secondRow6);
  EXPECT_TRUE(second.saved()) << "the other workbook is left as it was";

  second.activate();
  navigation::PaperChooser& onSecond = open();
  onSecond.setTicked(0, !onSecond.items()[0].ticked);
  second.close();
  boxes_->answer(ui::Answer::Ok);
  const core::Outcome gone = onSecond.pressOk();
  EXPECT_EQ(gone, core::Ending::Unfinished) << gone;
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text.find("打开“选择底稿表”时的工作簿“鹿岗设备评估底稿2”已经关闭"), 0u)
      << shown()[0].text;
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
}

// Opened again while open, the chooser comes forward with its ticks as they are; after it is
// closed, the next opening reads the directory anew.
TEST_F(PaperChooserTest, ShowingAgainKeepsTheOpenChooser) {
  navigation::PaperChooser& chooser = open();
  chooser.setTicked(0, false);
  write(kHome, "D10", host::Variant("√"));
  EXPECT_EQ(&open(), &chooser);
  EXPECT_FALSE(chooser.items()[0].ticked);
  EXPECT_FALSE(chooser.items()[4].ticked);

  chooser.close();
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
  navigation::PaperChooser& again = open();
  EXPECT_TRUE(again.items()[0].ticked);
  EXPECT_TRUE(again.items()[4].ticked);
  EXPECT_EQ(views_.calls,
            (std::vector<std::string>{"选择底稿表 show", "选择底稿表 refresh", "选择底稿表 show",
                                      "选择底稿表 unload", "选择底稿表 show"}));
}

TEST_F(PaperChooserTest, TheLibraryStaysLoadedWhileTheChooserIsOpen) {
  ASSERT_EQ(DllCanUnloadNow(), com::kOk);
  open();
  EXPECT_EQ(DllCanUnloadNow(), com::kFalse);
  navigation::openPaperChooser()->pressCancel();
  EXPECT_EQ(DllCanUnloadNow(), com::kOk);
}

TEST_F(PaperChooserTest, AllTakesTheOppositeOfTheFirstTick) {
  navigation::PaperChooser& chooser = open();
  auto all = [&](bool ticked) {
    for (const auto& item : chooser.items())
      if (item.ticked != ticked) return false;
    return true;
  };
  ASSERT_TRUE(chooser.items()[0].ticked);
  ASSERT_FALSE(all(true)) << "the template shows only some papers";
  chooser.pressAll();
  EXPECT_TRUE(all(false));
  chooser.pressAll();
  EXPECT_TRUE(all(true));
  chooser.setTicked(3, false);
  chooser.setTicked(0, false);
  chooser.pressAll();
  EXPECT_TRUE(all(true));
}

TEST_F(PaperChooserTest, OkRewritesTheDirectoryAndTheSheetsAndProtectsAgain) {
  navigation::PaperChooser& chooser = open();
  for (std::size_t i = 0; i < chooser.items().size(); ++i) chooser.setTicked(i, i % 3 == 1);
  EXPECT_EQ(chooser.pressOk(), core::Ending::Done);

  for (int row : directoryRows()) {
    SCOPED_TRACE(row);
    const bool ticked = (row - 6) % 3 == 1;
    EXPECT_EQ(rowState(row), (Row{ticked ? "√" : "", ticked ? 3 : 1, ticked}));
  }
  EXPECT_EQ(protectionOf(kHome), Protection::Full);
  EXPECT_TRUE(book().protectStructure());
  EXPECT_TRUE(app().screenUpdating());
  EXPECT_TRUE(app().visible());
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
  EXPECT_EQ(views_.calls.back(), "选择底稿表 unload");
  EXPECT_TRUE(shown().empty());
}

TEST_F(PaperChooserTest, CancelAndTheCloseBoxChangeNothing) {
  const std::vector<Row> before = directory();
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    navigation::PaperChooser& chooser = open();
    chooser.pressAll();
    closeBox ? chooser.close() : chooser.pressCancel();
    EXPECT_EQ(navigation::openPaperChooser(), nullptr);
    EXPECT_EQ(directory(), before);
    EXPECT_EQ(protectionOf(kHome), Protection::Plain);
  }
}

// An empty name ends the list; the rows from there on are left alone by OK.
TEST_F(PaperChooserTest, AnEmptyNameEndsTheList) {
  const std::string ninth = paperOf(9);
  write(kHome, "C9", host::Variant(""));
  const std::vector<Row> before = directory();
  navigation::PaperChooser& chooser = open();
  ASSERT_EQ(chooser.items().size(), 3u);
  chooser.setTicked(0, false);
  EXPECT_EQ(chooser.pressOk(), core::Ending::Done);
  EXPECT_EQ(rowState(6), (Row{"", 1, false}));
  for (std::size_t i = 3; i < before.size(); ++i) EXPECT_EQ(directory()[i], before[i]) << "row " << i + 6;
}

// A row naming no sheet, and a sheet the host will not hide, fail only their own step.
TEST_F(PaperChooserTest, FailingSheetStepsAreSkipped) {
  write(kHome, "C7", host::Variant("不存在的底稿"));
  navigation::PaperChooser& chooser = open();
  chooser.setTicked(1, true);
  chooser.setTicked(2, true);
  EXPECT_EQ(chooser.pressOk(), core::Ending::Done);
  EXPECT_EQ(rowState(7), (Row{"√", 3, false}));
  EXPECT_EQ(rowState(8), (Row{"√", 3, true}));
  EXPECT_EQ(protectionOf(kHome), Protection::Full);
}

TEST_F(PaperChooserTest, ADirectoryEndingAboveRowSixOnlyProtects) {
  write(kSettings, "B3", 5);
  const std::vector<Row> before = directory();
  sheet(kHome).unprotect(core::protectionPassword());
  navigation::PaperChooser& chooser = open();
  EXPECT_TRUE(chooser.items().empty());
  chooser.pressAll();
  EXPECT_EQ(chooser.pressOk(), core::Ending::Done);
  EXPECT_EQ(directory(), before);
  EXPECT_EQ(protectionOf(kHome), Protection::Full);
}

TEST_F(PaperChooserTest, AForeignWorkbookIsRefused) {
  fixtures::processHostWith(fixtures::foreignWorkbook());
  boxes_->answer(ui::Answer::Ok);
  ASSERT_EQ(call(kChooser), commands::kRefused);
  EXPECT_EQ(shown(), (std::vector<Box>{{"非法的设备底稿表格！  ", "提示", 48}}));
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
  EXPECT_TRUE(views_.calls.empty());
}

}  // namespace
}  // namespace navigation_test
