#pragma once
// The one workbook file a front end works on in the embedded host (the launcher for its whole
// run): locked against other writers, opened from a file that must be a writable workbook, and
// written back atomically after a command that changed it.

#include <filesystem>
#include <memory>

#include "engine/xlsx/workbook_lock.h"
#include "library/host/workbook.h"

namespace host::embedded {

// Takes the lock of `file` for as long as the result lives: another process of ours working on
// it is waited for a few seconds; a desktop spreadsheet that has it open refuses it. Throws
// host::Error naming the file and who holds it.
std::unique_ptr<engine::xlsx::WorkbookLock> lockWorkbookFile(const std::filesystem::path& file);

// Opens `file` in the host of this process. Throws host::Error naming the file when it is
// missing or unreadable; when it is read-only (the save after a command could only fail); and
// when it is a template: opening one gives a new workbook, not the file named, so nothing could
// be saved back to it.
Workbook& openWorkbookFile(const std::filesystem::path& file);

// Writes the workbook back to its file when it changed; returns whether it did. Throws
// host::Error naming the file when it cannot be written (the file is then as it was).
bool saveIfChanged(Workbook& book);

}  // namespace host::embedded
