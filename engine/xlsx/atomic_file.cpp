#include "engine/xlsx/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace engine::xlsx {

namespace {

[[noreturn]] void failWith(int err, const std::string& what) {
  throw std::system_error(err, std::generic_category(), what);
}

// ".NAME.tmp-": what every temporary file of NAME starts with; the owner's process id follows.
std::string temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

std::string temporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  return temporaryPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() % 1000000);
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? "." : folder;
}

// A temporary file whose save will never finish. Only our own: in a shared folder another
// user's file may be a save of theirs on another machine, and is theirs to remove.
// `unwrittenFor` is how long without a write makes a file stale whatever its process id says.
void removeTemporaries(const std::filesystem::path& target, std::time_t unwrittenFor) {
  const std::string prefix = temporaryPrefix(target);
  DIR* dir = ::opendir(folderOf(target).c_str());
  if (!dir) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    name.remove_prefix(prefix.size());
    pid_t owner = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), owner);
    if (ec != std::errc() || end == name.data() || *end != '-' || owner <= 0 || owner == ::getpid()) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid() ||
        !S_ISREG(st.st_mode))
      continue;
    const bool gone = ::kill(owner, 0) != 0 && errno == ESRCH;
    if (gone || now - st.st_mtime > unwrittenFor) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// No write permission for anyone, or none for us: the user made the file read-only, and a
// rename would replace it all the same, so we refuse. (Root passes access(), hence the bits.)
bool readOnly(const std::filesystem::path& target, const struct stat& existing) {
  return (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

// A link stays a link: the file it names is the one replaced, beside itself. Replacing the link
// would put a file where a link was (in /dev for /dev/stdout).
std::filesystem::path replacedFile(const std::filesystem::path& target) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(target, ec)) return target;
  std::filesystem::path named = std::filesystem::canonical(target, ec);
  if (ec) failWith(ec.value(), "cannot save through the link " + target.string());
  return named;
}

// The mode a new file gets: 0666 less the umask, read where reading it does not change it for
// the other threads of the process.
mode_t newFileMode() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
  }
  return 0666 & ~mask;
}

// The extended attributes of `from` (ACLs, labels, a user's own) onto `fd`, as far as this
// process may set them: a security label only the system may give stays the system's.
void copyAttributes(const std::filesystem::path& from, int fd) {
  ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::llistxattr(from.c_str(), names.data(), names.size());
  if (size <= 0) return;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + size;
       name += std::char_traits<char>::length(name) + 1) {
    const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<std::size_t>(length));
    if (::lgetxattr(from.c_str(), name, value.data(), value.size()) != length) continue;
    (void)::fsetxattr(fd, name, value.data(), value.size(), 0);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  target_ = replacedFile(target_);
  const std::filesystem::path folder = folderOf(target_);
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode))
      failWith(EISDIR, "cannot save over " + target_.string() + ": it is not a regular file");
    if (readOnly(target_, existing))
      failWith(EACCES, target_.string() + " is read-only; it was left as it is");
  }
  removeTemporaries(target_, 24 * 60 * 60);
  // Readable by us alone while it is written: the target's own mode, or a new file's, comes with
  // the commit, so a workbook of mode 0600 is never readable by others through its copy.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = folder / temporaryName(target_);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) failWith(errno, "cannot create a temporary file in " + folder.string());
  }
  if (fd_ < 0) failWith(EEXIST, "cannot create a temporary file in " + folder.string());
}

AtomicFile::~AtomicFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

void AtomicFile::write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith(errno, "cannot write " + temp_.string());
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void AtomicFile::commit() {
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    // The owner only root may give; the group any member may. The mode comes after, since a
    // change of owner drops the set-id bits.
    if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0)
      (void)::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
    ::fchmod(fd_, existing.st_mode & 07777);
    copyAttributes(target_, fd_);
  } else {
    ::fchmod(fd_, newFileMode());
  }
  if (::fsync(fd_) != 0) failWith(errno, "cannot flush " + temp_.string() + " to disk");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    failWith(err, "cannot close " + temp_.string());
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    failWith(err, "cannot replace " + target_.string());
  }
  const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // the file is complete either way; this makes the rename durable
    ::close(dir);
  }
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFile file(target);
  file.write(bytes);
  file.commit();
}

void removeStaleTemporaries(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path named =
      std::filesystem::is_symlink(target, ec) ? std::filesystem::canonical(target, ec) : target;
  if (!ec) removeTemporaries(named, 60 * 60);
}

}  // namespace engine::xlsx
