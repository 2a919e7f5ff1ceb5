// The main() of test programs that need a screen: an X server of their own, a QApplication on
// it, and the server stopped at the end. Listing the tests needs neither. A test program lists
// this file among its sources in place of GoogleTest's own main().

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "tests/support/xvfb.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  test_support::Xvfb server;
  if (!server.start()) {
    std::fprintf(stderr, "cannot start Xvfb\n");
    return 1;
  }
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  // Nothing of the desktop the tests were started from may reach them.
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SESSION_MANAGER");
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  return status;
}
