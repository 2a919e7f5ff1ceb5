#pragma once
// What a tool window needs on X11 that Qt's flags do not say: staying out of the task bar and
// the pager. A no-op without an X11 connection.

class QWidget;

namespace launcher {

// Call before the window is first shown: the state is read by the window manager at mapping.
void keepOutOfTaskBar(QWidget& window);

}  // namespace launcher
