#pragma once
// What the three dialog views share: the form's measures in twips (15 to a pixel on a 96 dpi
// screen), the form font with the CJK fonts a Linux desktop has standing in for "宋体", and a
// form window that tells its presenter when the person closes it with its close box or Esc.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <functional>

#include "library/core/outcome.h"
#include "library/navigation/dialog.h"

class QFont;
class QPushButton;

namespace ui::dialogs {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr QRect pixels(int left, int top, int width, int height) {
  return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

QFont songTi(double points, bool bold = false);
QString qtText(std::string_view text);

// The window of one dialog: fixed client size, centred on the screen, never modal.
class Form final : public QDialog {
public:
  Form(QWidget* owner, const char* name, std::string_view caption, QSize client);
  // Called when the person closes the form (close box, Esc); not when the presenter hides it.
  std::function<void()> onCloseBox;

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

// What a front end does after a button's work on the workbook, from how that work ended.
using AfterWork = std::function<void(const core::Outcome&)>;

// A dialog view over a Form. The form belongs to the view and goes with it; the owner window,
// when it goes first, takes the form along.
class FormView : public navigation::DialogView {
public:
  FormView(QWidget* owner, const char* name, std::string_view caption, QSize client, AfterWork afterWork);
  ~FormView() override;

  void show() override;
  void hide() override;
  void unload() override;

protected:
  Form& form() { return *form_; }
  // A button of the form, named as the form names it.
  QPushButton* button(const char* name, std::string_view caption, const QRect& where);
  // Runs a button's work: a failure the presenter lets through is told in a box rather than
  // lost in the event loop, and the front end hears how the work on the workbook ended.
  void press(const std::function<core::Outcome()>& work);

private:
  QPointer<Form> form_;
  AfterWork afterWork_;
  bool centred_ = false;
};

}  // namespace ui::dialogs
