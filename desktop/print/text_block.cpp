#include "desktop/print/text_block.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace print {

// drawText's placement: line tops on whole units, a leading apart; no line laid out below the
// first that reaches the box's bottom; the block aligned in the box as a whole, and each line
// across it by its advance.
TextBlock layOutTextBlock(const QFont& font, const QString& text, QSizeF box, int flags,
                          QPaintDevice* device) {
  QString lines = text;
  for (QChar& c : lines) {
    if (c == u'\r') c = u' ';
    else if (c == u'\n') c = QChar::LineSeparator;
  }
  QTextLayout layout(lines, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const double leading = QFontMetricsF(font, device).leading();
  double height = -leading, width = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(0.0, box.width()));
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();  // not height(), which is rounded up
    width = std::max(width, line.naturalTextWidth());
    if (height >= box.height()) break;
  }
  layout.endLayout();
  double top = 0;
  if (flags & Qt::AlignBottom) top = box.height() - height;
  else if (flags & Qt::AlignVCenter) top = (box.height() - height) / 2;
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    const double advance = line.horizontalAdvance();
    double left = 0;
    if (flags & Qt::AlignRight) left = box.width() - advance;
    else if (flags & Qt::AlignHCenter) left = (box.width() - advance) / 2;
    line.setPosition(QPointF(left, line.y() + top));
  }
  return {layout.glyphRuns(), height > box.height() || width > box.width()};
}

}  // namespace print
