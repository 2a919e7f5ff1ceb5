#include "desktop/prompter/qt_prompter.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The button's answer travels with it, so the box can be answered however it was closed.
constexpr const char* kAnswerProperty = "papergenAnswer";

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon iconOf(ui::Icon icon) {
  switch (icon) {
    case ui::Icon::Stop:
      return QMessageBox::Critical;
    case ui::Icon::Question:
      return QMessageBox::Question;
    case ui::Icon::Exclamation:
      return QMessageBox::Warning;
    case ui::Icon::Information:
      return QMessageBox::Information;
    case ui::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The button Esc and the close box press: Cancel where the box has one, No on a Yes/No box.
// Boxes with neither (Abort/Retry/Ignore) can only be answered with a button, as on the host.
std::optional<ui::Answer> escapeAnswer(const ui::BoxStyle& style) {
  if (style.offers(ui::Answer::Cancel)) return ui::Answer::Cancel;
  if (style.buttons == ui::Buttons::YesNo) return ui::Answer::No;
  if (style.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
  return std::nullopt;
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const ui::MessageBox& box, QWidget* owner) {
  const auto style = ui::BoxStyle::decode(box.style);
  auto dialog = std::make_unique<QMessageBox>(owner);
  dialog->setWindowTitle(qt(box.title));
  // Messages are plain text joined with line feeds; their spaces are part of the text.
  dialog->setTextFormat(Qt::PlainText);
  dialog->setText(qt(box.text));
  dialog->setIcon(iconOf(style.icon));
  const auto escape = escapeAnswer(style);
  for (ui::Answer a : style.answers()) {
    // One role for all keeps the host's order of buttons whatever the desktop's layout rules.
    QPushButton* b = dialog->addButton(qt(ui::answerCaption(a)), QMessageBox::ActionRole);
    b->setProperty(kAnswerProperty, static_cast<int>(a));
    if (a == style.defaultAnswer()) dialog->setDefaultButton(b);
    if (escape && a == *escape) dialog->setEscapeButton(b);
  }
  return dialog;
}

ui::Answer answerOf(const QMessageBox& box) {
  const QAbstractButton* pressed = box.clickedButton();
  if (!pressed) pressed = box.escapeButton();
  if (!pressed) pressed = box.defaultButton();
  bool ok = false;
  const int code = pressed ? pressed->property(kAnswerProperty).toInt(&ok) : 0;
  return ok ? static_cast<ui::Answer>(code) : ui::Answer::Cancel;
}

std::unique_ptr<QInputDialog> makeInputBox(const ui::InputBox& box, QWidget* owner) {
  auto dialog = std::make_unique<QInputDialog>(owner);
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setWindowTitle(qt(box.title));
  dialog->setLabelText(qt(box.prompt));
  dialog->setTextValue(qt(box.defaultText));
  dialog->setOkButtonText(qt(ui::answerCaption(ui::Answer::Ok)));
  dialog->setCancelButtonText(qt(ui::answerCaption(ui::Answer::Cancel)));
  return dialog;
}

QtPrompter::QtPrompter(QWidget* owner) : owner_(owner) {}

ui::Answer QtPrompter::messageBox(const ui::MessageBox& box) {
  auto dialog = makeMessageBox(box, owner_);
  dialog->exec();
  return answerOf(*dialog);
}

std::string QtPrompter::inputBox(const ui::InputBox& box) {
  auto dialog = makeInputBox(box, owner_);
  if (dialog->exec() != QDialog::Accepted) return {};
  return dialog->textValue().toStdString();
}

}  // namespace ui
