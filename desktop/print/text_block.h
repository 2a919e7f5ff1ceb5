#pragma once
// Wrapped text laid out as QPainter::drawText(rect, flags | Qt::TextWordWrap, text) lays it out,
// as glyph runs that can be drawn again and again without shaping the text each time.

#include <QGlyphRun>
#include <QList>
#include <QSizeF>
#include <QString>

class QFont;
class QPaintDevice;

namespace print {

struct TextBlock {
  // Positioned relative to the box's top left corner.
  QList<QGlyphRun> runs;
  // The text reaches past the box; drawText clips it there.
  bool overflows = false;
};

// `flags`: Qt's horizontal and vertical alignment flags, justification excepted (drawText
// spreads justified lines as it draws them). Line breaks in the text start new lines.
TextBlock layOutTextBlock(const QFont& font, const QString& text, QSizeF box, int flags,
                          QPaintDevice* device);

}  // namespace print
