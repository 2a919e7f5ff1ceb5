#pragma once
// Paints the pages of a paper job with QPainter: fills, borders, cell text and the header and
// footer. One painter for every device: the PDF writer, a printer and the print preview.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPagedPaintDevice>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/print/text_block.h"
#include "engine/render/paper_job.h"

class QPainter;

namespace print {

// What painting a page takes from the workbook. The workbook is read on one thread only (a read
// may compute a formula), so painters on other threads are handed their pages' plans.
struct PagePlan {
  std::vector<engine::render::CellPaint> cells;
  engine::render::HeaderFooterLine header, footer;
};

class PagePainter {
public:
  explicit PagePainter(engine::render::PaperJob& job) : job_(job) {}

  // Paints the pages `order` lists (0-based; a page may come again, for copies) on `device`,
  // each on its sheet's paper; the first goes onto the device's current page. Returns false
  // if the device failed.
  bool paint(QPagedPaintDevice& device, const std::vector<int>& order);
  // Every page once.
  bool paint(QPagedPaintDevice& device);
  // The same with each page's plan from `planOf`, called in `order`; nothing from it stops
  // the painting, which then returns false.
  using PlanSource = std::function<std::optional<PagePlan>(int index)>;
  bool paint(QPagedPaintDevice& device, const std::vector<int>& order, const PlanSource& planOf);

  // Reads page `index` from the workbook.
  PagePlan plan(int index);

  // The paper of page `index`, for a device to start on.
  QPageLayout pageLayout(int index) const;

private:
  void paintPage(QPainter& painter, int index, const PagePlan& plan);
  void paintHeaderFooter(QPainter& painter, const engine::render::HeaderFooterLine& line, double y, bool top,
                         const engine::render::SheetLayout& layout);
  // The font of a cell's text on a page drawn at `scale`.
  const QFont& fontFor(const engine::Style& style, double scale);
  double widthOf(const QFont& font, const QString& text, QPaintDevice* device);
  void paintLine(QPainter& painter, const QRectF& box, int flags, const QFont& font, const QString& text);
  // Wrapped text in `box`, placed line by line as drawText places it with `flags`.
  void paintBlock(QPainter& painter, const QRectF& box, int flags, const QFont& font, const QString& text);
  // `box` (paper points) in the magnified frame text is drawn in.
  static QRectF magnified(const QRectF& box);

  struct ShapedLine {
    QList<QGlyphRun> runs;
    double width = 0, height = 0;  // points; the width without trailing spaces, as drawText aligns it
    double advance = 0;            // points, trailing spaces included: the width a cell's text is measured by
  };
  const ShapedLine& shapedLine(const QFont& font, const QString& text, QPaintDevice* device);

  struct BlockKey {
    const QFont* font;
    QString text;
    int flags;
    double width, height;
    bool operator==(const BlockKey&) const = default;
  };
  struct BlockKeyHash {
    std::size_t operator()(const BlockKey& k) const {
      return std::hash<const void*>()(k.font) ^ qHash(k.text) ^ (std::hash<double>()(k.width) << 1) ^
             (std::hash<double>()(k.height) << 2) ^ (static_cast<std::size_t>(k.flags) << 3);
    }
  };

  struct FontKeyHash {
    std::size_t operator()(const std::pair<const engine::Style*, double>& k) const {
      return std::hash<const void*>()(k.first) ^ (std::hash<double>()(k.second) << 1);
    }
  };
  struct TextKeyHash {
    std::size_t operator()(const std::pair<const QFont*, QString>& k) const {
      return std::hash<const void*>()(k.first) ^ qHash(k.second);
    }
  };

  engine::render::PaperJob& job_;
  double fontScale_ = 1;  // point sizes are given in device units: 72 / device dpi
  std::unordered_map<std::pair<const engine::Style*, double>, QFont, FontKeyHash> fonts_;
  std::unordered_map<std::pair<const QFont*, QString>, ShapedLine, TextKeyHash> lines_;
  std::unordered_map<BlockKey, TextBlock, BlockKeyHash> blocks_;
};

// The font a sheet names, at `points`: where the system lacks it, fontconfig's stand-in, with
// the Noto CJK faces for the Chinese text it cannot show.
QFont sheetFont(const std::string& name, double points, bool bold, bool italic);

// The width of the digit 0 in the workbook's default font, in points: the unit of its column
// widths on paper.
double digitWidth(const engine::Workbook& book);

// How wide a cell's text is drawn at 100 %, for the layout.
engine::render::TextWidth textWidth();

}  // namespace print
