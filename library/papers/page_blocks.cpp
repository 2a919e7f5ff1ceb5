#include "library/papers/page_blocks.h"

namespace papers {

void pasteAt(host::Worksheet& sheet, int row) {
  sheet.select();
  sheet.cells(row, 1).select();
  sheet.paste();
}

void setRowHeights(host::Worksheet& sheet, int firstRow, std::span<const RowHeight> heights) {
  for (const RowHeight& h : heights) sheet.cells(firstRow + h.offset, 1).setRowHeight(h.points);
}

void deleteEveryRow(host::Worksheet& sheet) {
  sheet.cells().select();
  sheet.cells().remove(host::Shift::Up);
}

void setColumnWidths(host::Worksheet& sheet, std::span<const double> widths) {
  int column = 1;
  for (double w : widths) sheet.cells(1, column++).setColumnWidth(w);
}

void addPageBreakAbove(host::Application& app, const host::Range& rowCells) {
  rowCells.select();
  app.activeWindow().addPageBreak(app.activeCell());
}

}  // namespace papers
