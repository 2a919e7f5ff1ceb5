#include "launcher/toolbar_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "launcher/about_box.h"
#include "launcher/command_runner.h"
#include "launcher/form_metrics.h"
#include "launcher/help_file.h"
#include "launcher/hot_key.h"
#include "launcher/tool_icons.h"
#include "launcher/x11_window.h"
#include "platform/ui/prompter.h"

namespace launcher {

namespace {

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The window's place and size: left 6390, top 1185, client area 2985 x 435; the toolbar 2985 x 360.
constexpr QPoint kPlace{pixels(6390), pixels(1185)};
constexpr QSize kClientSize{pixels(2985), pixels(435)};
constexpr int kToolBarHeight = pixels(360);

}  // namespace

ToolbarWindow::ToolbarWindow(CommandRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      runner_(runner),
      hotKey_(std::make_unique<GlobalHotKey>([this](const HotKeyChord& c) { onHotKey(c); })) {
  setObjectName("Form2");
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setWindowIcon(applicationIcon());
  // The window's own font; the menu and the boxes, being windows, keep the desktop's.
  setFont(songTi(7.5));
  move(kPlace);
  setFixedSize(kClientSize);
  buildToolBar();
  buildMenu();
  keepOutOfTaskBar(*this);
}

ToolbarWindow::~ToolbarWindow() = default;

AboutBox* ToolbarWindow::aboutBox() const { return about_; }

void ToolbarWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("tbToolBar");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize({16, 16});
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setFixedSize(kClientSize.width(), kToolBarHeight);
  // Nine buttons and two separators share 199 pixels: 20 pixels a button.
  toolBar_->setStyleSheet(
      "QToolBar { spacing: 0px; padding: 0px; border: none; }"
      "QToolButton { padding: 1px; margin: 0px; min-width: 18px; max-width: 18px; }");
  for (const ToolButton& b : toolButtons()) {
    if (b.key.empty()) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* a = toolBar_->addAction(toolIcon(b.icon), QString());
    a->setObjectName(qt(b.key));
    a->setToolTip(qt(b.tip));
    const std::string key(b.key);
    connect(a, &QAction::triggered, this, [this, key] { buttonClicked(key); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addStretch();
  // A release over the toolbar's free space is a release over the window.
  toolBar_->installEventFilter(this);
}

void ToolbarWindow::buildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName("AADD");
  QMenu* current = menu_;
  for (const MenuEntry& e : launcher::mainMenu()) {
    switch (e.kind) {
      case MenuEntry::Kind::SubMenu:
        current = current->addMenu(qt(e.caption));
        break;
      case MenuEntry::Kind::EndSubMenu:
        current = menu_;
        break;
      case MenuEntry::Kind::Separator:
        current->addSeparator();
        break;
      case MenuEntry::Kind::Item: {
        QAction* a = current->addAction(qt(e.caption));
        const Action action = e.action;
        const int position = e.position;
        const std::string what(e.caption);
        connect(a, &QAction::triggered, this,
                [this, action, position, what] { perform(action, position, what); });
        break;
      }
    }
  }
}

void ToolbarWindow::buttonClicked(std::string_view key) {
  const ToolButton* b = findToolButton(key);
  if (b) perform(b->action, b->position, b->tip);
}

void ToolbarWindow::perform(Action action, int position, std::string_view what) {
  switch (action) {
    case Action::CallMethod:
      runner_.call(position, what);
      break;
    case Action::PopUpMenu:
      popUpMenu(QCursor::pos());
      break;
    case Action::OpenHelp:
      openHelp(this);
      break;
    case Action::ShowAbout:
      showAbout();
      break;
    case Action::Exit:
      close();
      break;
  }
}

void ToolbarWindow::popUpMenu(const QPoint& globalPos) { menu_->popup(globalPos); }

void ToolbarWindow::showAbout() {
  if (!about_) about_ = new AboutBox(this);
  about_->showCentred();
}

bool ToolbarWindow::registerHotKey() { return hotKey_->grab(kCtrlD) == GlobalHotKey::State::Grabbed; }

void ToolbarWindow::sayHotKeyIsMissing() {
  switch (hotKey_->state()) {
    case GlobalHotKey::State::NoX11:
      ui::messageBox(kNoHotKeyText, ui::style::kInformation);
      break;
    case GlobalHotKey::State::Taken:
      ui::messageBox(kHotKeyTakenText, ui::style::kInformation);
      break;
    case GlobalHotKey::State::Grabbed:
    case GlobalHotKey::State::Released:
      break;
  }
}

void ToolbarWindow::onHotKey(const HotKeyChord& chord) {
  if (chord != kCtrlD) return;
  runner_.hotKey(12);  // xzdg: show or hide the paper of the directory row under the cursor
}

void ToolbarWindow::mouseReleaseEvent(QMouseEvent* event) { popUpMenu(event->globalPosition().toPoint()); }

bool ToolbarWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == toolBar_ && event->type() == QEvent::MouseButtonRelease) {
    auto* release = static_cast<QMouseEvent*>(event);
    if (!toolBar_->actionAt(release->position().toPoint())) popUpMenu(release->globalPosition().toPoint());
  }
  return QWidget::eventFilter(watched, event);
}

void ToolbarWindow::closeEvent(QCloseEvent* event) {
  if (ui::messageBox(kExitQuestion, kExitStyle, kExitTitle) != ui::Answer::Yes) {
    event->ignore();
    return;
  }
  // Unload: give the hot key back to the system and let the about box go with the window. The
  // program ends with this window, which Qt does not count among the windows that end it, being
  // a tool window.
  hotKey_->release();
  if (about_) about_->close();
  event->accept();
  QCoreApplication::quit();
}

}  // namespace launcher
