#pragma once
// The host a front end runs on: the embedded host over the engine, or the office host where the
// office's SDK was there at build time, as PAPERGEN_HOST names it, else as the front end chose.
// Front ends link this and nothing else does: the commands reach the chosen host through
// attach() (library/host/attach.h) alone, and never link a host of their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

// From now on attach() answers the host PAPERGEN_HOST names, else `fallback` ("embedded",
// "office"), made when a command first needs it; a name no host of this program bears is
// refused there with host::Error.
void selectHost(std::string fallback = "embedded");
// The name of the host attach() answers.
std::string hostName();
// Whether a host of that name is built into this program.
bool hostBuilt(const std::string& name);

// Every change of the status bar of the host of this process.
void onStatusBar(std::function<void(const std::optional<std::string>&)> listener);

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
// Watches the host of this process, when it is one that others can change (the office); nullptr
// for a host only this process changes. `notify` may be called on another thread. Throws
// host::Error when the host cannot be reached now.
std::unique_ptr<HostWatch> watchHost(std::function<void(const HostEvent&)> notify);

// For a front end that opened a person's workbook in an office it had to start: that office
// holds the person's work, so letting go of the host leaves it running.
void keepStartedOfficeRunning();

// When the front end is done: whatever the host still holds back is handed over, and a host
// reached over a pipe is let go (an office this process started is stopped, unless it was kept
// running).
void detach();

}  // namespace host
