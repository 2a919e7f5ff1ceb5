/*
 * Shows the print dialog presenter's two lists, the sheets offered and the sheets to print, with
 * four arrow buttons that ask the presenter to move items between them. Preview and Print run
 * through press, so their failures reach a box and their outcomes reach the front end. Every other
 * button, and the close box, calls the presenter directly. A selection made in either list goes
 * back to the presenter. refresh then redraws both lists from the presenter and enables the arrows
 * and Print by what it allows.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "desktop/dialogs/dialog_views.h"
#include "library/navigation/print_dialog.h"

namespace ui::dialogs {

namespace {

using navigation::PrintDialog;
using List = PrintDialog::List;

class PrintDialogView final : public FormView {
public:
  PrintDialogView(PrintDialog& presenter, QWidget* owner, AfterWork afterWork)
      : FormView(owner, "Form16", PrintDialog::kCaption, QSize(pixels(6630), pixels(3420)),
                 std::move(afterWork)),
        presenter_(presenter) {
    // Each list reports its current row to the presenter's select for that list, through the
    // handler that list() connects.
    offered_ = list("List1", pixels(240, 360, 2775, 2400), List::Offered);
    toPrint_ = list("List2", pixels(3720, 360, 2655, 2400), List::ToPrint);
    preview_ = button("Command2", PrintDialog::kPreviewButton, pixels(960, 2880, 1095, 375));
    print_ = button("Command3", PrintDialog::kPrintButton, pixels(2880, 2880, 1095, 375));
    auto* cancel = button("Command4", PrintDialog::kCancelButton, pixels(4440, 2880, 975, 375));
    label(PrintDialog::kOfferedLabel, pixels(240, 120, 1815, 255));
    label(PrintDialog::kToPrintLabel, pixels(3720, 120, 1335, 255));
    right_ = arrow("Command1", PrintDialog::kMoveRightButton, pixels(3120, 480, 495, 375));
    allRight_ = arrow("Command5", PrintDialog::kMoveAllRightButton, pixels(3120, 960, 495, 375));
    left_ = arrow("Command6", PrintDialog::kMoveLeftButton, pixels(3120, 1440, 495, 375));
    allLeft_ = arrow("Command7", PrintDialog::kMoveAllLeftButton, pixels(3120, 1920, 495, 375));
    QWidget* order[] = {offered_, toPrint_, preview_, print_, cancel, right_, allRight_, left_, allLeft_};
    // Tab moves through the array in order: both lists, then Preview, Print and Cancel, then the
    // four arrows.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    QObject::connect(preview_, &QPushButton::clicked,
                     [this] { press([this] { return presenter_.pressPreview(); }); });
    QObject::connect(print_, &QPushButton::clicked,
                     [this] { press([this] { return presenter_.pressPrint(); }); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { presenter_.pressCancel(); });
    QObject::connect(right_, &QPushButton::clicked, [this] { presenter_.pressMoveRight(); });
    QObject::connect(allRight_, &QPushButton::clicked, [this] { presenter_.pressMoveAllRight(); });
    QObject::connect(left_, &QPushButton::clicked, [this] { presenter_.pressMoveLeft(); });
    QObject::connect(allLeft_, &QPushButton::clicked, [this] { presenter_.pressMoveAllLeft(); });
    form().onCloseBox = [this] { presenter_.close(); };
    refresh();
  }

  void refresh() override {
    fill(offered_, List::Offered);
    fill(toPrint_, List::ToPrint);
    right_->setEnabled(presenter_.canMoveRight());
    // Both right arrows follow canMoveRight and both left arrows follow canMoveLeft, so each pair
    // is always enabled together.
    allRight_->setEnabled(presenter_.canMoveRight());
    left_->setEnabled(presenter_.canMoveLeft());
    allLeft_->setEnabled(presenter_.canMoveLeft());
    print_->setEnabled(presenter_.canPrint());
  }

private:
  // The list shows the presenter's items and its selection; a click on an item is the only
  // change it passes back.
  void fill(QListWidget* widget, List which) {
    // Without the blocker, clear, addItem and setCurrentRow would fire currentRowChanged and call
    // select back into the presenter while it is being read.
    const QSignalBlocker quiet(widget);
    const auto& items = presenter_.items(which);
    // The list is rebuilt only when its count or any text differs. For example, with items
    // {"A","B"} and rows "A","B", same stays true and the rows are kept.
    bool same = widget->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < widget->count(); ++i)
      same = widget->item(i)->text() == qtText(items[static_cast<std::size_t>(i)]);
    if (!same) {
      widget->clear();
      for (const std::string& item : items) widget->addItem(qtText(item));
    }
    const auto selected = presenter_.selected(which);
    // When the presenter has no selection, row -1 leaves the list with no current row.
    widget->setCurrentRow(selected ? static_cast<int>(*selected) : -1);
  }

  QListWidget* list(const char* name, const QRect& where, List which) {
    auto* l = new QListWidget(&form());
    l->setObjectName(name);
    l->setGeometry(where);
    QObject::connect(l, &QListWidget::currentRowChanged, [this, which](int row) {
      // A row of -1, which comes when the list is cleared, is not passed on.
      if (row >= 0) presenter_.select(which, static_cast<std::size_t>(row));
    });
    return l;
  }
  QPushButton* arrow(const char* name, std::string_view caption, const QRect& where) {
    QPushButton* b = button(name, caption, where);
    // Arrow buttons alone get a bold 9-point font; the other buttons keep the one that button()
    // gives them.
    b->setFont(songTi(9, true));
    return b;
  }
  void label(std::string_view caption, const QRect& where) {
    auto* l = new QLabel(qtText(caption), &form());
    l->setObjectName("Label1");
    l->setGeometry(where);
  }

  PrintDialog& presenter_;
  QListWidget* offered_;
  QListWidget* toPrint_;
  QPushButton* preview_;
  QPushButton* print_;
  QPushButton* right_;
  QPushButton* allRight_;
  QPushButton* left_;
  QPushButton* allLeft_;
};

}  // namespace

std::unique_ptr<navigation::DialogView> QtDialogViews::printDialog(PrintDialog& presenter) {
  return std::make_unique<PrintDialogView>(presenter, owner_, afterWork_);
}

}  // namespace ui::dialogs
