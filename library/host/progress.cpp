/*
 * Keeps one process-wide progress listener in a function-local static and forwards each report to
 * it only when one is set.
 */
#include "library/host/progress.h"

#include <utility>

namespace host {

namespace {
std::function<void(int, int)>& listener() {
  static std::function<void(int, int)> f;
  return f;
}
}  // namespace

void onProgress(std::function<void(int done, int total)> l) { listener() = std::move(l); }

void reportProgress(int done, int total) {
  if (listener()) listener()(done, total);
}

}  // namespace host
