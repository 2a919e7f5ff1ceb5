#pragma once
// Attach: the running host of this process. Every command attaches at its start.
// Which host stands behind it is the front end's choice, made once at its start (the selection
// in library/host/selection, by PAPERGEN_HOST); commands never know. No engine and no Qt header
// may be included here.

#include "library/host/application.h"

namespace host {

// The host of this process: the one installed, else the one the installed finder gives. Throws
// host::Error when neither is, or when the finder knows no such host.
Application& attach();

// For front ends and tests that bring their own host: attach() answers `app` until it is
// uninstalled with nullptr. The caller keeps `app` alive meanwhile.
void installHost(Application* app);

// For the host selection: where attach() finds the host when none is installed, asked at each
// attach(), so that a host is made (or an office reached) only when a command needs it.
void installHostFinder(Application& (*find)());

}  // namespace host
