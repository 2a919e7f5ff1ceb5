#pragma once
// The text dump of a workbook: first the active sheet and its cursor, then one line per cell
// that holds something, tab-separated, texts escaped (\t, \n, \\) so that a line is always
// one cell. With formats, also each cell's colours, number format and lock, and each sheet's
// widths, heights, hidden rows and columns, page breaks, visibility, protection, cursor and
// headings. Diffable, and the same workbook always dumps the same: what `papergen dump` prints
// and what tests compare workbooks by.

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/base/address.h"
#include "engine/model/workbook.h"

namespace engine {

struct DumpOptions {
  std::optional<std::string> sheet;  // one sheet; all when absent
  std::optional<RangeAddr> range;    // cells within it only
  bool formulas = false;             // formula text in place of the value
  bool formats = false;
};

void dumpWorkbook(Workbook& book, const DumpOptions& options, std::ostream& out);

// The sheets' names in their order, one a line, escaped as the dump escapes texts.
void listSheets(const Workbook& book, std::ostream& out);

}  // namespace engine
