/*
 * Refuses an output that is an existing folder or, by device and inode from stat, the same file as
 * any file the command reads. An output that stat cannot find counts as new and passes.
 */
#include "cli/output_file.h"

#include <sys/stat.h>

#include "cli/arguments.h"
#include "cli/language.h"

namespace cli {

void checkOutput(const std::string& command, const std::filesystem::path& output,
                 const std::vector<std::filesystem::path>& reads) {
  struct stat written {};
  if (::stat(output.c_str(), &written) != 0) return;  // a new file
  if (S_ISDIR(written.st_mode))
    throw CommandFailed(
        subst(_("%1: %2 is a folder; name the file to write in it"), {command, output.string()}));
  for (const auto& read : reads) {
    struct stat st {};
    // A read file that stat cannot see is skipped, so a missing input never refuses the output.
    if (::stat(read.c_str(), &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino)
      throw CommandFailed(subst(_("%1: the output %2 is %3, which the command reads; nothing was written"),
                                {command, output.string(), read.string()}));
  }
}

}  // namespace cli
