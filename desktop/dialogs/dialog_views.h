#pragma once
// The desktop's dialogs: the paper chooser, the print dialog and the column width dialog as Qt
// windows over their presenters, with the forms' captions, controls (named as the forms name
// them: "Form1", "List1", "Command1", ...), accelerators, tab order and measures.
// Only front ends that already use Qt link this; the commands never see it.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "desktop/dialogs/form.h"
#include "library/navigation/dialog.h"

namespace ui::dialogs {

class QtDialogViews final : public navigation::DialogViews {
public:
  // The forms belong to `owner` (may be null) and stay above it. `afterWork` is called after a
  // button that may have changed the workbook did its work, with how that work ended, so a
  // front end that keeps a file can write it back or read it again.
  explicit QtDialogViews(QWidget* owner = nullptr, AfterWork afterWork = {})
      : owner_(owner), afterWork_(std::move(afterWork)) {}

  std::unique_ptr<navigation::DialogView> paperChooser(navigation::PaperChooser& presenter) override;
  std::unique_ptr<navigation::DialogView> printDialog(navigation::PrintDialog& presenter) override;
  std::unique_ptr<navigation::DialogView> columnWidth(navigation::ColumnWidthDialog& presenter) override;

private:
  QPointer<QWidget> owner_;
  AfterWork afterWork_;
};

}  // namespace ui::dialogs
