// What guards a workbook file on disk: the lock beside it (desktop form and OS lock), the
// refusal of a read-only file, and the clean-up of temporary files whose process died.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/xlsx/atomic_file.h"
#include "engine/xlsx/workbook_lock.h"
#include "tests/support/files.h"

namespace engine::xlsx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileGuard : public ::testing::Test {
protected:
  void SetUp() override {
    book_ = dir_ / "账簿.xlsx";
    write(book_, "old");
  }
  static void write(const fs::path& f, const std::string& s) { test_support::writeFile(f, s); }
  static std::string read(const fs::path& f) { return test_support::readFile(f); }
  // The message of the refusal to lock, or "" when the lock was granted (and let go).
  std::string refusal(const LockOptions& o) {
    try {
      WorkbookLock lock(book_, o);
    } catch (const LockRefused& e) {
      return e.what();
    }
    return "";
  }
  // A process that dies at once; its id is free afterwards.
  static pid_t deadProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  }
  test_support::TempFolder folder_{"papergen-guard"};
  fs::path dir_ = folder_.path(), book_;
};

TEST_F(FileGuard, LockFileHasTheDesktopFormAndGoesAwayWithTheLock) {
  const fs::path lockFile = dir_ / ".~lock.账簿.xlsx#";
  {
    WorkbookLock lock(book_);
    EXPECT_EQ(lock.lockFile(), lockFile);
    const std::string line = read(lockFile);
    // name,system user,host,date,profile; -- five fields, the date as dd.mm.yyyy hh:mm
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
    EXPECT_EQ(line.back(), ';') << line;
    EXPECT_NE(line.find("papergen pid " + std::to_string(::getpid())), std::string::npos) << line;
  }
  EXPECT_FALSE(fs::exists(lockFile));
}

TEST_F(FileGuard, ASecondWriterWaitsThenRefusesNamingTheHolder) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    WorkbookLock lock(book_);
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  const std::string why = refusal({.wait = 300ms});
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_NE(why.find("is being changed by papergen (pid " + std::to_string(holder) + ")"), std::string::npos)
      << why;
  EXPECT_NE(why.find("waited 0.3 s"), std::string::npos) << why;

  // Killed, it leaves its lock file behind; the next writer takes it over.
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(fs::exists(dir_ / ".~lock.账簿.xlsx#"));
  EXPECT_EQ(refusal({.wait = 0ms}), "");
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(FileGuard, AWorkbookOpenInADesktopSpreadsheetIsRefusedUnlessForced) {
  const fs::path lockFile = dir_ / ".~lock.账簿.xlsx#";
  const std::string desktop = ",ann,office-pc,13.12.2026 09:15,file:///home/ann/.config/office/4;";
  write(lockFile, desktop);
  const std::string why = refusal({.wait = 0ms});
  EXPECT_NE(
      why.find("is open in a desktop spreadsheet of user ann on host office-pc, since 13.12.2026 09:15"),
      std::string::npos)
      << why;
  EXPECT_NE(why.find("--force"), std::string::npos) << why;
  EXPECT_EQ(read(lockFile), desktop);
  {
    WorkbookLock forced(book_, {.wait = 0ms, .force = true});
    EXPECT_NE(read(lockFile).find("papergen pid"), std::string::npos);
  }
  EXPECT_EQ(read(lockFile), desktop) << "the desktop gets its lock back";
}

TEST_F(FileGuard, AReadOnlyWorkbookIsRefusedAndLeftAsItIs) {
  fs::permissions(book_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    writeFileAtomically(book_, "new");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("is read-only"), std::string::npos) << e.what();
  }
  EXPECT_EQ(read(book_), "old");
}

TEST_F(FileGuard, TemporaryFilesOfDeadProcessesGoWithTheNextSave) {
  const fs::path orphan = dir_ / (".账簿.xlsx.tmp-" + std::to_string(deadProcess()) + "-0-1");
  const fs::path living = dir_ / (".账簿.xlsx.tmp-" + std::to_string(::getppid()) + "-0-1");
  const fs::path otherBook = dir_ / (".其他.xlsx.tmp-" + std::to_string(deadProcess()) + "-0-1");
  for (const auto& f : {orphan, living, otherBook}) write(f, std::string(1000, 'x'));
  writeFileAtomically(book_, "new");
  EXPECT_EQ(read(book_), "new");
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_TRUE(fs::exists(living)) << "its process still runs";
  EXPECT_TRUE(fs::exists(otherBook)) << "it belongs to another workbook";
}

}  // namespace
}  // namespace engine::xlsx
