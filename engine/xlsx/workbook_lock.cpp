#include "engine/xlsx/workbook_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/unicode.h"
#include "engine/xlsx/atomic_file.h"

namespace engine::xlsx {

namespace {

// What our own lock files carry in the profile field, before the process id.
constexpr std::string_view kOurProfile = "papergen pid ";

// The fields of a lock line are separated by commas and end with a semicolon; a comma, a
// semicolon or a backslash inside a field is preceded by a backslash.
std::string escapeField(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == ',' || c == ';' || c == '\\') r += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) r += c;
  }
  return r;
}

std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      fields.back() += line[++i];
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == ';' || c == '\n' || c == '\r') {
      break;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string loginName() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  if (const char* user = ::getenv("USER")) return user;
  return "uid " + std::to_string(::geteuid());
}

std::string hostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

std::string lockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &local);
  return buf;
}

std::string ourLine() {
  const std::string user = loginName();
  return escapeField(user) + "," + escapeField(user) + "," + escapeField(hostName()) + "," +
         escapeField(lockTime()) + "," + std::string(kOurProfile) + std::to_string(::getpid()) + ";";
}

std::string readAll(int fd) {
  std::string text;
  char buf[1024];
  ssize_t n;
  ::lseek(fd, 0, SEEK_SET);
  while (text.size() < 64 * 1024 && (n = ::read(fd, buf, sizeof buf)) > 0)
    text.append(buf, static_cast<std::size_t>(n));
  return text;
}

// A field of a lock line as a message may show it: anyone who can write the folder writes the
// line, so bytes that are no characters and control characters are shown as escapes, and a
// field is cut to what a person reads.
std::string printable(std::string_view field) {
  constexpr std::size_t kMostCharacters = 80;
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < field.size(); ++characters) {
    if (characters == kMostCharacters) return shown + "...";
    const unsigned char c = static_cast<unsigned char>(field[i]);
    // A valid character is found whole within its first four bytes.
    if (c < 0x20 || c == 0x7F || invalidUtf8At(field.substr(i, 4)) == std::size_t{0}) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
      ++i;
      continue;
    }
    const std::size_t start = i;
    nextCodePoint(field, i);
    shown.append(field.substr(start, i - start));
  }
  return shown;
}

// "papergen (pid 4711) of user ann on host hq, since 13.12.2026 14:30", from a lock line.
std::string holderOf(const std::string& line) {
  const auto f = splitFields(line);
  auto field = [&](std::size_t i) { return i < f.size() ? printable(f[i]) : std::string(); };
  const std::string profile = field(4);
  std::string who = profile.rfind(kOurProfile, 0) == 0
                        ? "papergen (pid " + profile.substr(kOurProfile.size()) + ")"
                        : "a desktop spreadsheet";
  std::string user = field(0).empty() ? field(1) : field(0);
  if (!user.empty()) who += " of user " + user;
  if (!field(2).empty()) who += " on host " + field(2);
  if (!field(3).empty()) who += ", since " + field(3);
  return who;
}

bool isOurs(const std::string& line) {
  const auto f = splitFields(line);
  return f.size() > 4 && f[4].rfind(kOurProfile, 0) == 0;
}

// A lock of papergen on another machine sharing the folder: its flock does not reach us, so
// only the line tells that it is held.
bool isOursElsewhere(const std::string& line) {
  const auto f = splitFields(line);
  return isOurs(line) && f[2] != hostName();
}

// The lock file, made anew or opened as it is, never through a link: a link planted in a shared
// folder would have our line written into whatever file it names.
int openLockFile(const std::filesystem::path& file) {
  const std::string notPlain = "the lock file " + file.string() +
                               " is a link or not a plain file, so papergen will not write into it "
                               "(remove it if no one has the workbook open); the workbook was left as it is";
  for (;;) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST)
      throw std::system_error(errno, std::generic_category(), "cannot make the lock file " + file.string());
    fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) continue;  // its holder removed it since: make it anew
    if (fd < 0 && errno == ELOOP) throw LockRefused(notPlain);
    if (fd < 0)
      throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + file.string());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
      ::close(fd);
      throw LockRefused(notPlain);
    }
    return fd;
  }
}

std::string seconds(std::chrono::milliseconds wait) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(wait.count()) / 1000.0);
  return buf;
}

}  // namespace

std::filesystem::path WorkbookLock::lockFileOf(const std::filesystem::path& workbook) {
  return workbook.parent_path() / (".~lock." + workbook.filename().string() + "#");
}

WorkbookLock::WorkbookLock(const std::filesystem::path& workbook, const LockOptions& options)
    : lockFile_(lockFileOf(workbook)) {
  const auto deadline = std::chrono::steady_clock::now() + options.wait;
  std::string lastHolder;
  for (;;) {
    const int fd = openLockFile(lockFile_);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Another process of ours is working on the workbook: wait a little for it.
      lastHolder = holderOf(readAll(fd));
      ::close(fd);
      if (std::chrono::steady_clock::now() >= deadline)
        throw LockRefused(workbook.string() + " is being changed by " + lastHolder + "; waited " +
                          seconds(options.wait) + " for it, then gave up; the workbook was left as it is");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // The holder before us may have removed the file while we waited on it: only the file that
    // is there now counts.
    struct stat held {
    }, current{};
    if (::fstat(fd, &held) != 0 || ::stat(lockFile_.c_str(), &current) != 0 ||
        held.st_ino != current.st_ino || held.st_dev != current.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string line = readAll(fd);
    // Empty, or ours on this machine with its flock free: the process that wrote it is gone;
    // take it over.
    const bool elsewhere = isOursElsewhere(line);
    const bool stale = line.find_first_not_of(" \r\n") == std::string::npos || (isOurs(line) && !elsewhere);
    if (elsewhere && !options.force) {
      ::close(fd);
      lastHolder = holderOf(line);
      if (std::chrono::steady_clock::now() >= deadline)
        throw LockRefused(workbook.string() + " is being changed by " + lastHolder + "; waited " +
                          seconds(options.wait) +
                          " for it, then gave up; the workbook was left as it is. If papergen no longer "
                          "runs there, repeat the command with --force");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if (!stale && !options.force) {
      ::close(fd);  // the file is the desktop's: leave it
      throw LockRefused(workbook.string() + " is open in " + holderOf(line) + " (lock file " +
                        lockFile_.filename().string() +
                        "); its next save there would overwrite ours. Close it there first, or "
                        "repeat the command with --force");
    }
    const std::string ours = ourLine();
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, ours.data(), ours.size(), 0) != static_cast<ssize_t>(ours.size())) {
      const int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(),
                              "cannot write the lock file " + lockFile_.string());
    }
    // Forced: the desktop gets its lock file back afterwards; a papergen elsewhere that had to be
    // forced is gone.
    if (!stale && !elsewhere) desktopLine_ = line;
    fd_ = fd;
    // No save of the workbook runs now: what a killed one left goes before it is read.
    removeStaleTemporaries(workbook);
    return;
  }
}

WorkbookLock::~WorkbookLock() {
  if (fd_ < 0) return;
  if (!desktopLine_.empty()) {
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, desktopLine_.data(), desktopLine_.size(), 0) >= 0) {
      ::close(fd_);
      return;
    }
  }
  // Removed while still held, so that a waiter that opened it before finds it gone and makes a
  // new one, instead of two processes each holding a file of their own.
  ::unlink(lockFile_.c_str());
  ::close(fd_);
}

}  // namespace engine::xlsx
