#pragma once
// How far a long batch is, for a front end that shows it (the command line's bar on a
// terminal). The commands report as they go; nobody listening costs a test of an empty
// function. Standard library only.

#include <functional>

namespace host {

// Every report of this process goes to `listener` (an empty one stops listening).
void onProgress(std::function<void(int done, int total)> listener);

// `done` of `total` items of the batch under way.
void reportProgress(int done, int total);

}  // namespace host
