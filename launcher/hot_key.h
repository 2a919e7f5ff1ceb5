#pragma once
// The system-wide hot key Ctrl+D on X11: a passive key grab on the root window (XGrabKey), with
// the key presses read from Qt's native event filter. The grab is made for every state of the
// Caps Lock and Num Lock modifiers, so the key works whatever the lock lights show, and it is
// given back when the launcher closes. Without an X11 connection (a Wayland session) there is no
// global hot key.

#include <QAbstractNativeEventFilter>
#include <functional>

namespace launcher {

// The hot key as the launcher registers it: identifier 1, the control modifier (2) and the key
// code of the letter D (68). Modifier values: 1 Alt, 2 Ctrl, 4 Shift, 8 the logo key.
struct HotKeyChord {
  int id = 1;
  int modifiers = 2;
  int key = 68;
  friend bool operator==(const HotKeyChord&, const HotKeyChord&) = default;
};
inline constexpr HotKeyChord kCtrlD{};

class GlobalHotKey final : public QAbstractNativeEventFilter {
public:
  enum class State { Released, Grabbed, NoX11, Taken };

  // `pressed` receives the chord each time it is pressed anywhere on the X server.
  explicit GlobalHotKey(std::function<void(const HotKeyChord&)> pressed);
  ~GlobalHotKey() override;

  // Grabs the chord on the X server: Taken when another program holds it, NoX11 without X11.
  State grab(const HotKeyChord& chord = kCtrlD);
  void release();
  State state() const { return state_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  std::function<void(const HotKeyChord&)> pressed_;
  HotKeyChord chord_;
  unsigned keycode_ = 0;
  State state_ = State::Released;
};

// The modifier value (1 Alt, 2 Ctrl, 4 Shift, 8 logo) of an X11 key event's state mask; the lock
// modifiers are not part of it.
int modifiersOfX11State(unsigned state);

}  // namespace launcher
