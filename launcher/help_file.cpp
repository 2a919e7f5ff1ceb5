#include "launcher/help_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/ui/prompter.h"

namespace launcher {

namespace {

// The file `name` beside the program, or in the installed data folder when only that has it.
QString besideOrInstalled(const QString& name) {
  QString beside = QCoreApplication::applicationDirPath() + "/" + name;
  const QString installed = QCoreApplication::applicationDirPath() + "/../share/sheetbar/" + name;
  if (!QFileInfo(beside).isFile() && QFileInfo(installed).isFile())
    return QFileInfo(installed).canonicalFilePath();
  return beside;
}

QPointer<QTextBrowser>& window() {
  static QPointer<QTextBrowser> w;
  return w;
}

}  // namespace

QString helpFilePath() { return besideOrInstalled("help.chm"); }

QString helpIndexPath() {
  const QString index = besideOrInstalled("help/index.html");
  return QFileInfo(index).isFile() ? index : QString();
}

void openHelp(QWidget* owner) {
  const QString index = helpIndexPath();
  if (index.isEmpty()) {
    ui::messageBox(
        "找不到帮助页面：" + (QCoreApplication::applicationDirPath() + "/help/index.html").toStdString(),
        ui::style::kExclamation + ui::style::kOkOnly, "提示");
    return;
  }
  QPointer<QTextBrowser>& w = window();
  if (!w) {
    // A window of its own, above the toolbar it came from; the pages link each other.
    w = new QTextBrowser(owner);
    w->setWindowFlags(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName("help");
    w->setWindowTitle(QString::fromUtf8("鹿岗设备底稿 帮助"));
    w->setOpenLinks(true);
    w->resize(720, 560);
  }
  w->setSource(QUrl::fromLocalFile(index));
  w->show();
  w->raise();
  w->activateWindow();
}

QWidget* helpWindow() { return window().data(); }

}  // namespace launcher
