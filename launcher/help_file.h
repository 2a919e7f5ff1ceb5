#pragma once
// The help file "help.chm" beside the launcher (in a build), or in the launcher's data folder
// (installed), opened with the desktop's handler for it.

#include <QString>

namespace launcher {

// The help file that exists, beside the program first; the one beside it when neither does.
QString helpFilePath();
// Opens the help file; a missing file, or a desktop without a handler, gives no message.
void openHelp();

}  // namespace launcher
