/*
 * Shows the paper chooser presenter's items as a list of tickable rows and passes each tick back
 * to it by row index. The OK button runs its work through press, so a failure is shown in a box
 * and the front end hears the outcome; All and Cancel call the presenter directly. The close box
 * reports to the presenter's close, and refresh copies the presenter's ticks onto the rows.
 */
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "desktop/dialogs/dialog_views.h"
#include "library/navigation/paper_chooser.h"

namespace ui::dialogs {

namespace {

using navigation::PaperChooser;

class PaperChooserView final : public FormView {
public:
  PaperChooserView(PaperChooser& presenter, QWidget* owner, AfterWork afterWork)
      : FormView(owner, "Form1", PaperChooser::kCaption, QSize(pixels(5145), pixels(4200)),
                 std::move(afterWork)),
        presenter_(presenter) {
    list_ = new QListWidget(&form());
    list_->setObjectName("List1");
    list_->setGeometry(pixels(240, 240, 3135, 3630));
    // Rows are made once, here, in the presenter's order; refresh later changes only their check
    // marks, never their names or count.
    for (const auto& item : presenter_.items()) {
      auto* row = new QListWidgetItem(qtText(item.name), list_);
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    auto* ok = button("Command1", PaperChooser::kOkButton, pixels(3720, 360, 1095, 495));
    auto* all = button("Command2", PaperChooser::kAllButton, pixels(3720, 1080, 1095, 495));
    auto* cancel = button("Command3", PaperChooser::kCancelButton, pixels(3720, 1800, 1095, 495));
    QWidget::setTabOrder(list_, ok);
    QWidget::setTabOrder(ok, all);
    QWidget::setTabOrder(all, cancel);

    QObject::connect(list_, &QListWidget::itemChanged, [this](QListWidgetItem* row) {
      // A row's index is its item's index, because the rows were added in the order of items().
      presenter_.setTicked(static_cast<std::size_t>(list_->row(row)), row->checkState() == Qt::Checked);
    });
    QObject::connect(ok, &QPushButton::clicked, [this] { press([this] { return presenter_.pressOk(); }); });
    QObject::connect(all, &QPushButton::clicked, [this] { presenter_.pressAll(); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { presenter_.pressCancel(); });
    form().onCloseBox = [this] { presenter_.close(); };
    refresh();
    // The first row is made current after the ticks are set; an empty list gets no current row.
    if (list_->count() > 0) list_->setCurrentRow(0);
  }

  void refresh() override {
    // Without the blocker, each setCheckState would fire itemChanged and send the tick straight
    // back into setTicked.
    const QSignalBlocker quiet(list_);
    const auto& items = presenter_.items();
    // Bounded by both counts, so a presenter with fewer items than rows leaves the extra rows as
    // they are.
    for (int i = 0; i < list_->count() && static_cast<std::size_t>(i) < items.size(); ++i)
      list_->item(i)->setCheckState(items[static_cast<std::size_t>(i)].ticked ? Qt::Checked : Qt::Unchecked);
  }

private:
  PaperChooser& presenter_;
  QListWidget* list_;
};

}  // namespace

std::unique_ptr<navigation::DialogView> QtDialogViews::paperChooser(PaperChooser& presenter) {
  return std::make_unique<PaperChooserView>(presenter, owner_, afterWork_);
}

}  // namespace ui::dialogs
