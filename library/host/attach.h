#pragma once
// Attach: the running host of this process. Every command attaches at its start.
// Which host stands behind it is a setting (PAPERGEN_HOST, default "embedded"); commands never
// know. No engine and no Qt header may be included here.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "library/host/application.h"

namespace host {

// The host of this process. Throws host::Error when PAPERGEN_HOST names no known host.
Application& attach();

// For front ends, once as they start: the host attach() gives when PAPERGEN_HOST is not set
// ("embedded", "office"). The setting, when set, still decides.
void chooseHost(std::string name);
// The name of the host attach() gives.
std::string hostName();
// Whether a host of that name is built into this program.
bool hostBuilt(const std::string& name);

// What a host tells a front end that watches it, where the workbook's own code would answer: a
// workbook was opened, or a sheet became the active one.
struct HostEvent {
  enum class Kind { WorkbookOpened, SheetActivated };
  Kind kind;
  std::string workbook;
  std::string sheet;
};
class HostWatch {
public:
  virtual ~HostWatch() = default;
  // False once the host went away: a new watch is needed when it is back.
  virtual bool alive() const = 0;
};
// For front ends: watches the host of this process, when it is one that others can change (the
// office); nullptr for a host only this process changes. `notify` may be called on another
// thread. Throws host::Error when the host cannot be reached now.
std::unique_ptr<HostWatch> watchHost(std::function<void(const HostEvent&)> notify);

// For a front end that opened a person's workbook in an office it had to start: that office
// holds the person's work, so letting go of the host leaves it running.
void keepStartedOfficeRunning();

// For front ends and tests that bring their own host: attach() answers `app` until it is
// uninstalled with nullptr. The caller keeps `app` alive meanwhile.
void installHost(Application* app);

// For front ends: every change of the status bar of the host of this process.
void onStatusBar(std::function<void(const std::optional<std::string>&)> listener);

// For front ends, when they are done: whatever the host still holds back is handed over, and a
// host reached over a pipe is let go (an office this process started is stopped, unless it was
// kept running).
void detach();

}  // namespace host
