#pragma once
// Making the command library known to the system at every start. The launcher runs itself with
// `--register` in a process of its own and goes on without waiting; a command that comes before
// that process has ended waits for it, so no command runs ahead of the registration.

#include <QProcess>

namespace launcher {

inline constexpr const char* kRegisterOption = "--register";

class Registration {
public:
  // Starts `program --register`; its outcome is not looked at (a failed registration shows up
  // as a command that cannot create its object, and says so).
  void start(const QString& program);
  // Returns once the registration started last has ended (or after a generous time limit).
  void waitUntilDone();

private:
  QProcess process_;
};

// What `sheetbar --register` does: registers the command library this program runs with, and
// records the desktop's system-information program for the about box. Returns the exit status.
int registerLibrary();

}  // namespace launcher
