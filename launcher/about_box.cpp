/*
 * Builds the non-modal about dialog: every label and button is placed from a rectangle in twips,
 * converted by `pixels`, and each label may grow taller to fit its text. `paintEvent` draws the
 * pale background, the gradient band under the white title and the etched rule behind the
 * translucent labels. `showCentred` places the box over its owner, or the screen centre without
 * one, and keeps it inside the available screen area. The "系统信息" button starts the program the
 * registry store names and shows a message box when that fails.
 */
#include "launcher/about_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include "launcher/form_metrics.h"
#include "launcher/system_information.h"
#include "launcher/tool_icons.h"
#include "platform/com/registry_store.h"
#include "platform/ui/prompter.h"

namespace launcher {

namespace {

// Already in pixels, unlike the twips geometry elsewhere.
constexpr int kBandHeight = 40;  // the dark band of the picture that the white title sits on
constexpr int kRuleY = pixels(1920);

}  // namespace

AboutBox::AboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAbout");
  setWindowTitle(QString::fromUtf8(kAboutTitle));
  setWindowIcon(applicationIcon());
  setFont(songTi(9));
  setFixedSize(pixels(5865), pixels(3690));

  QLabel* title = label("lblTitle", "鹿岗机器设备资产评估工作底稿系统", {240, 120, 5055, 360});
  QFont titleFont = songTi(14.25);
  titleFont.setBold(true);
  titleFont.setItalic(true);
  title->setFont(titleFont);
  title->setStyleSheet("color: white;");
  // The bold italic font may need more than the given height; the height only ever grows.
  title->setGeometry(title->x(), title->y(), title->width(),
                     std::max(title->height(), title->sizeHint().height()));

  label("lblVersion", "版本:6.01", {360, 720, 4095, 225});
  label("lblDescription",
        "快速批量制作机器设备评估工作底稿： 即每台设备将自动生成独立的评估底稿，规范底稿规避评估风险。",
        {360, 1200, 5055, 570});
  label("lblDisclaimer",
        "本软件受著作权法保护。未经许可，不得复制、修改或分发本软件的全部或部分。"
        "评估结论由评估人员依据现场核查独立判断，本软件生成的底稿仅供参考。",
        {360, 2160, 3615, 1425});

  auto* ok = new QPushButton("确定", this);
  ok->setObjectName("cmdOK");
  ok->setGeometry(pixels({4245, 2760, 1470, 345}));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects, which closes too

  auto* sysInfo = new QPushButton("系统信息(&S)...", this);
  sysInfo->setObjectName("cmdSysInfo");
  sysInfo->setGeometry(pixels({4260, 3195, 1455, 345}));
  // Enter then goes to "确定" even while this button has focus.
  sysInfo->setAutoDefault(false);
  connect(sysInfo, &QPushButton::clicked, this, &AboutBox::showSystemInformation);
}

QLabel* AboutBox::label(const char* name, const QString& text, const QRect& twips) {
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Lets the background painted in `paintEvent` show through the labels.
  l->setAttribute(Qt::WA_TranslucentBackground);
  const QRect r = pixels(twips);
  // The given height, or what the text needs at the given width when a font's lines are taller.
  l->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), l->heightForWidth(r.width())));
  return l;
}

void AboutBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xF5, 0xF7, 0xFA));
  QLinearGradient band(0, 0, width(), 0);
  band.setColorAt(0, QColor(0x17, 0x3A, 0x6B));
  band.setColorAt(1, QColor(0x2F, 0x7A, 0x8C));
  p.fillRect(0, 0, width(), kBandHeight, band);
  // The etched rule: a grey line with a white one under it.
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.drawLine(pixels(225), kRuleY, pixels(5657), kRuleY);
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(pixels(240), kRuleY + 1, pixels(5657), kRuleY + 1);
}

void AboutBox::showCentred() {
  QRect frame(QPoint(), size());
  const QWidget* owner = parentWidget();
  // With no owner this centres on the origin, replaced below by the screen's centre.
  frame.moveCenter(owner ? owner->frameGeometry().center() : QPoint());
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    if (!owner) frame.moveCenter(room.center());
    // The upper bound is kept at least `room.left()`, because `std::clamp` needs lo ≤ hi; a box
    // wider than the room then keeps its left edge visible. With room 0–1919 and a 400-wide box at
    // left 1800, left becomes 1519.
    frame.moveLeft(
        std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
  }
  move(frame.topLeft());
  show();
  // The box is not modal, so it is brought to the front explicitly.
  raise();
  activateWindow();
}

void AboutBox::showSystemInformation() {
  const auto program = findSystemInformation(com::RegistryStore(com::RegistryStore::defaultFile()));
  // Run directly, never through a shell: the path is data from the store.
  if (program && QProcess::startDetached(QString::fromStdString(program->string()), {})) return;
  // Reached both when the store names no program and when it fails to start.
  ui::messageBox(kNoSystemInformation);
}

}  // namespace launcher
