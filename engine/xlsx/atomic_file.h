#pragma once
// Replacing a file so that a crash or a full disk never leaves it half-written: the new
// bytes go to a temporary file in the same folder (so the rename stays on one file system),
// are flushed to disk, and the temporary file is renamed over the target; the folder is
// flushed too so the rename itself survives a power cut.
//
// The new file is the old one as far as others can tell: it keeps the owner (where the process
// may give it), the group, the mode and the extended attributes (ACLs among them) of the file it
// replaces. A hard link to the old file keeps the old content: the rename makes a new file. A
// symbolic link stays: the file it names is replaced.

#include <filesystem>
#include <string_view>

namespace engine::xlsx {

// A file written in pieces and put in place whole by commit(). Until then the target is
// untouched; a file dropped uncommitted leaves no temporary file behind.
class AtomicFile {
public:
  // Makes the temporary file beside `target`. Throws std::system_error naming the step that
  // failed: a target that is not a regular file or is read-only is refused, as is a folder
  // where no file can be made. Temporary files are named ".NAME.tmp-PID-..."; those of NAME
  // left by processes that are gone and owned by this user are removed first.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Throws std::system_error (a full disk); the target is still untouched.
  void write(std::string_view bytes);
  // Flushes, gives the temporary file the old target's owner, group, mode and attributes, and
  // renames it over the target. Throws std::system_error; the target is then untouched.
  void commit();

private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
};

// One whole file at once, through AtomicFile.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Temporary files of `target` (".NAME.tmp-...") that a killed save left: those owned by this user
// whose process is gone, or that have not been written for an hour (a save on another machine
// sharing the folder cannot be asked whether it lives). Called when a workbook is opened for
// changes, with its lock held, so no save of it can be running.
void removeStaleTemporaries(const std::filesystem::path& target);

}  // namespace engine::xlsx
