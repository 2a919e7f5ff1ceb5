#pragma once
// A workbook file opened in the process host for one CLI command, and saved back atomically
// when the command changed it.

#include <filesystem>
#include <string>

#include "library/host/embedded/embedded_host.h"

namespace cli {

// Opens `file` in the embedded host of this process, for a command that may change it. The
// workbook is locked first, until the process ends: another papergen process working on it is
// waited for a few seconds, a desktop spreadsheet that has it open refuses it unless `force`.
// A read-only file and a template file (it would give a new workbook, not the file named) are
// refused. Throws CommandFailed naming `command` and the file.
host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file,
                             bool force = false);

// Writes the workbook back to its file when it changed; returns whether it did.
bool saveIfChanged(const std::string& command, host::Workbook& book);

}  // namespace cli
