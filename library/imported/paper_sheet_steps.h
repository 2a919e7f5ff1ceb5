#pragma once
// The steps the imported commands share around "进口设备底稿" and its page template "进口". Each
// has no trap of its own: the first failing call ends it (host::Error), and the command that
// called it goes on with its next step.

#include "library/host/host.h"

namespace imported {

// "进口设备底稿" shown and listed as shown in row 38 of the directory. Leaves the workbook
// structure unprotected.
void markImportedPapers(host::Application& app);

// "进口设备底稿" listed as cleared in the directory and hidden. Leaves the workbook structure
// unprotected.
void unmarkImportedPapers(host::Application& app);

// The page template "进口" shown, so that its blocks can be copied; the parameter sheet is
// unprotected on the way. Leaves the workbook structure unprotected.
void showImportedTemplate(host::Application& app);

// The page template hidden again, and the workbook structure protected.
void hideImportedTemplate(host::Application& app);

}  // namespace imported
