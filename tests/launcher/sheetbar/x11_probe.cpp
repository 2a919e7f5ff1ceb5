/*
 * Looks at the Ctrl+D hot key from a second X connection. ctrlDIsFree opens its own display, tries
 * a passive grab on the root window and releases it again, then reports whether the server refused
 * the grab. OtherClientHoldingCtrlD keeps such a grab on its own connection until it is destroyed.
 */
#include "tests/launcher/sheetbar/x11_probe.h"

#include <X11/Xlib.h>

namespace launcher_test {

namespace {
// This is the only channel from the error handler back to ctrlDIsFree, so it is reset before each
// probe and read after the second XSync.
bool refused = false;
int noteRefusal(Display*, XErrorEvent* e) {
  // A key already grabbed by another client comes back asynchronously as BadAccess. Returning 0
  // lets the probe carry on instead of Xlib's default handling.
  if (e->error_code == BadAccess) refused = true;
  return 0;
}
}  // namespace

bool ctrlDIsFree() {
  Display* other = XOpenDisplay(nullptr);
  if (!other) return false;
  refused = false;
  auto* previous = XSetErrorHandler(&noteRefusal);
  const int code = XKeysymToKeycode(other, 'd');
  XGrabKey(other, code, ControlMask, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
  // XSync waits for the server's replies, so a BadAccess reaches the handler before the flag is
  // read. The ungrab then undoes a grab that did succeed.
  XSync(other, False);
  XUngrabKey(other, code, ControlMask, DefaultRootWindow(other));
  XSync(other, False);
  XSetErrorHandler(previous);
  XCloseDisplay(other);
  return !refused;
}

OtherClientHoldingCtrlD::OtherClientHoldingCtrlD() : display_(XOpenDisplay(nullptr)) {
  auto* d = static_cast<Display*>(display_);
  if (!d) return;
  XGrabKey(d, XKeysymToKeycode(d, 'd'), ControlMask, DefaultRootWindow(d), True, GrabModeAsync,
           GrabModeAsync);
  XSync(d, False);
}

OtherClientHoldingCtrlD::~OtherClientHoldingCtrlD() {
  if (auto* d = static_cast<Display*>(display_)) XCloseDisplay(d);  // which gives the grab back
}

}  // namespace launcher_test
