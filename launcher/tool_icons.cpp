#include "launcher/tool_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The icons are compiled into the launcher's static library, whose resources must be named
// once before use.
static void loadIconResources() { Q_INIT_RESOURCE(sheetbar); }

namespace launcher {

namespace {

// Painted here at the sizes a toolbar and a caption ask for, so no image plug-in is needed.
QIcon iconFromSvg(const QString& resource, std::initializer_list<int> sizes) {
  static const bool loaded = (loadIconResources(), true);
  (void)loaded;
  QSvgRenderer svg(resource);
  QIcon icon;
  if (!svg.isValid()) return icon;
  for (int size : sizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon toolIcon(std::string_view key) {
  const QString name = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  return iconFromSvg(":/sheetbar/icons/" + name + ".svg", {16, 32});
}

QIcon applicationIcon() { return iconFromSvg(":/sheetbar/sheetbar.svg", {16, 32, 48, 64}); }

}  // namespace launcher
