#include "desktop/dialogs/form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <exception>

#include "platform/ui/prompter.h"

namespace ui::dialogs {

QFont songTi(double points, bool bold) {
  QFont f;
  f.setFamilies({"宋体", "SimSun", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei"});
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QString qtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Form::Form(QWidget* owner, const char* name, std::string_view caption, QSize client)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(name);
  setWindowTitle(qtText(caption));
  setModal(false);
  setFont(songTi(9));
  setFixedSize(client);
}

void Form::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onCloseBox) onCloseBox();
}

void Form::reject() { close(); }

FormView::FormView(QWidget* owner, const char* name, std::string_view caption, QSize client,
                   AfterWork afterWork)
    : form_(new Form(owner, name, caption, client)), afterWork_(std::move(afterWork)) {}

FormView::~FormView() {
  // Without an application left, the windows are gone with it and nothing may be deleted.
  if (form_ && QCoreApplication::instance()) delete form_.data();
}

void FormView::show() {
  if (!form_) return;
  if (!centred_) {
    centred_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = form_->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      form_->move(frame.topLeft());
    }
  }
  form_->show();
  form_->raise();
  form_->activateWindow();
}

void FormView::hide() {
  if (form_) form_->hide();
}

void FormView::unload() {
  if (!form_) return;
  form_->hide();
}

QPushButton* FormView::button(const char* name, std::string_view caption, const QRect& where) {
  auto* b = new QPushButton(qtText(caption), form_.data());
  b->setObjectName(name);
  b->setGeometry(where);
  return b;
}

void FormView::press(const std::function<core::Outcome()>& work) {
  core::Outcome outcome = core::Outcome::done();
  try {
    outcome = work();
  } catch (const std::exception& e) {
    ui::messageBox(e.what(), ui::style::kExclamation, "提示");
    outcome = core::Outcome::unfinished(e.what());
  }
  if (afterWork_) afterWork_(outcome);
}

}  // namespace ui::dialogs
