#include "library/host/office/pipe_socket.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "library/host/error.h"

namespace host::office {

namespace {

std::string userName(uid_t user) {
  std::string text = "user " + std::to_string(user);
  if (const passwd* pw = ::getpwuid(user)) text += " (" + std::string(pw->pw_name) + ")";
  return text;
}

[[noreturn]] void refuse(const std::filesystem::path& socket, const std::string& why) {
  throw Error("the office pipe " + socket.string() + " " + why +
              "; papergen will not connect through it, since whoever listens there would see "
              "what passes, passwords included (remove it, or name a pipe of your own with "
              "PAPERGEN_OFFICE_PIPE)");
}

// A folder where no one but its owner (root or us) can put or replace an entry; a shared folder
// with the sticky bit keeps our entries ours, which is how the system's temporary folder works.
void checkFolder(const std::filesystem::path& socket, uid_t me) {
  const std::filesystem::path folder = socket.parent_path();
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0)
    refuse(socket, "is in a folder that cannot be examined (" + std::string(std::strerror(errno)) + ")");
  if (!S_ISDIR(st.st_mode)) refuse(socket, "is in " + folder.string() + ", which is not a plain folder");
  if (st.st_uid != 0 && st.st_uid != me)
    refuse(socket, "is in " + folder.string() + ", which belongs to " + userName(st.st_uid));
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
    refuse(socket, "is in " + folder.string() + ", where other users can replace it");
}

}  // namespace

std::string defaultPipeName(uid_t user) { return "papergen-" + std::to_string(user); }

std::filesystem::path pipeSocketPath(const std::string& pipe, uid_t user) {
  const std::filesystem::path folder = ::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp";
  const std::string who = ::getpwuid(user) ? std::to_string(user) + "_" : "";
  return folder / ("OSL_PIPE_" + who + pipe);
}

int connectToOwnPipe(const std::string& pipe) {
  const uid_t me = ::geteuid();
  const std::filesystem::path socket = pipeSocketPath(pipe, me);
  if (pipe.find('/') != std::string::npos) refuse(socket, "has a \"/\" in its name");
  checkFolder(socket, me);
  struct stat st {};
  if (::lstat(socket.c_str(), &st) != 0) {
    if (errno == ENOENT) return -1;
    refuse(socket, "cannot be examined (" + std::string(std::strerror(errno)) + ")");
  }
  if (S_ISLNK(st.st_mode)) refuse(socket, "is a symbolic link");
  if (!S_ISSOCK(st.st_mode)) refuse(socket, "is not a socket");
  if (st.st_uid != me) refuse(socket, "belongs to " + userName(st.st_uid) + ", not to you");
  // An office started for a user without a passwd entry opens its pipe to everyone.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::chmod(socket.c_str(), st.st_mode & 0700) != 0)
    refuse(socket, "can be written by other users and cannot be narrowed (" +
                       std::string(std::strerror(errno)) + ")");

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket.string().size() >= sizeof address.sun_path) refuse(socket, "has too long a name");
  std::memcpy(address.sun_path, socket.c_str(), socket.string().size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw Error("cannot make a socket for the office pipe: " + std::string(std::strerror(errno)));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int err = errno;
    ::close(fd);
    // A socket left by an office that ended: nobody listens, as if it were not there.
    if (err == ECONNREFUSED) return -1;
    refuse(socket, "does not take a connection (" + std::string(std::strerror(err)) + ")");
  }
  // The entry was ours when we looked; the process behind it is what matters.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
    const int err = errno;
    ::close(fd);
    refuse(socket, "does not say who answers it (" + std::string(std::strerror(err)) + ")");
  }
  if (peer.uid != me) {
    ::close(fd);
    refuse(socket, "is answered by a process of " + userName(peer.uid) + ", not by your own office");
  }
  return fd;
}

}  // namespace host::office
