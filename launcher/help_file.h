#pragma once
// The help: its pages shown in a window of the launcher's own, so that nothing depends on the
// desktop having a viewer for the compiled help file. The pages are beside the program in a
// build (help/), in the launcher's data folder when installed; "help.chm" sits beside them for
// those who keep a viewer for it.

#include <QString>

class QWidget;

namespace launcher {

// The help file that exists, beside the program first; the one beside it when neither does.
QString helpFilePath();
// The first page of the help that exists, beside the program first; empty when there is none.
QString helpIndexPath();
// Shows the help window over `owner` at the first page (brought forward when it is open); when
// the pages are missing, a box says where they were looked for.
void openHelp(QWidget* owner = nullptr);
// The help window when it is open, for tests; nullptr otherwise.
QWidget* helpWindow();

}  // namespace launcher
