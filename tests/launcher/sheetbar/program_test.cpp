// The program itself, as a person starts it: it registers the library on its own, and it ends
// when its window is closed with Yes from the main menu's "退出".

#include <QMenu>
#include <QProcess>
#include <QToolBar>
#include <fstream>

#include "tests/launcher/sheetbar/launcher_fixture.h"

namespace launcher_test {

namespace {

bool xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  return p.waitForFinished(10000) && p.exitCode() == 0;
}

QString number(int n) { return QString::number(n); }

}  // namespace

TEST_F(LauncherTest, TheProgramRegistersTheLibraryAndEndsWhenClosedWithYes) {
  // Where to click, read from a window built by the same code: the menu button, then "退出".
  show();
  QAction* menuButton = nullptr;
  for (QAction* a : window_->toolBar()->actions())
    if (a->objectName() == "zhuyaogongneng") menuButton = a;
  ASSERT_NE(menuButton, nullptr);
  const QRect button = window_->toolBar()->widgetForAction(menuButton)->geometry();
  const QPoint buttonAt = QPoint(426, 79) + window_->toolBar()->mapTo(window_.get(), button.center());
  const QPoint exitOffset = window_->menu()->actionGeometry(window_->menu()->actions().back()).center();
  boxes_.answer(ui::Answer::Yes);
  window_->close();
  window_.reset();

  const fs::path registry = dir_ / "program-registry";
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PAPERGEN_REGISTRY", QString::fromStdString(registry.string()));
  // In the sanitizer build: what the D-Bus library keeps to the end is not the program's leak.
  const fs::path suppressions = dir_ / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  env.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions.string()));
  program.setProcessEnvironment(env);
  program.start(PAPERGEN_SHEETBAR, {});
  ASSERT_TRUE(program.waitForStarted(5000));
  ASSERT_TRUE(screen::spinUntil([] { return xdotool({"search", "--name", "Ver 6.01"}); }, 10000));
  EXPECT_TRUE(screen::spinUntil([&] { return fs::exists(registry); }, 10000)) << "registered at start";

  ASSERT_TRUE(xdotool({"mousemove", number(buttonAt.x()), number(buttonAt.y()), "click", "1"}));
  screen::spinUntil([] { return false; }, 500);  // the menu opens at the mouse
  const QPoint exitAt = buttonAt + exitOffset;
  ASSERT_TRUE(xdotool({"mousemove", number(exitAt.x()), number(exitAt.y()), "click", "1"}));
  screen::spinUntil([] { return false; }, 500);  // the exit question, Yes the default
  ASSERT_TRUE(xdotool({"key", "Return"}));
  const bool ended = program.waitForFinished(10000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "the program goes on after its window closed";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace launcher_test
