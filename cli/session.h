#pragma once
// A workbook for one CLI command, in the host of this process (PAPERGEN_HOST): the file named,
// opened for the command and saved back atomically when the command changed it; or, for "-",
// the workbook active in the host (the document open in the office), left open and unsaved
// for the person working in it.

#include <filesystem>
#include <string>

#include "library/host/host.h"

namespace cli {

// "-": the host's active workbook, not a file.
inline constexpr const char* kActiveWorkbook = "-";

// Opens `file` in the host of this process, for a command that may change it. The workbook is
// locked first, until the process ends: another papergen process working on it is waited for a
// few seconds, a desktop spreadsheet that has it open refuses it unless `force`. A read-only file
// and a template file (it would give a new workbook, not the file named) are refused. Throws
// CommandFailed naming `command` and the file.
host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file,
                             bool force = false);

// Writes the workbook back to its file when it changed, or when `viewChanged` says the active
// sheet, cell or selection moved (the host counts only changes of contents); returns whether it
// did. The active workbook ("-") is not saved.
bool saveIfChanged(const std::string& command, host::Workbook& book, bool viewChanged = false);

// At the end of the command: a workbook opened for it in an office is closed, and the host is
// let go of (an office started for the command stops).
class SessionEnd {
public:
  SessionEnd() = default;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;
  ~SessionEnd();
};

}  // namespace cli
