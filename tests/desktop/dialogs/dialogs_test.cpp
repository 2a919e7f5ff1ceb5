/*
 * Drives the paper chooser (Form1), the print dialog (Form16) and the column width dialog (Form3)
 * as a person would, through the fixture's open, control and click helpers. Each test opens a form
 * by its method position, works its controls with clicks and keys, then checks the workbook: marks
 * on the home sheet, which sheets are shown, protection, and how many times a button's work was
 * saved. Closing a form must also clear the library's handle to it.
 */
#include <QLabel>
#include <QLineEdit>

#include "library/commands/exports.h"
#include "tests/desktop/dialogs/dialogs_fixture.h"

namespace dialogs_test {
namespace {

using navigation_test::kHome;
using navigation_test::Protection;

TEST_F(DialogsTest, ChooserUntickedAndConfirmed) {
  QDialog& chooser = open(11, "Form1");
  EXPECT_EQ(chooser.windowTitle(), "选择底稿表");
  auto& list = control<QListWidget>(chooser, "List1");
  ASSERT_EQ(list.count(), 35);
  EXPECT_EQ(list.item(0)->text().toStdString(), paperOf(6));
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  // While the chooser is open the library reports it cannot be unloaded; once the chooser closes
  // it reports that it can.
  EXPECT_EQ(DllCanUnloadNow(), com::kFalse);

  // Opened again, the same form comes forward as it is.
  list.setFocus();
  list.setCurrentRow(0);
  // Space toggles the check of the current row, here the first paper.
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
  // A second call returns the very same QDialog, and the untick made before it is kept.
  EXPECT_EQ(&open(11, "Form1"), &chooser);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);

  // The Alt+Y mnemonic only reaches the button once the dialog is the active window.
  ASSERT_TRUE(spinUntil([&] { return chooser.isActiveWindow(); }));
  QTest::keyClick(&list, Qt::Key_Y, Qt::AltModifier);  // 确定(&Y)
  ASSERT_TRUE(spinUntil([&] { return !chooser.isVisible(); }));
  // Confirming with the first paper unticked clears its mark on home, hides its sheet, protects
  // home again and counts one save.
  EXPECT_EQ(text(kHome, "D6"), "");
  EXPECT_FALSE(sheet(paperOf(6)).visible());
  EXPECT_EQ(protectionOf(kHome), Protection::Full);
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
  EXPECT_EQ(DllCanUnloadNow(), com::kOk);
  EXPECT_EQ(afterWork_, 1);
}

TEST_F(DialogsTest, ChooserAllThenEscapeChangesNothing) {
  QDialog& chooser = open(11, "Form1");
  auto& list = control<QListWidget>(chooser, "List1");
  click(chooser, "Command2");  // 全部(&A)
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.item(i)->checkState(), Qt::Unchecked) << i;
  // Escape closes without applying, so the mark stays and home keeps the protection it had.
  QTest::keyClick(&chooser, Qt::Key_Escape);
  ASSERT_TRUE(spinUntil([&] { return !chooser.isVisible(); }));
  EXPECT_EQ(navigation::openPaperChooser(), nullptr);
  EXPECT_EQ(text(kHome, "D6"), "√");
  EXPECT_EQ(protectionOf(kHome), Protection::Plain);
}

TEST_F(DialogsTest, PrintDialogMovesPreviewsAndPrints) {
  std::vector<std::string> jobs;
  app().onPrint([&](const host::embedded::PrintJob& job, engine::Worksheet&) {
    jobs.push_back((job.preview ? "preview " : "print ") + job.sheet);
  });
  // Three papers shown, as the chooser leaves them.
  book().unprotect(core::protectionPassword());
  for (int row : {7, 8}) {
    write(kHome, at("D", row), host::Variant("√"));
    sheet(paperOf(row)).setVisible(true);
  }
  QDialog& dialog = open(17, "Form16");
  EXPECT_EQ(dialog.windowTitle(), "打印");
  auto& offered = control<QListWidget>(dialog, "List1");
  auto& toPrint = control<QListWidget>(dialog, "List2");
  const int shownPapers = offered.count();
  ASSERT_GT(shownPapers, 1);
  EXPECT_EQ(offered.currentRow(), 0);
  EXPECT_FALSE(control<QPushButton>(dialog, "Command3").isEnabled());  // 打印
  EXPECT_FALSE(control<QPushButton>(dialog, "Command6").isEnabled());  // <

  // Clicking the second offered item makes it current, so > moves that one.
  QTest::mouseClick(offered.viewport(), Qt::LeftButton, {}, offered.visualItemRect(offered.item(1)).center());
  const std::string second = offered.item(1)->text().toStdString();
  click(dialog, "Command1");  // >
  ASSERT_EQ(toPrint.count(), 1);
  EXPECT_EQ(toPrint.item(0)->text().toStdString(), second);
  EXPECT_EQ(offered.count(), shownPapers - 1);
  EXPECT_TRUE(control<QPushButton>(dialog, "Command3").isEnabled());

  sheet(second).select();
  click(dialog, "Command2");  // 预览
  EXPECT_EQ(jobs, std::vector<std::string>{"preview " + second});
  // After a preview the dialog comes back and home is active again.
  ASSERT_TRUE(spinUntil([&] { return dialog.isVisible(); }));
  EXPECT_EQ(app().activeSheet().name(), kHome);

  click(dialog, "Command3");  // 打印
  ASSERT_TRUE(spinUntil([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(jobs, (std::vector<std::string>{"preview " + second, "print " + second}));
  EXPECT_EQ(navigation::openPrintDialog(), nullptr);
}

TEST_F(DialogsTest, ColumnWidthTypedAndConfirmed) {
  const std::string paper = paperOf(6);
  sheet(paper).select();
  app().range("C3:D3").select();
  const double before = sheet(paper).columns("C").columnWidth();
  QDialog& dialog = open(14, "Form3");
  EXPECT_EQ(dialog.windowTitle(), "调整列宽");
  auto& text1 = control<QLineEdit>(dialog, "Text1");
  EXPECT_EQ(text1.text().toStdString(), host::Variant(before).toText());
  // Either Text1 holds the focus, or no widget does yet.
  EXPECT_TRUE(text1.hasFocus() || QApplication::focusWidget() == nullptr);

  text1.selectAll();
  QTest::keyClicks(&text1, "17.5");
  QTest::keyClick(&text1, Qt::Key_Return);  // OK is the default button
  ASSERT_TRUE(spinUntil([&] { return !dialog.isVisible(); }));
  // The selection C3:D3 spans two columns, so both take the typed width.
  EXPECT_EQ(sheet(paper).columns("C").columnWidth(), 17.5);
  EXPECT_EQ(sheet(paper).columns("D").columnWidth(), 17.5);
  EXPECT_EQ(protectionOf(paper), Protection::Full);
  EXPECT_EQ(afterWork_, 1);
}

}  // namespace
}  // namespace dialogs_test
