#include "engine/xlsx/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace engine::xlsx {

namespace {

[[noreturn]] void failWith(int err, const std::string& what) {
  throw std::system_error(err, std::generic_category(), what);
}

std::string temporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  return "." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(random() % 1000000);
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

  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / temporaryName(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST)
      failWith(errno, "cannot create a temporary file in " + folder.string());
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
