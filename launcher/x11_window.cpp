#include "launcher/x11_window.h"

#include <QGuiApplication>
#include <QWidget>

// After every Qt header: Xlib defines macros (None, Bool, Status) that Qt's headers refuse.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace launcher {

void keepOutOfTaskBar(QWidget& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  const auto id = static_cast<::Window>(window.winId());
  // Qt merges its own states into whatever the property holds when it maps the window.
  Atom states[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                   XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
  XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<unsigned char*>(states), 2);
  XFlush(display);
}

}  // namespace launcher
