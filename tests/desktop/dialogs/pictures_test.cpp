// Pictures of the three dialogs as they first show, written as PNG files for a person to look
// at (PAPERGEN_PICTURES names the folder; by default "pictures" in the test's working folder).
// What a test can tell of a picture is checked too: every caption fits its control.

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include "desktop/prompter/qt_prompter.h"
#include "library/navigation/texts.h"
#include "tests/desktop/dialogs/dialogs_fixture.h"
#include "tests/support/pictures.h"

namespace dialogs_test {
namespace {

using test_support::picturesFolder;

// A caption wider than its control is cut on screen; buttons keep a few pixels of frame.
void expectCaptionsFit(QDialog& f) {
  for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) {
    const QString shown = QString(b->text()).remove('&');
    EXPECT_LE(b->fontMetrics().horizontalAdvance(shown) + 6, b->width())
        << f.objectName().toStdString() << " " << b->objectName().toStdString() << " " << shown.toStdString();
  }
  for (QLabel* l : f.findChildren<QLabel*>())
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
        << f.objectName().toStdString() << " " << l->text().toStdString();
}

TEST_F(DialogsTest, PicturesOfTheThreeDialogs) {
  struct Shot {
    int position;
    const char* form;
    const char* file;
  };
  book().unprotect(core::protectionPassword());
  for (int row : {7, 8}) {
    write(navigation_test::kHome, at("D", row), host::Variant("√"));
    sheet(paperOf(row)).setVisible(true);
  }
  sheet(paperOf(6)).select();
  app().range("C3").select();
  for (const Shot& shot : {Shot{11, "Form1", "paper-chooser"}, Shot{17, "Form16", "print-dialog"},
                           Shot{14, "Form3", "column-width"}}) {
    SCOPED_TRACE(shot.file);
    QDialog& f = open(shot.position, shot.form);
    if (shot.position == 17) {
      click(f, "Command1");  // one paper on each side, to see both lists
    }
    spinUntil([] { return false; }, 200);
    expectCaptionsFit(f);
    EXPECT_TRUE(f.grab().save(picturesFolder() + "/" + shot.file + ".png"));
    if (shot.position == 11) sheet(paperOf(6)).select();  // the chooser went home
    f.close();
  }
}

// The boxes the dialogs' commands and buttons show, as the desktop's prompter builds them:
// the whole text readable and the default button the style names.
TEST_F(DialogsTest, PicturesOfTheDialogsBoxes) {
  namespace texts = navigation::texts;
  struct Shot {
    ui::MessageBox box;
    const char* defaultButton;
    const char* file;
  };
  const Shot shots[] = {
      {{std::string(texts::kNothingShown) + "\n", std::string(texts::kNothingShownTitle), 305},
       "取消",
       "box-nothing-shown"},
      {{std::string(texts::kWidthRefused), std::string(texts::kWidthRefusedTitle), 0},
       "确定",
       "box-width-refused"},
      {{std::string(texts::kNotOnHome), std::string(texts::kNoticeTitle), 64}, "确定", "box-not-on-home"},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    auto box = ui::makeMessageBox(shot.box, nullptr);
    box->show();
    ASSERT_TRUE(spinUntil([&] { return box->isVisible(); }));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text().remove('&').toStdString(), shot.defaultButton);
    EXPECT_EQ(box->windowTitle().toStdString(), shot.box.title);
    EXPECT_TRUE(box->grab().save(picturesFolder() + "/" + shot.file + ".png"));
    box->hide();
  }
}

}  // namespace
}  // namespace dialogs_test
