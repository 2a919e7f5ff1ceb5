// What guards a workbook file on disk: the lock beside it (desktop form and OS lock), the
// refusal of a read-only file, the clean-up of temporary files whose process died, and what a
// save keeps of the file it replaces.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

// A workbook reached through a symbolic link: the file it names is replaced, beside itself, and
// the link stays a link.
TEST_F(FileGuard, ASaveThroughALinkReplacesTheFileItNames) {
  fs::create_directory(dir_ / "shared");
  const fs::path real = dir_ / "shared" / "real.xlsx", link = dir_ / "link.xlsx";
  write(real, "old");
  fs::create_symlink(real, link);
  writeFileAtomically(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(real), "new");
}

// Anyone who can write the folder can plant the lock file: a link to another file of the
// victim's, a hard link to it, a FIFO. None is written into, not even when forced.
TEST_F(FileGuard, APlantedLockFileIsRefusedAndWhatItNamesIsLeftAsItIs) {
  const fs::path lockFile = dir_ / ".~lock.账簿.xlsx#";
  const fs::path secret = dir_ / "notes.txt";
  const std::string content(70036, 'n');
  struct Case {
    const char* what;
    void (*plant)(const fs::path& target, const fs::path& lock);
  };
  const Case cases[] = {
      {"a symbolic link", [](const fs::path& t, const fs::path& l) { fs::create_symlink(t, l); }},
      {"a hard link", [](const fs::path& t, const fs::path& l) { fs::create_hard_link(t, l); }},
      {"a FIFO", [](const fs::path&, const fs::path& l) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(secret, content);
    c.plant(secret, lockFile);
    for (const bool force : {false, true}) {
      const std::string why = refusal({.wait = 0ms, .force = force});
      EXPECT_NE(why.find("is a link or not a plain file"), std::string::npos) << why;
    }
    EXPECT_EQ(read(secret), content);
    fs::remove(lockFile);
  }
}

// flock does not reach across machines that share a folder: a lock of papergen on another host
// holds until it is forced.
TEST_F(FileGuard, ALockOfPapergenOnAnotherHostIsLive) {
  const fs::path lockFile = dir_ / ".~lock.账簿.xlsx#";
  const std::string elsewhere = "bo,bo,far-away-host,13.12.2026 09:15,papergen pid 4711;";
  write(lockFile, elsewhere);
  const std::string why = refusal({.wait = 0ms});
  EXPECT_NE(why.find("is being changed by papergen (pid 4711) of user bo on host far-away-host"),
            std::string::npos)
      << why;
  EXPECT_NE(why.find("--force"), std::string::npos) << why;
  EXPECT_EQ(read(lockFile), elsewhere);
  EXPECT_EQ(refusal({.wait = 0ms, .force = true}), "");
  EXPECT_FALSE(fs::exists(lockFile)) << "a forced lock of a papergen elsewhere is not given back";
}

TEST_F(FileGuard, ALockLineIsShownEscapedAndCut) {
  write(dir_ / ".~lock.账簿.xlsx#", "\x1b[2J\xff" + std::string(1 << 20, 'a') + ",x,host,date,file:///p;");
  const std::string why = refusal({.wait = 0ms});
  EXPECT_NE(why.find("\\x1B[2J\\xFF" + std::string(75, 'a') + "..."), std::string::npos)
      << why.substr(0, 300);
  EXPECT_LT(why.size(), 1000U);
}

// A save killed with its temporary file written goes when the workbook is next opened for
// changes: the file of a process that is gone, or one not written for an hour; never another
// user's, which may be a save of theirs on another machine.
TEST_F(FileGuard, TemporaryFilesLeftByAKillGoWhenTheWorkbookIsOpened) {
  const fs::path orphan = dir_ / (".账簿.xlsx.tmp-" + std::to_string(deadProcess()) + "-0-1");
  const fs::path old = dir_ / (".账簿.xlsx.tmp-" + std::to_string(::getppid()) + "-0-2");
  const fs::path fresh = dir_ / (".账簿.xlsx.tmp-" + std::to_string(::getppid()) + "-0-3");
  const fs::path theirs = dir_ / (".账簿.xlsx.tmp-" + std::to_string(deadProcess()) + "-0-4");
  for (const auto& f : {orphan, old, fresh, theirs}) write(f, "partial");
  fs::last_write_time(old, fs::last_write_time(old) - std::chrono::hours(2));
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(theirs.c_str(), 54321, 54321), 0);
  }
  { WorkbookLock lock(book_); }
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh)) << "its process still runs";
  if (root) {
    EXPECT_TRUE(fs::exists(theirs)) << "another user's";
  }
  EXPECT_EQ(read(book_), "old");
}

// A team workbook saved by its owner, by root and by another member of the team: the group, the
// mode and the attributes stay, and the owner where the saving process may give it.
TEST_F(FileGuard, ASaveKeepsOwnerGroupModeAndAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to a team needs root";
  constexpr uid_t kOwner = 54321, kMember = 54322;
  constexpr gid_t kTeam = 54320;
  ASSERT_EQ(::chown(dir_.c_str(), 0, kTeam), 0);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_all);
  ASSERT_EQ(::chown(book_.c_str(), kOwner, kTeam), 0);
  fs::permissions(
      book_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
  const bool attributes = ::setxattr(book_.c_str(), "user.team", "audit", 5, 0) == 0;

  auto expectKept = [&](uid_t owner, const char* who) {
    SCOPED_TRACE(who);
    struct stat st {};
    ASSERT_EQ(::stat(book_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, kTeam);
    EXPECT_EQ(st.st_mode & 07777, 0660U);
    char value[16] = {};
    if (attributes) {
      EXPECT_EQ(::getxattr(book_.c_str(), "user.team", value, sizeof value), 5) << value;
    }
  };
  writeFileAtomically(book_, "by root");
  expectKept(kOwner, "root");

  const pid_t member = ::fork();
  if (member == 0) {
    const gid_t groups[] = {kTeam};
    if (::setgroups(1, groups) != 0 || ::setresgid(kMember, kMember, kMember) != 0 ||
        ::setresuid(kMember, kMember, kMember) != 0)
      ::_exit(2);
    try {
      writeFileAtomically(book_, "by a member");
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(member, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(book_), "by a member");
  expectKept(kMember, "a member, who cannot give the file away");
}

}  // namespace
}  // namespace engine::xlsx
