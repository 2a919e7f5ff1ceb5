#pragma once
// Attach: the running host of this process. Every command attaches at its start.
// Which host stands behind it is a setting (PAPERGEN_HOST, default "embedded"); commands never
// know. No engine and no Qt header may be included here.

#include "library/host/application.h"

namespace host {

// The host of this process. Throws host::Error when PAPERGEN_HOST names no known host.
Application& attach();

// For front ends and tests that bring their own host: attach() answers `app` until it is
// uninstalled with nullptr. The caller keeps `app` alive meanwhile.
void installHost(Application* app);

}  // namespace host
