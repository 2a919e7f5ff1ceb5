#pragma once
// What the three parameter sheets share: rows 1 and 2 hold the fixed cells and their captions,
// row 3 groups the columns, row 4 names them, and from row 5 down each column carries only its
// format, unlocked where a person types or pastes.

#include <string_view>
#include <vector>

#include "engine/model/worksheet.h"
#include "template/builder/kit.h"

namespace xlt {

enum class Kind {
  PaperNumber,  // written by the row pass
  Mark,         // "√", written by the row pass
  Text,
  Quantity,
  Date,
  Money,     // amount in yuan, two decimals
  Whole,     // amount rounded to the yuan by a formula
  Fraction,  // a rate typed as a percentage: 5% is 0.05
  Percent,   // a rate typed as the number of percent: 5 means 5%
  Rate,      // a factor with four decimals (exchange rate, tax coefficient)
  Years,
  Distance,  // kilometres
  Score,
  Newness,  // newness rate as a number of percent, computed
};

struct ParameterColumn {
  std::string_view column;   // "C"
  std::string_view heading;  // what the appraiser reads in row 4
  double width;
  Kind kind;
  bool typed;  // a person fills it: unlocked from row 5 down
};

struct ColumnGroup {
  std::string_view block;  // "C3:N3"
  std::string_view name;
};

struct ParameterSheet {
  std::string_view title;  // shown large in row 1
  std::string_view hint;   // row 2, next to the fixed cells' captions
  std::vector<ParameterColumn> columns;
  std::vector<ColumnGroup> groups;
  std::vector<std::string_view> hiddenColumns;  // unused column ranges, "Y:AG"
};

// The looks of the fixed cells in rows 1 to 3.
namespace fixed {
Look number();   // a number the template computes
Look input();    // a cell the appraiser types into (unlocked)
Look date();     // the base date, typed
Look caption();  // the small caption under a fixed cell
Look summary();  // a summary text
}  // namespace fixed

// Lays out rows 3 and 4, the column formats from row 5 down, widths, frozen panes and the
// print setup. The caller writes the fixed cells of rows 1 to 3 around it.
void layoutParameterSheet(Paper& paper, const ParameterSheet& sheet);

// The fixed cells every parameter sheet shares: the start number in A1 and the base date in C1
// (taken from the home sheet, overwritable), each with its caption below.
void placeStartNumberAndBaseDate(Paper& paper);

}  // namespace xlt
