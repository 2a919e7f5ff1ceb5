#pragma once
// Replacing a file so that a crash or a full disk never leaves it half-written: the new
// bytes go to a temporary file in the same folder (so the rename stays on one file system),
// are flushed to disk, and the temporary file is renamed over the target; the folder is
// flushed too so the rename itself survives a power cut.

#include <filesystem>
#include <string_view>

namespace engine::xlsx {

// Throws std::system_error naming the step that failed; on failure the target is untouched
// and no temporary file remains. A read-only target is refused. Temporary files are named
// ".NAME.tmp-PID-..."; those of NAME whose process is gone are removed first.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace engine::xlsx
