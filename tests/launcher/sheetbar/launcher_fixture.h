#pragma once
// The launcher as a person meets it, on the test's X server: a registry of its own with the
// command library registered, the process host with a workbook file, and the scripted prompter
// answering every box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "launcher/command_runner.h"
#include "launcher/toolbar_window.h"
#include "library/commands/exports.h"
#include "library/core/library_files.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/selection/selection.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/support/screen.h"

namespace launcher_test {

namespace fs = std::filesystem;

inline constexpr const char* kParameters = "机器设备参数表";
inline constexpr const char* kPapers = "机器设备评估工作底稿";

class LauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sheetbar-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("PAPERGEN_REGISTRY", (dir_ / "registry").c_str(), 1);
    ASSERT_EQ(DllRegisterServer(), com::kOk);
    host::selectHost();  // as the launcher's main() does
    host::embedded::processApplication().reset();
    ui::installPrompter(&boxes_);
    runner_ = std::make_unique<launcher::CommandRunner>();
    window_ = std::make_unique<launcher::ToolbarWindow>(*runner_);
    boxes_.setOwner(window_.get());
  }
  void TearDown() override {
    if (window_) {
      // Closing asks; the test is over, so the answer is Yes.
      boxes_.answer(ui::Answer::Yes);
      window_->close();
      window_.reset();
    }
    ui::installPrompter(nullptr);
    host::embedded::processApplication().reset();
    fs::remove_all(dir_);
    ::unsetenv("PAPERGEN_REGISTRY");
  }

  // A new appraisal workbook from the real template with one machine selected on the machinery
  // parameter sheet, saved as a file and opened by the launcher as its workbook.
  fs::path appraisalWithSelectedRow();

  void show() {
    window_->show();
    ASSERT_TRUE(screen::spinUntil([&] { return window_->isVisible(); }));
  }

  // The scripted prompter, which also remembers the window a box would be modal to.
  class Boxes : public ui::ScriptedPrompter {
  public:
    Boxes() : ui::ScriptedPrompter([this](const std::string& what) { problems.push_back(what); }) {}
    void setOwner(QWidget* w) { owner = w; }
    std::vector<std::string> problems;
    QWidget* owner = nullptr;
  };

  fs::path dir_;
  Boxes boxes_;
  std::unique_ptr<launcher::CommandRunner> runner_;
  std::unique_ptr<launcher::ToolbarWindow> window_;
};

}  // namespace launcher_test
