// The about box: its texts and geometry, closing with Enter and Esc, and the system-information
// button with and without a program recorded in the registry store.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "launcher/about_box.h"
#include "launcher/system_information.h"
#include "tests/launcher/sheetbar/launcher_fixture.h"

namespace launcher_test {

namespace {

// findChild searches all descendants by object name and returns null when none matches.
QLabel* labelOf(QWidget& w, const char* name) { return w.findChild<QLabel*>(name); }

}  // namespace

TEST_F(LauncherTest, TheAboutBoxOpensFromTheMenuAndClosesWithEnterAndEsc) {
  show();
  QAction* about = nullptr;
  // The About action is found by its menu text. If several actions match, the last one is kept.
  for (QAction* a : window_->menu()->actions())
    if (a->text() == "关于......") about = a;
  ASSERT_NE(about, nullptr);
  // The action is triggered once per key, so the box is opened and checked again after the first
  // close.
  for (auto key : {Qt::Key_Return, Qt::Key_Escape}) {
    about->trigger();
    launcher::AboutBox* box = window_->aboutBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(screen::spinUntil([&] { return box->isVisible(); }));
    EXPECT_FALSE(box->isModal()) << "the launcher stays usable";
    EXPECT_EQ(box->windowTitle(), "关于 鹿岗机器设备资产评估工作底稿系统");
    // At 15 twips per pixel, 5865 / 15 = 391 and 3690 / 15 = 246.
    EXPECT_EQ(box->size(), QSize(391, 246)) << "client area 5865 x 3690 twips";
    EXPECT_EQ(labelOf(*box, "lblTitle")->text(), "鹿岗机器设备资产评估工作底稿系统");
    EXPECT_EQ(labelOf(*box, "lblVersion")->text(), "版本:6.01");
    EXPECT_EQ(
        labelOf(*box, "lblDescription")->text(),
        "快速批量制作机器设备评估工作底稿： 即每台设备将自动生成独立的评估底稿，规范底稿规避评估风险。");
    EXPECT_FALSE(labelOf(*box, "lblDisclaimer")->text().isEmpty());
    EXPECT_EQ(box->findChild<QPushButton*>("cmdOK")->text(), "确定");
    EXPECT_EQ(box->findChild<QPushButton*>("cmdSysInfo")->text(), "系统信息(&S)...");
    // No text is cut: every label is as tall as its text needs at its width, inside the box.
    for (QLabel* l : box->findChildren<QLabel*>()) {
      // heightForWidth gives the height a word-wrapped label needs at its current width. Anything
      // shorter would clip lines.
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString();
      EXPECT_TRUE(box->rect().contains(l->geometry())) << l->objectName().toStdString();
    }
    QTest::keyClick(box, key);
    EXPECT_TRUE(screen::spinUntil([&] { return !box->isVisible(); })) << "closed by key " << key;
  }
}

TEST_F(LauncherTest, SystemInformationRunsTheRecordedProgramOrSaysItIsUnavailable) {
  show();
  window_->showAbout();
  launcher::AboutBox* box = window_->aboutBox();
  auto press = [&] { box->findChild<QPushButton*>("cmdSysInfo")->click(); };
  com::RegistryStore store(com::RegistryStore::defaultFile());

  struct Case {
    const char* name;
    std::function<void(com::RegistryKey&)> record;
    bool unavailable;
  };
  const fs::path folder = dir_ / "tools";
  fs::create_directories(folder);
  const Case cases[] = {
      {"neither value", [](com::RegistryKey&) {}, true},
      {"only a folder without the program",
       [&](com::RegistryKey& r) {
         r.create(launcher::kSystemInformationFolderKey).values["MSINFO"] = folder.string();
       },
       true},
      {"a path that cannot be started",
       [&](com::RegistryKey& r) {
         r.create(launcher::kSystemInformationKey).values["PATH"] = (folder / "gone").string();
       },
       true},
      {"a folder holding the program",
       [&](com::RegistryKey& r) {
         // Writes a shell script under the program's expected name and makes it executable by its
         // owner, so the folder lookup finds a file that runs.
         const fs::path program = folder / "MSINFO32.EXE";
         std::ofstream(program) << "#!/bin/sh\nexit 0\n";
         fs::permissions(program, fs::perms::owner_all);
         r.create(launcher::kSystemInformationFolderKey).values["MSINFO"] = folder.string();
       },
       false},
      {"a path that starts",
       [](com::RegistryKey& r) { r.create(launcher::kSystemInformationKey).values["PATH"] = "/bin/true"; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a tree without HKEY_LOCAL_MACHINE, so values recorded by an earlier
    // case never carry over.
    store.update([&](com::RegistryKey& root) {
      root.remove("HKEY_LOCAL_MACHINE");
      c.record(root);
    });
    // The answer is queued before the press, since the message box is shown during the click.
    if (c.unavailable) boxes_.answer(ui::Answer::Ok);
    press();
    // A count of zero in the runnable cases shows the press started the program without any
    // message.
    ASSERT_EQ(boxes_.shown().size(), c.unavailable ? 1u : 0u);
    if (c.unavailable) {
      EXPECT_EQ(boxes_.shown()[0].text, "此时系统信息不可用");
      EXPECT_EQ(boxes_.shown()[0].title, "鹿岗评估");
      EXPECT_EQ(boxes_.shown()[0].style, 0);
    }
    // Clearing lets the next case count shown boxes from zero.
    boxes_.clear();
  }
  box->close();
}

}  // namespace launcher_test
