#pragma once
// Where a loaded library lives, found at run time: its registration records that path, and its
// files (the workbook template) sit beside it.

#include <filesystem>

namespace com {

// The file of the loaded module (library or program) that holds `address`, as an absolute
// path. Throws std::runtime_error when no loaded module holds it.
std::filesystem::path modulePath(const void* address);

}  // namespace com
