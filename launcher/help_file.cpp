#include "launcher/help_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace launcher {

QString helpFilePath() {
  QString beside = QCoreApplication::applicationDirPath() + "/help.chm";
  const QString installed = QCoreApplication::applicationDirPath() + "/../share/sheetbar/help.chm";
  if (!QFileInfo(beside).isFile() && QFileInfo(installed).isFile())
    return QFileInfo(installed).canonicalFilePath();
  return beside;
}

void openHelp() {
  const QString file = helpFilePath();
  if (!QFileInfo(file).isFile()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace launcher
