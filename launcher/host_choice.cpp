/*
 * Reads the environment into a Desktop, and chooseHost turns a Desktop into a HostChoice without
 * reading anything itself, so any Desktop can be tried against it.
 */
#include "launcher/host_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "library/host/attach.h"
#include "library/host/selection/selection.h"

namespace launcher {

namespace {

std::string setting(const char* name) {
  // An unset variable and an empty one both give "", so an empty PAPERGEN_HOST counts as not set.
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Whether `program` names an executable file, directly or found along the PATH.
bool onPath(const std::string& program) {
  if (program.empty()) return false;
  // A name with a slash is checked as it stands, not searched along the PATH.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  std::istringstream path(setting("PATH"));
  for (std::string folder; std::getline(path, folder, ':');) {
    // Empty PATH entries are skipped rather than taken as the current folder.
    if (folder.empty()) continue;
    const auto candidate = std::filesystem::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

Desktop desktopOfThisProcess() {
  Desktop d;
  d.hostSetting = setting("PAPERGEN_HOST");
  d.display = !setting("DISPLAY").empty() || !setting("WAYLAND_DISPLAY").empty();
  d.officeBuilt = host::hostBuilt("office");
  const std::string program = setting("PAPERGEN_OFFICE_PROGRAM");
  d.officeFound = onPath(program.empty() ? "soffice" : program);
  return d;
}

HostChoice chooseHost(const Desktop& d) {
  if (d.hostSetting == "office") return {"office", "LibreOffice Calc（由 PAPERGEN_HOST 指定）"};
  // Any other non-empty value goes to selectHost as given.
  if (!d.hostSetting.empty() && d.hostSetting != "office")
    return {d.hostSetting, "内置表格引擎（由 PAPERGEN_HOST 指定）"};
  // With DISPLAY set and office support built but soffice not on the PATH, this rule and the next
  // fail and the last one gives the not-found reason.
  if (d.display && d.officeBuilt && d.officeFound) return {"office", "LibreOffice Calc"};
  if (!d.display) return {"embedded", "内置表格引擎（没有图形桌面）"};
  return {"embedded", "内置表格引擎（没有找到 LibreOffice Calc）"};
}

}  // namespace launcher
