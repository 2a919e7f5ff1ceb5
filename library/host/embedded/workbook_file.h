#pragma once
// The one workbook file a front end works on in the embedded host (the CLI for one command, the
// launcher for its whole run): opened from a file that must be a workbook, and written back
// atomically after a command that changed it.

#include <filesystem>

#include "library/host/workbook.h"

namespace host::embedded {

// Opens `file` in the host of this process. Throws host::Error naming the file when it is
// missing or unreadable, and when it is a template: opening one gives a new workbook, not the
// file named, so nothing could be saved back to it.
Workbook& openWorkbookFile(const std::filesystem::path& file);

// Writes the workbook back to its file when it changed; returns whether it did. Throws
// host::Error naming the file when it cannot be written (the file is then as it was).
bool saveIfChanged(Workbook& book);

}  // namespace host::embedded
