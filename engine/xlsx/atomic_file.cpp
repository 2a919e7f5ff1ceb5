#include "engine/xlsx/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <random>
#include <string>
#include <system_error>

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

// A save killed between creating its temporary file and renaming it leaves the file behind;
// the next save of the same target removes those whose owner process is gone. A live owner
// (or an unrelated process that reused its id) keeps its file.
void removeOrphans(const std::filesystem::path& folder, const std::filesystem::path& target) {
  const std::string prefix = temporaryPrefix(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    name.remove_prefix(prefix.size());
    pid_t owner = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), owner);
    if (ec != std::errc() || end == name.data() || *end != '-' || owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// No write permission for anyone, or none for us: the user made the file read-only, and a
// rename would replace it all the same, so we refuse. (Root passes access(), hence the bits.)
bool readOnly(const std::filesystem::path& target, const struct stat& existing) {
  return (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  // The mode a new file would get (0666 less the umask); an existing target keeps its own.
  mode_t mode = 0666;
  struct stat existing {};
  bool replacing = ::stat(target.c_str(), &existing) == 0;
  if (replacing && !S_ISREG(existing.st_mode))
    failWith(EISDIR, "cannot save over " + target.string() + ": it is not a regular file");
  if (replacing && readOnly(target, existing))
    failWith(EACCES, target.string() + " is read-only; it was left as it is");
  removeOrphans(folder, target);

  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / temporaryName(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) failWith(errno, "cannot create a temporary file in " + folder.string());
  }
  if (fd < 0) failWith(EEXIST, "cannot create a temporary file in " + folder.string());

  auto abandon = [&](int err, const std::string& what) {
    ::close(fd);
    ::unlink(temp.c_str());
    failWith(err, what);
  };
  if (replacing) ::fchmod(fd, existing.st_mode & 07777);  // best effort, as editors do

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno, "cannot write " + temp.string());
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) abandon(errno, "cannot flush " + temp.string() + " to disk");
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    failWith(err, "cannot close " + temp.string());
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    failWith(err, "cannot replace " + target.string());
  }
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // the file is complete either way; this makes the rename durable
    ::close(dir);
  }
}

}  // namespace engine::xlsx
