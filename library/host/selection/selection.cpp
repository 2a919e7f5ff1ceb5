#include "library/host/selection/selection.h"

#include <cstdlib>
#include <string>

#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"
#ifdef PAPERGEN_OFFICE_HOST
#include "library/host/office/office_host.h"
#endif

namespace host {

namespace {

Application& named() {
  const char* setting = std::getenv("PAPERGEN_HOST");
  const std::string name = setting && *setting ? setting : "embedded";
  if (name == "embedded") return embedded::processApplication();
#ifdef PAPERGEN_OFFICE_HOST
  if (name == "office") return office::processApplication();
  throw Error("PAPERGEN_HOST=" + name + " names no host this program knows (known: embedded, office)");
#else
  throw Error("PAPERGEN_HOST=" + name + " names no host this program knows (known: embedded)");
#endif
}

}  // namespace

void selectHost() { installHostFinder(&named); }

void onStatusBar(std::function<void(const std::optional<std::string>&)> listener) {
  Application& app = attach();
  if (&app == &embedded::processApplication())
    embedded::processApplication().onStatusBar(std::move(listener));
#ifdef PAPERGEN_OFFICE_HOST
  else if (auto* office = dynamic_cast<office::OfficeApplication*>(&app))
    office->onStatusBar(std::move(listener));
#endif
}

void detach() {
#ifdef PAPERGEN_OFFICE_HOST
  if (!office::processApplicationExists()) return;
  auto& office = office::processApplication();
  try {
    office.flush();
  } catch (...) {
    office.disconnect();
    throw;
  }
  office.disconnect();
#endif
}

}  // namespace host
