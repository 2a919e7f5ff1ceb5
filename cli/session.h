#pragma once
// A workbook file opened in the process host for one CLI command, and saved back atomically
// when the command changed it.

#include <filesystem>
#include <string>

#include "library/host/embedded/embedded_host.h"

namespace cli {

// Opens `file` in the embedded host of this process. A template file is refused: it would
// give a new workbook, not the file named. Throws CommandFailed naming `command` and the file.
host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file);

// Writes the workbook back to its file when it changed, or when `viewChanged` says the active
// sheet, cell or selection moved (the host counts only changes of contents); returns whether it
// did.
bool saveIfChanged(const std::string& command, host::Workbook& book, bool viewChanged = false);

}  // namespace cli
