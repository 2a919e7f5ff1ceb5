#pragma once
// The host a front end runs on: the embedded host over the engine, or the office host where the
// office's SDK was there at build time, as PAPERGEN_HOST names it ("embedded" unless set).
// Front ends link this and nothing else does: the commands reach the chosen host through
// attach() (library/host/attach.h) alone, and never link a host of their own.

#include <functional>
#include <optional>
#include <string>

namespace host {

// From now on attach() answers the host PAPERGEN_HOST names, made when a command first needs
// it; a name no host of this program bears is refused there with host::Error.
void selectHost();

// Every change of the status bar of the host of this process.
void onStatusBar(std::function<void(const std::optional<std::string>&)> listener);

// When the front end is done: whatever the host still holds back is handed over, and a host
// reached over a pipe is let go (an office this process started is stopped).
void detach();

}  // namespace host
