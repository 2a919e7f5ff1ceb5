#pragma once
// The desktop's dialogs on the test's own X server, over a workbook made from the real template:
// the commands called as the launcher calls them, the forms found by their names, clicks and
// keys sent as a person sends them.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "desktop/dialogs/dialog_views.h"
#include "library/navigation/navigation.h"
#include "tests/library/navigation/dialog_fixture.h"
#include "tests/support/screen.h"

namespace dialogs_test {

using screen::spinUntil;

class DialogsTest : public navigation_test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    navigation::installDialogViews(&qtViews_);
  }

  // The visible form of that name ("Form1", "Form16", "Form3"), or null.
  static QDialog* form(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
  }
  // Calls the method and waits for its form to show.
  QDialog& open(int position, const char* name) {
    EXPECT_EQ(call(position), com::kOk);
    QDialog* shown = nullptr;
    EXPECT_TRUE(spinUntil([&] { return (shown = form(name)) != nullptr; })) << name << " did not show";
    if (!shown) throw std::runtime_error(std::string(name) + " did not show");
    return *shown;
  }
  template <class W>
  static W& control(QDialog& f, const char* name) {
    W* w = f.findChild<W*>(name);
    if (!w) throw std::runtime_error(std::string("no control ") + name);
    return *w;
  }
  static void click(QDialog& f, const char* button) {
    QTest::mouseClick(&control<QPushButton>(f, button), Qt::LeftButton);
    QApplication::processEvents();
  }

  // The workbook is saved after each button that worked on it, as a front end keeping a file would.
  int afterWork_ = 0;
  ui::dialogs::QtDialogViews qtViews_{nullptr, [this](const core::Outcome&) { ++afterWork_; }};
};

}  // namespace dialogs_test
