// The workbook file the launcher works on with the embedded host: refused with a word on what
// and which file when it cannot be worked on safely, and then left exactly as it was; held
// against other writers while the launcher runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/xlsx/workbook_lock.h"
#include "engine/xlsx/xlsx.h"
#include "launcher/command_runner.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

class WorkbookFile : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Workbook book;
    book.addSheet("数据").setValue({1, 1}, engine::Value::number(1));
    engine::xlsx::save(book, file_);
  }
  void TearDown() override { host::embedded::processApplication().reset(); }

  // The message of the refusal, "" when the file was opened.
  std::string refusal(launcher::CommandRunner& runner) {
    try {
      runner.openWorkbook(file_);
    } catch (const host::Error& e) {
      return e.what();
    }
    return {};
  }

  test_support::TempFolder dir_{"sheetbar-file"};
  fs::path file_ = dir_.path() / "账簿.xlsx";
};

TEST_F(WorkbookFile, RefusedWithWhatAndWhereAndLeftAsItWas) {
  const fs::path lockFile = engine::xlsx::WorkbookLock::lockFileOf(file_);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;
  } cases[] = {
      {"read-only", [](const fs::path& f) { ::chmod(f.c_str(), 0444); }, "is read-only"},
      {"open in a desktop spreadsheet",
       [&](const fs::path&) {
         std::ofstream(lockFile) << ",ann,office-pc,13.12.2026 09:15,file:///home/ann/.config/office/4;";
       },
       "is open in a desktop spreadsheet of user ann"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.make(file_);
    const std::string before = test_support::readFile(file_);
    launcher::CommandRunner runner;
    const std::string why = refusal(runner);
    EXPECT_NE(why.find(file_.string()), std::string::npos) << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_FALSE(runner.workbookFile());
    EXPECT_EQ(test_support::readFile(file_), before);
    ::chmod(file_.c_str(), 0644);
    fs::remove(lockFile);
  }
}

TEST_F(WorkbookFile, HeldAgainstOtherWritersWhileTheLauncherWorksOnIt) {
  engine::xlsx::LockOptions noWait;
  noWait.wait = std::chrono::milliseconds(0);
  {
    launcher::CommandRunner runner;
    ASSERT_EQ(refusal(runner), "");
    EXPECT_THROW(engine::xlsx::WorkbookLock(file_, noWait), engine::xlsx::LockRefused);
  }
  EXPECT_NO_THROW(engine::xlsx::WorkbookLock(file_, noWait));
}

// A workbook protected with another password than papergen's is refused once, as it opens, with
// a box in the person's words naming the setting; it is not held, and left as it was.
TEST_F(WorkbookFile, AWorkbookUnderAnotherPasswordIsRefusedNamingTheSetting) {
  engine::Workbook book;
  book.addSheet("数据");
  book.protectStructure("someone else's");
  engine::xlsx::save(book, file_);
  const std::string before = test_support::readFile(file_);
  ui::ScriptedPrompter boxes([](const std::string&) {});
  ui::installPrompter(&boxes);
  boxes.answer(ui::Answer::Ok);
  launcher::CommandRunner runner;
  EXPECT_FALSE(runner.openEmbeddedWorkbook(file_));
  ui::installPrompter(nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("PAPERGEN_PROTECTION_PASSWORD"), std::string::npos)
      << boxes.shown()[0].text;
  EXPECT_NE(boxes.shown()[0].text.find("保护密码"), std::string::npos) << boxes.shown()[0].text;
  EXPECT_FALSE(runner.workbookFile());
  EXPECT_EQ(test_support::readFile(file_), before);
  EXPECT_FALSE(std::filesystem::exists(engine::xlsx::WorkbookLock::lockFileOf(file_))) << "not held";
}

}  // namespace
