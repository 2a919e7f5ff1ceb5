#pragma once
// Which spreadsheet the launcher's commands work on, chosen once as it starts. On a desktop with
// an office, the commands work where the person works: on the document active in Calc. Without
// a display or without the office, on the workbook file given, in the embedded engine.
// PAPERGEN_HOST, when set, decides.

#include <string>

namespace launcher {

struct HostChoice {
  std::string host;  // "office" or "embedded"
  std::string why;   // for a person, in Chinese: which host and why
};

// What the choice depends on, as the environment gives it.
struct Desktop {
  std::string hostSetting;   // PAPERGEN_HOST
  bool display = false;      // DISPLAY or WAYLAND_DISPLAY
  bool officeBuilt = false;  // this program can drive the office
  bool officeFound = false;  // the office program is on the PATH
};

Desktop desktopOfThisProcess();
HostChoice chooseHost(const Desktop& desktop);

}  // namespace launcher
