#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/dialogs/dialog_views.h"
#include "library/navigation/column_width_dialog.h"

namespace ui::dialogs {

namespace {

using navigation::ColumnWidthDialog;

class ColumnWidthView final : public FormView {
public:
  ColumnWidthView(ColumnWidthDialog& presenter, QWidget* owner, AfterWork afterWork)
      : FormView(owner, "Form3", ColumnWidthDialog::kCaption, QSize(pixels(4095), pixels(1815)),
                 std::move(afterWork)),
        presenter_(presenter) {
    auto* prompt = new QLabel(qtText(ColumnWidthDialog::kPrompt), &form());
    prompt->setObjectName("Label1");
    prompt->setGeometry(pixels(240, 240, 1695, 255));
    text_ = new QLineEdit(&form());
    text_->setObjectName("Text1");
    text_->setGeometry(pixels(240, 1080, 1935, 375));
    auto* ok = button("Command1", ColumnWidthDialog::kOkButton, pixels(3000, 240, 855, 375));
    auto* fit = button("Command2", ColumnWidthDialog::kFitButton, pixels(3000, 720, 855, 375));
    auto* cancel = button("Command3", ColumnWidthDialog::kCancelButton, pixels(3000, 1200, 855, 375));
    QWidget::setTabOrder(text_, ok);
    QWidget::setTabOrder(ok, fit);
    QWidget::setTabOrder(fit, cancel);
    // Enter in the text is OK, as a person expects of a one-field dialog.
    ok->setDefault(true);

    QObject::connect(text_, &QLineEdit::textEdited,
                     [this](const QString& t) { presenter_.setText(t.toStdString()); });
    QObject::connect(ok, &QPushButton::clicked, [this] { press([this] { return presenter_.pressOk(); }); });
    QObject::connect(fit, &QPushButton::clicked, [this] { press([this] { return presenter_.pressFit(); }); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { presenter_.pressCancel(); });
    form().onCloseBox = [this] { presenter_.close(); };
    refresh();
    text_->selectAll();
    text_->setFocus();
  }

  void refresh() override {
    const QString text = qtText(presenter_.text());
    if (text_->text() != text) text_->setText(text);
  }

private:
  ColumnWidthDialog& presenter_;
  QLineEdit* text_;
};

}  // namespace

std::unique_ptr<navigation::DialogView> QtDialogViews::columnWidth(ColumnWidthDialog& presenter) {
  return std::make_unique<ColumnWidthView>(presenter, owner_, afterWork_);
}

}  // namespace ui::dialogs
