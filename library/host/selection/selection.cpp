/*
 * Chooses which spreadsheet host the process drives and reaches host-specific extras through
 * host-neutral calls. selectHost stores a fallback name and installs named as the host finder,
 * which resolves hostName to the embedded application or, in a PAPERGEN_OFFICE_HOST build, the
 * office one. Watching documents, status bars, keeping the office running and detaching reach the
 * office host only in that build.
 */
#include "library/host/selection/selection.h"

#include <cstdlib>
#include <string>

#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"
#ifdef PAPERGEN_OFFICE_HOST
#include "library/host/office/document_events.h"
#include "library/host/office/office_host.h"
#endif

namespace host {

namespace {

// Fallback host name until selectHost replaces it.
std::string chosen = "embedded";

// Rereads hostName on each call, so the environment setting always wins over the fallback.
Application& named() {
  const std::string name = hostName();
  if (name == "embedded") return embedded::processApplication();
#ifdef PAPERGEN_OFFICE_HOST
  if (name == "office") return office::processApplication();
  throw Error("PAPERGEN_HOST=" + name + " names no host this program knows (known: embedded, office)");
#else
  throw Error("PAPERGEN_HOST=" + name + " names no host this program knows (known: embedded)");
#endif
}

#ifdef PAPERGEN_OFFICE_HOST
class OfficeWatch final : public HostWatch {
public:
  explicit OfficeWatch(std::function<void(const HostEvent&)> notify)
      : watch_(office::OfficeSettings::fromEnvironment(), [notify = std::move(notify)](
                                                              const office::OfficeEvent& e) {
          // Every office event other than a document opening is reported as a sheet activation.
          notify({e.kind == office::OfficeEvent::Kind::DocumentOpened ? HostEvent::Kind::WorkbookOpened
                                                                      : HostEvent::Kind::SheetActivated,
                  e.document, e.sheet});
        }) {}
  bool alive() const override { return watch_.alive(); }

private:
  office::DocumentWatch watch_;
};
#endif

}  // namespace

// The finder is installed every time, even when only the fallback changes.
void selectHost(std::string fallback) {
  chosen = std::move(fallback);
  installHostFinder(&named);
}

std::string hostName() {
  const char* setting = std::getenv("PAPERGEN_HOST");
  // An empty PAPERGEN_HOST counts as unset, so the fallback is used.
  return setting && *setting ? setting : chosen;
}

bool hostBuilt(const std::string& name) {
#ifdef PAPERGEN_OFFICE_HOST
  if (name == "office") return true;
#endif
  return name == "embedded";
}

void onStatusBar(std::function<void(const std::optional<std::string>&)> listener) {
  Application& app = attach();
  // Compares the attached application's address with the embedded one; any other application
  // reaches the office branch only as an OfficeApplication.
  if (&app == &embedded::processApplication())
    embedded::processApplication().onStatusBar(std::move(listener));
#ifdef PAPERGEN_OFFICE_HOST
  else if (auto* office = dynamic_cast<office::OfficeApplication*>(&app))
    office->onStatusBar(std::move(listener));
#endif
}

std::unique_ptr<HostWatch> watchHost(std::function<void(const HostEvent&)> notify) {
#ifdef PAPERGEN_OFFICE_HOST
  if (hostName() == "office") return std::make_unique<OfficeWatch>(std::move(notify));
#endif
  // Marks notify as used in builds without the office host, where no watch exists.
  static_cast<void>(notify);
  return nullptr;
}

void keepStartedOfficeRunning() {
#ifdef PAPERGEN_OFFICE_HOST
  // Skips creating an office application when none was started.
  if (office::processApplicationExists()) office::processApplication().keepOfficeRunning();
#endif
}

void detach() {
#ifdef PAPERGEN_OFFICE_HOST
  if (!office::processApplicationExists()) return;
  auto& office = office::processApplication();
  // If flushing throws, the office is still disconnected before the exception goes on; otherwise
  // it disconnects after a successful flush.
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
