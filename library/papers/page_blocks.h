#pragma once
// Building pages on a generated sheet from the blocks of a page template: put a copied block
// down at a row, give the page its row heights, end it with a manual page break, and set the
// sheet's column widths. Each type calls these in its own order, between its own screen
// updates and selections.

#include <span>

#include "library/host/host.h"
#include "library/layout/types.h"

namespace papers {

using layout::RowHeight;

// The manual page breaks one sheet can hold. The host refuses more, as desktop spreadsheets
// do; the last page needs none, so a batch of more pages than one past this needs splitting to
// print page by page.
inline constexpr int kMaxManualPageBreaks = 1023;

// Selects `sheet`, selects its cell A(row) and pastes the block last copied there.
void pasteAt(host::Worksheet& sheet, int row);

// Sets the heights of the rows of a page that starts at `firstRow`.
void setRowHeights(host::Worksheet& sheet, int firstRow, std::span<const RowHeight> heights);

// Empties a generated sheet of the pages of a batch of any size: every row is selected and
// deleted upwards, so no page below a fixed row count survives. The sheet must be active.
void deleteEveryRow(host::Worksheet& sheet);

// Sets the widths of consecutive columns from A on.
void setColumnWidths(host::Worksheet& sheet, std::span<const double> widths);

// A manual page break above `rowCells` (a row or a part of it on the active sheet): selects
// it and adds the break before the active cell.
void addPageBreakAbove(host::Application& app, const host::Range& rowCells);

}  // namespace papers
