#pragma once
// Files delivered beside the command library, found from where the library is loaded.

#include <filesystem>

namespace core {

// The folder holding the command library file (libpapergen.so).
std::filesystem::path libraryFolder();
// The workbook template in that folder.
std::filesystem::path templatePath();

}  // namespace core
