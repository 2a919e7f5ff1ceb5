// A desktop without X11 (a Wayland session; here Qt's offscreen platform): the hot key is said
// to be unavailable, once, and the rest of the launcher works.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "launcher/command_runner.h"
#include "launcher/hot_key.h"
#include "launcher/toolbar_window.h"
#include "platform/ui/scripted_prompter.h"

namespace {

TEST(NoX11, TheHotKeyIsSaidToBeUnavailableAndTheRestWorks) {
  ui::ScriptedPrompter boxes;
  boxes.answer(ui::Answer::Ok);
  ui::installPrompter(&boxes);
  {
    launcher::CommandRunner runner;
    launcher::ToolbarWindow window(runner);
    EXPECT_FALSE(window.registerHotKey());
    EXPECT_EQ(window.hotKey().state(), launcher::GlobalHotKey::State::NoX11);
    window.sayHotKeyIsMissing();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, launcher::kNoHotKeyText);
    window.show();
    window.buttonClicked("zhuyaogongneng");
    EXPECT_TRUE(window.menu()->isVisible());
    window.menu()->hide();
    boxes.answer(ui::Answer::Yes);
    window.close();
  }
  ui::installPrompter(nullptr);
  EXPECT_EQ(boxes.pending(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
