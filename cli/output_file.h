#pragma once
// The files a command writes besides the workbook (a transcript, a PDF). A one-word slip on the
// command line can name the workbook itself as the output, so an output is checked before
// anything is opened for writing: a folder, or a file the command reads (the same file by
// device and inode, whatever name or link reaches it), is refused. What passes is written to a
// temporary file beside it and renamed over it whole, as workbooks are.

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

// Throws CommandFailed naming `command`, the output and why; `reads` may name files that do
// not exist (nothing to overwrite there).
void checkOutput(const std::string& command, const std::filesystem::path& output,
                 const std::vector<std::filesystem::path>& reads);

}  // namespace cli
