// The desktop's message box and input box: what each style value shows, and what each way of
// answering returns.

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>

#include "desktop/prompter/qt_prompter.h"
#include "tests/support/screen.h"

using ui::Answer;

namespace {

// The captions of a shown box's buttons, left to right.
std::vector<QString> captionsInOrder(QMessageBox& box) {
  auto buttons = box.buttons();
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  std::vector<QString> out;
  for (auto* b : buttons) out.push_back(b->text());
  return out;
}

struct StyleCase {
  int style;
  std::vector<QString> captions;
  QString defaultCaption;
  QMessageBox::Icon icon;
  std::optional<Answer> escape;  // what Esc answers; none where only a button can answer
};

TEST(QtPrompter, EachStyleShowsItsIconButtonsAndDefault) {
  using I = QMessageBox::Icon;
  const StyleCase cases[] = {
      {0, {"确定"}, "确定", I::NoIcon, Answer::Ok},
      {1 + 32 + 256, {"确定", "取消"}, "取消", I::Question, Answer::Cancel},  // a confirmation
      {1, {"确定", "取消"}, "确定", I::NoIcon, Answer::Cancel},
      {36, {"是", "否"}, "是", I::Question, Answer::No},  // the exit question
      {3 + 48, {"是", "否", "取消"}, "是", I::Warning, Answer::Cancel},
      {2 + 16 + 512, {"中止", "重试", "忽略"}, "忽略", I::Critical, std::nullopt},
      {43, {"确定"}, "确定", I::Question, Answer::Ok},  // code 11 is no button set: OK
      {64, {"确定"}, "确定", I::Information, Answer::Ok},
      {48, {"确定"}, "确定", I::Warning, Answer::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    auto box = ui::makeMessageBox({"第一行\n  第二行  ", "标题", c.style}, nullptr);
    box->show();
    ASSERT_TRUE(screen::spinUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(captionsInOrder(*box), c.captions);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), c.defaultCaption);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->text(), "第一行\n  第二行  ") << "plain text, spaces kept";
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), "标题");
    if (c.escape) {
      QTest::keyClick(box.get(), Qt::Key_Escape);
      EXPECT_FALSE(box->isVisible());
      EXPECT_EQ(ui::answerOf(*box), *c.escape);
    } else {
      QTest::keyClick(box.get(), Qt::Key_Escape);
      EXPECT_TRUE(box->isVisible()) << "Esc must not answer a box without Cancel or No";
      box->hide();
    }
  }
}

class QtPrompterOwned : public ::testing::Test {
protected:
  QWidget owner_;
  ui::QtPrompter prompter_{&owner_};
  void SetUp() override {
    owner_.setGeometry(300, 200, 200, 30);
    owner_.show();
    ui::installPrompter(&prompter_);
  }
  void TearDown() override { ui::installPrompter(nullptr); }
};

TEST_F(QtPrompterOwned, EnterTakesTheDefaultButtonAndAClickItsOwn) {
  screen::whenModal<QMessageBox>([this](QMessageBox& box) {
    EXPECT_EQ(box.parentWidget(), &owner_);
    EXPECT_TRUE(box.isModal());
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(ui::messageBox("继续吗？", 1 + 32 + 256, "确认"), Answer::Cancel);

  screen::whenModal<QMessageBox>([](QMessageBox& box) {
    for (auto* b : box.buttons())
      if (b->text() == "否") b->click();
  });
  EXPECT_EQ(ui::messageBox("是否退出？", 36, "退出"), Answer::No);

  screen::whenModal<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), "鹿岗评估") << "a box without a title carries the program title";
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(ui::messageBox("完成"), Answer::Ok);
}

TEST_F(QtPrompterOwned, TheInputBoxGivesWhatWasTypedOrNothingWhenCancelled) {
  screen::whenModal<QInputDialog>([](QInputDialog& box) {
    EXPECT_EQ(box.windowTitle(), "起始编号");
    EXPECT_EQ(box.labelText(), "请输入起始号：");
    EXPECT_EQ(box.textValue(), "1");
    box.setTextValue("25");
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(ui::inputBox("请输入起始号：", "起始编号", "1"), "25");

  screen::whenModal<QInputDialog>([](QInputDialog& box) {
    EXPECT_EQ(box.windowTitle(), "鹿岗评估");
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(ui::inputBox("请输入起始号：", "", "1"), "");
}

}  // namespace
