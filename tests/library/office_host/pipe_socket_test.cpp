// The office pipe as another local user would attack it: a socket planted under our pipe's
// name, owned by them, listened on by them, or a link to somewhere else. Planting a socket of
// another owner needs root; the tests skip without it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "library/host/error.h"
#include "library/host/office/office_host.h"
#include "library/host/office/pipe_socket.h"
#include "tests/support/files.h"

namespace {

using host::office::connectToOwnPipe;
using host::office::pipeSocketPath;

constexpr uid_t kStranger = 54321;  // a user with no passwd entry: nobody's office

// A listening socket bound at `path`; closed with the object.
struct Listener {
  int fd = -1;
  explicit Listener(const std::filesystem::path& path, bool listening = true) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 4) != 0))
      throw std::runtime_error("cannot listen on " + path.string());
  }
  ~Listener() { ::close(fd); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
};

class OfficePipe : public testing::Test {
protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a socket of another user needs root";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(socket, ignored);
  }

  // The refusal connectToOwnPipe gives, or "" when it connected (or found nothing).
  std::string refusal() {
    try {
      const int fd = connectToOwnPipe(pipe);
      if (fd >= 0) ::close(fd);
      return "";
    } catch (const host::Error& e) {
      return e.what();
    }
  }

  const std::string pipe = "papergen-test-" + std::to_string(::getpid());
  const std::filesystem::path socket = pipeSocketPath(pipe, ::geteuid());
};

TEST_F(OfficePipe, EachUserHasAPipeNameOfTheirOwn) {
  EXPECT_NE(host::office::defaultPipeName(1000), host::office::defaultPipeName(1001));
  EXPECT_EQ(host::office::OfficeSettings{}.pipe, host::office::defaultPipeName(::geteuid()));
  // Where the office binds it: the user's id in the name when the user has a passwd entry.
  EXPECT_EQ(pipeSocketPath("p", 0).filename(), "OSL_PIPE_0_p");
  EXPECT_EQ(pipeSocketPath("p", kStranger).filename(), "OSL_PIPE_p");
}

TEST_F(OfficePipe, OurOwnOfficeIsReachedAndNothingThereIsNoOffice) {
  EXPECT_EQ(connectToOwnPipe(pipe), -1);
  Listener ours(socket);
  ::chmod(socket.c_str(), 0777);  // as an office of a user without a passwd entry leaves it
  const int fd = connectToOwnPipe(pipe);
  EXPECT_GE(fd, 0);
  ::close(fd);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0U) << "others could still connect to our office";
}

TEST_F(OfficePipe, APlantedSocketIsRefusedNamingWhy) {
  test_support::TempFolder elsewhere("papergen-pipe");
  const auto real = elsewhere / "real";
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Listener>()> plant;
    const char* refusal;
  };
  const Case cases[] = {
      {"a socket of another user",
       [&] {
         auto l = std::make_unique<Listener>(socket);
         ::chown(socket.c_str(), kStranger, kStranger);
         return l;
       },
       "belongs to user 54321, not to you"},
      {"a link to a socket of ours",
       [&] {
         auto l = std::make_unique<Listener>(real);
         std::filesystem::create_symlink(real, socket);
         return l;
       },
       "is a symbolic link"},
      {"a plain file",
       [&] {
         test_support::writeFile(socket, "x");
         return nullptr;
       },
       "is not a socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto planted = c.plant();
    const std::string why = refusal();
    EXPECT_NE(why.find(socket.string()), std::string::npos) << why;
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_NE(why.find("PAPERGEN_OFFICE_PIPE"), std::string::npos) << why;
    planted.reset();
    std::filesystem::remove(socket);
  }
}

// The entry is ours, but the process listening on it is another user's: a socket bound by
// root that a relay running as another user listens on.
TEST_F(OfficePipe, ASocketListenedOnByAnotherUserIsRefused) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Listener bound(socket, false);
    if (::setresgid(kStranger, kStranger, kStranger) != 0 ||
        ::setresuid(kStranger, kStranger, kStranger) != 0 || ::listen(bound.fd, 4) != 0)
      ::_exit(1);
    (void)!::write(ready[1], "r", 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const std::string why = refusal();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_NE(why.find("is answered by a process of user 54321"), std::string::npos) << why;
}

// The office host as a whole: a planted socket stops it before a word is sent, and no office is
// started in its place.
TEST_F(OfficePipe, TheOfficeHostRefusesAPlantedSocket) {
  Listener planted(socket);
  ::chown(socket.c_str(), kStranger, kStranger);
  host::office::OfficeSettings settings;
  settings.pipe = pipe;
  settings.program = "/nonexistent/soffice";
  try {
    host::office::OwnOffice office(settings);
    FAIL() << "connected to another user's socket";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("belongs to user 54321"), std::string::npos) << e.what();
  }
}

}  // namespace
