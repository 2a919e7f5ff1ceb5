// Wrapped text laid out once and drawn as glyph runs lands where QPainter::drawText puts it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "desktop/print/devices.h"
#include "desktop/print/page_painter.h"
#include "desktop/print/text_block.h"

namespace {

// A page at 72 dots per inch, as the painter's frame is in points.
QImage page() {
  // Both pages share one size and a one-byte-per-pixel grey format, which pixelsApart relies on
  // when it walks matching scan lines.
  QImage image(1400, 900, QImage::Format_Grayscale8);
  // 2835 dots per metre times 0.0254 metres per inch is 72.0 dots per inch, so one pixel is one
  // point on both pages.
  image.setDotsPerMeterX(2835);
  image.setDotsPerMeterY(2835);
  // White ground, so only glyph pixels can differ between the two renderings.
  image.fill(255);
  return image;
}

// Pixels that differ by more than a quarter of full scale.
int pixelsApart(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* ra = a.constScanLine(y);
    const uchar* rb = b.constScanLine(y);
    // A pixel counts when the grey levels differ by more than 64 of 255; smaller anti-aliasing
    // differences are ignored.
    for (int x = 0; x < a.width(); ++x) n += std::abs(ra[x] - rb[x]) > 64;
  }
  return n;
}

struct Case {
  const char* what;
  QRectF box;
  int flags;
  QString text;
  bool overflows;
};

TEST(TextBlock, LinesLandWhereDrawTextPutsThem) {
  print::ensureApplication();
  // Fonts of a page magnified 16 times, as the painter draws them.
  const QFont font = print::sheetFont("宋体", 160, false, false);
  const QString label = QString::fromUtf8("评估基准日设备的重置成本与成新率");
  // Every box starts at the same fractional origin, so each case also checks that runs placed from
  // c.box.topLeft() match drawText's placement off whole pixels.
  const Case cases[] = {
      {"one line, centred", {13.3, 20.7, 800, 300}, Qt::AlignHCenter | Qt::AlignVCenter, "10.00", false},
      {"three lines, centred", {13.3, 20.7, 1200, 800}, Qt::AlignHCenter | Qt::AlignVCenter, label, false},
      {"breaks at spaces, right and bottom",
       {13.3, 20.7, 1100, 700},
       Qt::AlignRight | Qt::AlignBottom,
       "Replacement cost of the asset",
       false},
      {"a line break in the text",
       {13.3, 20.7, 1500, 700},
       Qt::AlignLeft | Qt::AlignTop,
       QString::fromUtf8("第一行\n第二行"),
       false},
      {"more lines than the box holds, centred",
       {13.3, 20.7, 1200, 450},
       Qt::AlignHCenter | Qt::AlignVCenter,
       label + label,
       true},
      {"more lines than the box holds, bottom",
       {13.3, 20.7, 1200, 450},
       Qt::AlignLeft | Qt::AlignBottom,
       label + label,
       true},
      {"a word wider than the box",
       {13.3, 20.7, 300, 300},
       Qt::AlignLeft | Qt::AlignVCenter,
       "Depreciation",
       true},
  };
  for (const Case& c : cases) {
    QImage drawn = page(), laid = page();
    {
      QPainter painter(&drawn);
      painter.setFont(font);
      // Word wrap is added here rather than in the case flags, which layOutTextBlock receives
      // without it.
      painter.drawText(c.box, c.flags | Qt::TextWordWrap, c.text);
    }
    print::TextBlock block;
    {
      QPainter painter(&laid);
      // The font is rebound to the painter's device so both renderings measure with the same
      // metrics; the runs come back relative to the box, hence the offset by topLeft when drawing.
      block = print::layOutTextBlock(QFont(font, painter.device()), c.text, c.box.size(), c.flags,
                                     painter.device());
      // Overflowing blocks carry lines past the box; clipping to it is what makes them match
      // drawText's output.
      if (block.overflows) painter.setClipRect(c.box);
      for (const QGlyphRun& run : block.runs) painter.drawGlyphRun(c.box.topLeft(), run);
    }
    EXPECT_FALSE(block.runs.isEmpty()) << c.what;
    EXPECT_EQ(block.overflows, c.overflows) << c.what;
    EXPECT_EQ(pixelsApart(drawn, laid), 0) << c.what;
  }
}

}  // namespace
