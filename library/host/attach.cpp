#include "library/host/attach.h"

#include "library/host/error.h"

namespace host {

namespace {
// Set by the front end (or a test) before any command runs; commands only read them.
Application* installed = nullptr;
Application& (*finder)() = nullptr;
}  // namespace

Application& attach() {
  if (installed) return *installed;
  if (finder) return finder();
  throw Error("no host is installed in this program: its front end chooses one before any command runs");
}

void installHost(Application* app) { installed = app; }

void installHostFinder(Application& (*find)()) { finder = find; }

}  // namespace host
