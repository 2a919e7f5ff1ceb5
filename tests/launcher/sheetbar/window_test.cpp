// The launcher's window, toolbar, menu, commands, hot key and exit question, on the test's own
// X server.

#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "launcher/about_box.h"
#include "launcher/help_file.h"
#include "launcher/hot_key.h"
#include "library/core/prologue.h"
#include "tests/launcher/sheetbar/launcher_fixture.h"
#include "tests/launcher/sheetbar/x11_probe.h"
#include "tests/support/files.h"

namespace launcher_test {

namespace {

void pressCtrlDOnTheServer() {
  QProcess xdotool;
  xdotool.start("xdotool", {"key", "--clearmodifiers", "ctrl+d"});
  ASSERT_TRUE(screen::spinUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
  ASSERT_EQ(xdotool.exitCode(), 0);
}

std::vector<std::string> menuLines(const QMenu& menu, const std::string& indent = "") {
  std::vector<std::string> lines;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) lines.push_back(indent + "-");
    else lines.push_back(indent + a->text().toStdString());
    if (a->menu())
      for (auto& sub : menuLines(*a->menu(), indent + "  ")) lines.push_back(sub);
  }
  return lines;
}

}  // namespace

TEST_F(LauncherTest, AToolWindowOnTopOutOfTheTaskBarAtItsPlace) {
  show();
  EXPECT_EQ(window_->windowTitle(), "鹿岗设备底稿 Ver 6.01");
  EXPECT_EQ(window_->objectName(), "Form2");
  const Qt::WindowFlags f = window_->windowFlags();
  EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window_->size(), QSize(199, 29)) << "client area 2985 x 435 twips";
  EXPECT_EQ(window_->pos(), QPoint(426, 79)) << "left 6390, top 1185 twips";
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "a fixed window";

  // What the window manager reads: above the others, out of the task bar.
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window_->winId()), "_NET_WM_STATE"});
  ASSERT_TRUE(xprop.waitForFinished(5000));
  const QString state = QString::fromUtf8(xprop.readAllStandardOutput());
  EXPECT_TRUE(state.contains("_NET_WM_STATE_ABOVE")) << state.toStdString();
  EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.toStdString();
}

TEST_F(LauncherTest, TheToolbarHoldsItsKeysTipsAndIconsInOrder) {
  show();
  QToolBar* bar = window_->toolBar();
  EXPECT_EQ(bar->objectName(), "tbToolBar");
  EXPECT_EQ(bar->iconSize(), QSize(16, 16));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"xj", "新建设备底稿"},
      {"dk", "多项隐藏或显示设备底稿表格"},
      {"-", ""},
      {"xzdg", "选中底稿"},
      {"xzm", "生成底稿"},
      {"dcm", "生成调查表"},
      {"Cut", "清空底稿"},
      {"-", ""},
      {"zhuyaogongneng", "主菜单(单击打开)"},
      {"kstz", "首页和各个底稿之间快速跳转"},
  };
  std::vector<std::pair<std::string, std::string>> actual;
  int right = 0;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) {
      actual.emplace_back("-", "");
      continue;
    }
    actual.emplace_back(a->objectName().toStdString(), a->toolTip().toStdString());
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
    EXPECT_GE(button->x(), right) << "buttons from left to right";
    right = button->x() + button->width();
  }
  EXPECT_EQ(actual, expected);
  EXPECT_LE(right, window_->width()) << "every button fits in the window";
}

TEST_F(LauncherTest, TheMainMenuHasItsCaptionsAndSeparators) {
  const std::vector<std::string> expected = {
      "项目",
      "  新建项目",
      "  -",
      "  选择底稿",
      "-",
      "批量编制底稿",
      "  国产设备底稿",
      "  进口设备底稿",
      "  -",
      "  运输车辆底稿",
      "-",
      "调整列宽",
      "-",
      "保护",
      "  撤销工作表保护",
      "  撤销工作簿保护",
      "-",
      "打印",
      "-",
      "帮助            ",
      "-",
      "关于......",
      "-",
      "退出",
  };
  EXPECT_EQ(window_->menu()->objectName(), "AADD");
  EXPECT_EQ(menuLines(*window_->menu()), expected);
}

// 帮助 opens the help's pages in the launcher's own window, whatever viewers the desktop has;
// the pages link each other.
TEST_F(LauncherTest, HelpOpensItsPagesInAWindowOfItsOwn) {
  show();
  QAction* help = nullptr;
  for (QAction* a : window_->menu()->actions())
    if (a->text().startsWith(QString::fromUtf8("帮助"))) help = a;
  ASSERT_TRUE(help);
  help->trigger();
  auto* browser = qobject_cast<QTextBrowser*>(launcher::helpWindow());
  ASSERT_TRUE(browser) << "no help window";
  EXPECT_TRUE(screen::spinUntil([&] { return browser->isVisible(); }));
  EXPECT_EQ(browser->windowTitle(), QString::fromUtf8("鹿岗设备底稿 帮助"));
  EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("鹿岗设备底稿 帮助")))
      << browser->toPlainText().toStdString();
  browser->setSource(QUrl("generate.html"));
  EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("生成底稿")));
  EXPECT_TRUE(boxes_.shown().empty());
  browser->close();
}

TEST_F(LauncherTest, TheMenuOpensFromItsButtonAndFromAMouseReleaseOverTheWindow) {
  show();
  QMenu* menu = window_->menu();
  window_->buttonClicked("zhuyaogongneng");
  EXPECT_TRUE(screen::spinUntil([&] { return menu->isVisible(); }));
  menu->hide();

  QTest::mouseRelease(window_.get(), Qt::RightButton, {}, QPoint(100, 27));
  EXPECT_TRUE(screen::spinUntil([&] { return menu->isVisible(); }));
  EXPECT_LE((menu->pos() - window_->mapToGlobal(QPoint(100, 27))).manhattanLength(), 2) << "at the mouse";
  menu->hide();
}

TEST_F(LauncherTest, GenerateOnAWorkbookWithASelectedRowMakesThePapersAndSavesTheFile) {
  const fs::path file = appraisalWithSelectedRow();
  show();
  boxes_.answer(ui::Answer::Ok).answer(ui::Answer::Ok);  // the count question, the closing box
  window_->buttonClicked("xzm");
  EXPECT_TRUE(boxes_.problems.empty()) << boxes_.problems.front();
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.shown()[0].title, "设备底稿统计");

  // The file on disk holds the page of the one selected machine.
  auto& app = host::embedded::processApplication();
  app.reset();
  host::Workbook& saved = app.open(file);
  ASSERT_TRUE(saved.hasWorksheet(kPapers));
  EXPECT_EQ(saved.worksheet(kPapers).range("J1").value().toText(), "设备底稿编号：001");
}

// Only a command that made all it was asked for is saved: a Cancel leaves the file as it was
// without a word, a batch that fell short leaves it too and says so after its own report.
TEST_F(LauncherTest, ACancelledOrShortBatchLeavesTheFileAsItWas) {
  const fs::path file = appraisalWithSelectedRow();
  const std::string before = test_support::readFile(file);
  show();
  boxes_.answer(ui::Answer::Cancel);
  EXPECT_FALSE(runner_->call(24, "生成底稿"));
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(test_support::readFile(file), before);
  boxes_.clear();

  ::setenv("PAPERGEN_PROTECTION_PASSWORD", "not the workbook's", 1);
  boxes_.answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  EXPECT_FALSE(runner_->call(24, "生成底稿"));
  ::unsetenv("PAPERGEN_PROTECTION_PASSWORD");
  ASSERT_EQ(boxes_.shown().size(), 3u);
  EXPECT_EQ(boxes_.shown()[1].text.find("本次为选中的1行生成了0份设备底稿"), 0u) << boxes_.shown()[1].text;
  EXPECT_EQ(boxes_.shown()[2].text, "“生成底稿”没有全部完成（见上一个提示），工作簿文件保持命令之前的样子。");
  EXPECT_EQ(test_support::readFile(file), before);
  boxes_.clear();
  boxes_.problems.clear();
}

TEST_F(LauncherTest, AKeyThatNamesNoButtonDoesNothing) {
  for (const char* key : {"XZM", "xzm ", "", "New"}) window_->buttonClicked(key);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_TRUE(boxes_.problems.empty());
}

TEST_F(LauncherTest, ACommandThatCannotRunSaysSo) {
  // A position the library does not serve: the object layer answers "not implemented".
  EXPECT_FALSE(runner_->call(45, "试验"));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "提示");
  EXPECT_EQ(boxes_.shown()[0].style, 48);
  EXPECT_EQ(boxes_.shown()[0].text.rfind("“试验”暂不可用", 0), 0u) << boxes_.shown()[0].text;
  boxes_.clear();
  boxes_.problems.clear();

  // Without a registered library no object can be made: told, not swallowed.
  ::setenv("PAPERGEN_REGISTRY", (dir_ / "empty-registry").c_str(), 1);
  window_->buttonClicked("kstz");
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text.rfind("“首页和各个底稿之间快速跳转”无法执行", 0), 0u)
      << boxes_.shown()[0].text;
  EXPECT_NE(boxes_.shown()[0].text.find("papergen.Class1"), std::string::npos) << boxes_.shown()[0].text;
  boxes_.clear();
  boxes_.problems.clear();
}

// Ctrl+D pressed on the X server, not sent to the window: the directory row under the cursor
// shows its paper, then hides it again, and the file follows each time.
TEST_F(LauncherTest, CtrlDFromTheXServerTogglesThePaperOfTheDirectoryRow) {
  const fs::path file = appraisalWithSelectedRow();
  show();
  ASSERT_TRUE(window_->registerHotKey());
  EXPECT_FALSE(ctrlDIsFree());
  auto& app = host::embedded::processApplication();
  host::Worksheet& home = app.activeWorkbook().worksheet("首页");
  const std::string paper = home.range("C10").value().toText();
  ASSERT_FALSE(app.activeWorkbook().worksheet(paper).visible()) << paper;
  home.select();
  home.range("E10").select();

  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "show" : "hide");
    pressCtrlDOnTheServer();
    ASSERT_TRUE(screen::spinUntil([&] { return app.activeWorkbook().worksheet(paper).visible() == shown; }));
    EXPECT_EQ(home.range("D10").value().toText(), shown ? "√" : "");
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(app.activeWorkbook().saved()) << "saved after the command";
    EXPECT_EQ(app.activeSheet().name(), "首页");
  }
  app.reset();
  host::Workbook& reread = app.open(file);
  EXPECT_FALSE(reread.worksheet(paper).visible());
  EXPECT_TRUE(boxes_.problems.empty());
}

TEST_F(LauncherTest, CtrlDOnAForeignWorkbookShowsTheRefusalOnly) {
  auto& app = host::embedded::processApplication();
  auto book = std::make_unique<engine::Workbook>();
  book->addSheet("Sheet1");
  app.adopt(std::move(book));
  show();
  ASSERT_TRUE(window_->registerHotKey());
  boxes_.answer(ui::Answer::Ok);
  pressCtrlDOnTheServer();
  ASSERT_TRUE(screen::spinUntil([&] { return !boxes_.shown().empty(); }));
  EXPECT_EQ(boxes_.shown()[0].text, "非法的设备底稿表格！  ");
  EXPECT_EQ(boxes_.shown()[0].title, "提示");
  EXPECT_EQ(boxes_.shown()[0].style, 48);
  screen::spinUntil([] { return false; }, 200);  // nothing else follows
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(LauncherTest, CtrlDHeldByAnotherProgramIsSaidToBeTaken) {
  OtherClientHoldingCtrlD other;
  show();
  EXPECT_FALSE(window_->registerHotKey());
  EXPECT_EQ(window_->hotKey().state(), launcher::GlobalHotKey::State::Taken);
  boxes_.answer(ui::Answer::Ok);
  window_->sayHotKeyIsMissing();
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, launcher::kHotKeyTakenText);
  boxes_.clear();
}

TEST_F(LauncherTest, TheExitQuestionKeepsTheWindowOnNoAndUnloadsItOnYes) {
  show();
  ASSERT_TRUE(window_->registerHotKey());
  for (auto way : {0, 1}) {  // the close box of the caption, the menu item "退出"
    boxes_.answer(ui::Answer::No);
    if (way == 0) window_->close();
    else window_->menu()->actions().back()->trigger();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "是否退出鹿岗设备底稿系统？");
    EXPECT_EQ(boxes_.shown()[0].title, "退出");
    EXPECT_EQ(boxes_.shown()[0].style, 36);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->hotKey().state(), launcher::GlobalHotKey::State::Grabbed);
    EXPECT_FALSE(ctrlDIsFree());
    boxes_.clear();
  }
  boxes_.answer(ui::Answer::Yes);
  window_->menu()->actions().back()->trigger();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(window_->hotKey().state(), launcher::GlobalHotKey::State::Released);
  EXPECT_TRUE(ctrlDIsFree()) << "Ctrl+D is free again for other programs";
  window_.reset();
}

}  // namespace launcher_test
