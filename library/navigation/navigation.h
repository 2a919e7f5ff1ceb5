#pragma once
// The commands around the home directory: show or hide one paper, the quick jump between "首页"
// and the papers, unprotecting the active sheet or the workbook, protecting or unprotecting
// every paper at once, and the guard that keeps the settings sheet closed. Each attaches to the
// host itself and works on the active workbook.

#include "library/core/outcome.h"
// The three dialogs, each opened by its command: the paper chooser, the print dialog and the
// column width dialog.
#include "library/navigation/column_width_dialog.h"
#include "library/navigation/paper_chooser.h"
#include "library/navigation/print_dialog.h"

namespace navigation {

// Shows or hides the paper of the cursor's directory row on "首页" (the launcher's Ctrl+D).
// A failing read of cs B3 ends it and reaches the caller; every later failing step is skipped.
core::Outcome toggleDirectoryPaper();
// On "首页", goes to the shown paper of the cursor's directory row; elsewhere, back to "首页".
core::Outcome jumpBetweenHomeAndPaper();

core::Outcome unprotectActiveSheet();
core::Outcome unprotectWorkbook();
// One question, then every sheet the directory names is protected (OK) or unprotected (Cancel).
core::Outcome protectOrUnprotectAllPapers();

// While "cs" is active: headings off, columns A to U hidden again with a warning when they were
// shown, "cs" protected. It also answers the host's sheet activation, so it runs whenever "cs"
// becomes the active sheet.
core::Outcome guardSettingsSheet();

}  // namespace navigation
