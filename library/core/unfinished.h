#pragma once
// A command that fell short of its work (a skipped step, a page not built, a question the user
// cancelled) tells the user in its own closing box, and reports it here too, so that a caller
// that writes the workbook back to disk (the CLI) can leave the file as it was and say why.
// Methods still return success to the object's callers, as their contract says.

#include <optional>
#include <string>

namespace core {

// Notes why the command now running on this thread did not finish; the first reason stays.
void reportUnfinished(std::string why);
// The reason noted since the last call on this thread, once.
std::optional<std::string> takeUnfinished();

}  // namespace core
