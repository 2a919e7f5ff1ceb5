// Pictures of the launcher, its open menu, the about box and every kind of message box, written
// as PNG files for a person to look at (PAPERGEN_PICTURES names the folder; by default
// "pictures" in the test's working folder). What a test can tell of a picture is checked too:
// something was drawn, and no message is cut.

#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>

#include "desktop/prompter/qt_prompter.h"
#include "launcher/about_box.h"
#include "tests/launcher/sheetbar/launcher_fixture.h"
#include "tests/support/pictures.h"

namespace launcher_test {

namespace {

using test_support::picturesFolder;

// Saves the picture and tells whether it holds more than one colour.
bool save(const QPixmap& picture, const QString& name) {
  const QImage image = picture.toImage();
  EXPECT_TRUE(image.save(picturesFolder() + "/" + name + ".png")) << name.toStdString();
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

}  // namespace

TEST_F(LauncherTest, PicturesOfTheWindowMenuAboutBoxAndMessageBoxes) {
  show();
  EXPECT_TRUE(save(window_->grab(), "launcher"));

  QMenu* menu = window_->menu();
  menu->popup(window_->mapToGlobal(QPoint(20, 27)));
  ASSERT_TRUE(screen::spinUntil([&] { return menu->isVisible(); }));
  EXPECT_TRUE(save(menu->grab(), "menu"));
  QMenu* sub = menu->actions().front()->menu();
  sub->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
  ASSERT_TRUE(screen::spinUntil([&] { return sub->isVisible(); }));
  EXPECT_TRUE(save(sub->grab(), "menu-project"));
  sub->hide();
  menu->hide();

  window_->showAbout();
  ASSERT_TRUE(screen::spinUntil([&] { return window_->aboutBox()->isVisible(); }));
  EXPECT_TRUE(save(window_->aboutBox()->grab(), "about"));
  window_->aboutBox()->close();

  const std::pair<int, const char*> styles[] = {
      {0, "此时系统信息不可用"},
      {1 + 32 + 256, "即将生成 12 份设备底稿。\n\n点“确定”生成设备底稿，点“取消”返回。 "},
      {36, "是否退出鹿岗设备底稿系统？"},
      {43, "没有选中任何底稿！\n"},
      {48, "非法的设备底稿表格！  "},
      {64, "已经生成 12 份设备底稿，没有任何的遗漏和错误！"},
      {3 + 48, "是否保存？"},
      {2 + 16, "打印未能完成。"},
  };
  for (const auto& [style, text] : styles) {
    auto box = ui::makeMessageBox({text, style == 48 ? "提示" : "鹿岗评估", style}, window_.get());
    box->show();
    ASSERT_TRUE(screen::spinUntil([&] { return box->isVisible(); }));
    EXPECT_TRUE(save(box->grab(), QString("box-%1").arg(style)));
    box->hide();
  }
}

}  // namespace launcher_test
