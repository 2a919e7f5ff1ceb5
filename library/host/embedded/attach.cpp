#include "library/host/attach.h"

#include <cstdlib>
#include <string>

#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"

namespace host {

namespace {
// Set by a front end or a test before any command runs; commands only read it.
Application* installed = nullptr;
}  // namespace

Application& attach() {
  if (installed) return *installed;
  const char* setting = std::getenv("PAPERGEN_HOST");
  const std::string name = setting && *setting ? setting : "embedded";
  if (name == "embedded") return embedded::processApplication();
  throw Error("PAPERGEN_HOST=" + name + " names no host this program knows (known: embedded)");
}

void installHost(Application* app) { installed = app; }

}  // namespace host
