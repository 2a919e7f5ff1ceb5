#pragma once
// The prompter of the desktop: every message box and input box as a Qt dialog, modal to the
// front end's window. The style value decides the icon, the buttons (in the host's order, with
// the host's Chinese captions) and the default button; Esc answers Cancel, or No on a Yes/No
// box, and is refused where the host's box has neither. A style whose button code the host does
// not define (43) shows its icon with a plain OK button, as the console shows it.
// Only front ends that already use Qt link this; the commands never see it.

#include <QPointer>
#include <memory>

#include "platform/ui/prompter.h"

class QMessageBox;
class QInputDialog;
class QWidget;

namespace ui {

class QtPrompter final : public Prompter {
public:
  // `owner` is the window the boxes are modal to and centred on; without one (or once it is
  // gone) they are centred on the screen.
  explicit QtPrompter(QWidget* owner = nullptr);
  void setOwner(QWidget* owner) { owner_ = owner; }

  ui::Answer messageBox(const ui::MessageBox& box) override;
  std::string inputBox(const ui::InputBox& box) override;

private:
  QPointer<QWidget> owner_;
};

// The boxes as the prompter builds them, not yet shown: tests and pictures use these.
std::unique_ptr<QMessageBox> makeMessageBox(const ui::MessageBox& box, QWidget* owner);
std::unique_ptr<QInputDialog> makeInputBox(const ui::InputBox& box, QWidget* owner);
// The answer of the button that closed `box`; the escape answer when none did.
ui::Answer answerOf(const QMessageBox& box);

}  // namespace ui
