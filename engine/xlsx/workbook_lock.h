#pragma once
// The exclusive lock a process holds while it reads, changes and writes back one workbook file.
//
// Two conventions meet in one file beside the workbook, ".~lock.NAME#":
// - its content is the line desktop spreadsheets on Linux write into such a file while they
//   have the workbook open ("name,system user,host,dd.mm.yyyy hh:mm,profile;"), so a person
//   who opens the workbook there is warned who is writing it;
// - an OS lock (flock) on it keeps our own processes apart, and goes away with its process,
//   so a lock file whose flock is free was left by a process that died and is taken over.
// A lock file written by a desktop spreadsheet (no flock, not ours) means the workbook is open
// there, and the next save there would overwrite ours: it is refused unless forced. So is one of
// papergen on another host: flock does not reach across machines sharing a folder.
// The lock file is made or opened without following a link, and one that is a link, a hard
// link or not a regular file is refused: anyone who can write the folder could plant it.
// Once the lock is held, temporary files a killed save of the workbook left are removed.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::xlsx {

// Why a lock was not granted; the message names who holds the workbook.
class LockRefused : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct LockOptions {
  // How long a second writer waits for the first one before it gives up: long enough for a
  // typed cell or a paste to finish, short enough that a person waiting sees an answer.
  std::chrono::milliseconds wait{5000};
  // Take the workbook even from a desktop spreadsheet that has it open.
  bool force = false;
};

class WorkbookLock {
public:
  // Takes the lock of `workbook` (which need not exist yet), waiting up to options.wait for
  // another process of ours to let go. Throws LockRefused naming the holder, or
  // std::system_error when the lock file cannot be made (a read-only folder).
  WorkbookLock(const std::filesystem::path& workbook, const LockOptions& options = {});
  ~WorkbookLock();  // removes the lock file (or gives a forced desktop lock back), then lets go
  WorkbookLock(const WorkbookLock&) = delete;
  WorkbookLock& operator=(const WorkbookLock&) = delete;

  const std::filesystem::path& lockFile() const { return lockFile_; }

  // ".~lock.NAME#" beside `workbook`.
  static std::filesystem::path lockFileOf(const std::filesystem::path& workbook);

private:
  std::filesystem::path lockFile_;
  int fd_ = -1;
  std::string desktopLine_;  // the desktop's lock line a forced lock replaced
};

}  // namespace engine::xlsx
