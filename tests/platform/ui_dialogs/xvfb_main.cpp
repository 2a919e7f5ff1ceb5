// The main() of the tests that need a screen: an X server of their own (Xvfb on a display it
// picks itself), a QApplication on it, and the server stopped at the end. Listing the tests
// needs neither.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Xvfb {
  pid_t pid = -1;
  std::string display;

  bool start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[32] = {};
    std::size_t got = 0;
    while (got < sizeof buffer - 1) {
      const ssize_t n = ::read(fds[0], buffer + got, sizeof buffer - 1 - got);
      if (n <= 0 || buffer[got + static_cast<std::size_t>(n) - 1] == '\n') {
        if (n > 0) got += static_cast<std::size_t>(n);
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    ::close(fds[0]);
    if (got == 0) return false;
    display = ":" + std::string(buffer, got - (buffer[got - 1] == '\n' ? 1 : 0));
    return true;
  }

  ~Xvfb() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Xvfb server;
  if (!server.start()) {
    std::fprintf(stderr, "cannot start Xvfb\n");
    return 1;
  }
  ::setenv("DISPLAY", server.display.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SESSION_MANAGER");
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  return status;
}
