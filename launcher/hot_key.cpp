#include "launcher/hot_key.h"

#include <QCoreApplication>
#include <QGuiApplication>

// After every Qt header: Xlib defines macros (None, Bool, Status) that Qt's headers refuse.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace launcher {

namespace {

Display* x11Display() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

// Caps Lock and Num Lock (Mod2 on every common keyboard map) must not stop the key.
constexpr unsigned kLockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned x11Modifiers(int modifiers) {
  unsigned m = 0;
  if (modifiers & 1) m |= Mod1Mask;
  if (modifiers & 2) m |= ControlMask;
  if (modifiers & 4) m |= ShiftMask;
  if (modifiers & 8) m |= Mod4Mask;
  return m;
}

// A grab another client holds fails asynchronously with BadAccess; the handler notes it.
bool grabRefused = false;
int noteRefusal(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) grabRefused = true;
  return 0;
}

}  // namespace

int modifiersOfX11State(unsigned state) {
  int m = 0;
  if (state & Mod1Mask) m |= 1;
  if (state & ControlMask) m |= 2;
  if (state & ShiftMask) m |= 4;
  if (state & Mod4Mask) m |= 8;
  return m;
}

GlobalHotKey::GlobalHotKey(std::function<void(const HotKeyChord&)> pressed) : pressed_(std::move(pressed)) {}

GlobalHotKey::~GlobalHotKey() { release(); }

GlobalHotKey::State GlobalHotKey::grab(const HotKeyChord& chord) {
  release();
  Display* display = x11Display();
  if (!display) return state_ = State::NoX11;
  chord_ = chord;
  // Key codes of the chord are letters and digits, whose key symbols are their lower-case text.
  const KeySym sym = chord.key >= 'A' && chord.key <= 'Z' ? static_cast<KeySym>(chord.key - 'A' + XK_a)
                                                          : static_cast<KeySym>(chord.key);
  keycode_ = XKeysymToKeycode(display, sym);
  if (keycode_ == 0) return state_ = State::Taken;
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  grabRefused = false;
  auto* previous = XSetErrorHandler(&noteRefusal);
  for (unsigned lock : kLockStates)
    XGrabKey(display, static_cast<int>(keycode_), x11Modifiers(chord.modifiers) | lock, root, True,
             GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  XSetErrorHandler(previous);
  state_ = State::Grabbed;
  if (grabRefused) {
    release();
    return state_ = State::Taken;
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
  return state_;
}

void GlobalHotKey::release() {
  if (state_ != State::Grabbed) return;
  state_ = State::Released;
  if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  Display* display = x11Display();
  if (!display) return;
  const Window root = DefaultRootWindow(display);
  for (unsigned lock : kLockStates)
    XUngrabKey(display, static_cast<int>(keycode_), x11Modifiers(chord_.modifiers) | lock, root);
  XSync(display, False);
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (state_ != State::Grabbed || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
  const auto* key = static_cast<const xcb_key_press_event_t*>(message);
  // The same key with other modifiers (a plain "d" typed into one of our own boxes) is not the
  // grab's and goes on to Qt unchanged.
  if (key->detail != keycode_ || modifiersOfX11State(key->state) != chord_.modifiers) return false;
  pressed_(chord_);
  return true;
}

}  // namespace launcher
