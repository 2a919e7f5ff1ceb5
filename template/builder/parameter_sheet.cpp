/*
 * Turns a ParameterSheet description into the shared frame of a parameter sheet: column widths,
 * per-column data formats, row 3 group captions, row 4 headings, borders, hidden columns, frozen
 * panes and print setup. layoutParameterSheet reads each column's letters through columnNumber and
 * takes its format from dataLook, which unlocks only the typed columns. The fixed looks and
 * placeStartNumberAndBaseDate serve the cells of rows 1 and 2 that the caller places around that
 * frame.
 */
#include "template/builder/parameter_sheet.h"

#include <stdexcept>
#include <string>

#include "engine/base/address.h"
#include "engine/model/workbook.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace fixed {
Look number() { return Look().size(11).bold().center().color(11); }
// The only fixed look that is unlocked; date() builds on it, so the base date cell can be typed
// over too.
Look input() { return Look().size(11).bold().center().fill(19).unlocked(); }
// A date that shows nothing while no base date has been entered on the home sheet.
Look date() { return input().format("yyyy-mm-dd;;"); }
Look caption() { return Look().size(9).center().color(16); }
Look summary() { return Look().size(9).left().wrap().color(11); }
}  // namespace fixed

namespace {

// Kind picks the alignment and number format: Fraction shows 0.05 as 5.00%, while Percent shows 5
// as 5.00. Only typed columns end up unlocked.
Look dataLook(const ParameterColumn& c) {
  Look l = Look().size(10);
  switch (c.kind) {
    case Kind::PaperNumber:
      l.center().format("0");
      break;
    case Kind::Mark:
      l.center();
      break;
    case Kind::Text:
      l.left();
      break;
    case Kind::Quantity:
      l.center();
      break;
    case Kind::Date:
      l.center().format("yyyy-mm-dd");
      break;
    case Kind::Money:
      l.right().format("#,##0.00");
      break;
    case Kind::Whole:
      l.right().format("#,##0");
      break;
    case Kind::Fraction:
      l.right().format("0.00%");
      break;
    case Kind::Percent:
      l.right().format("0.00");
      break;
    case Kind::Rate:
      l.right().format("0.0000");
      break;
    case Kind::Years:
      l.center().format("0.0");
      break;
    case Kind::Distance:
      l.right().format("#,##0");
      break;
    case Kind::Score:
      l.center();
      break;
    case Kind::Newness:
      l.center().format("0");
      break;
  }
  if (c.typed) l.unlocked();
  return l;
}

// A bad letter string throws, so a mistyped sheet description stops the build instead of styling
// the wrong column.
int columnNumber(std::string_view letters) {
  auto c = engine::parseColumnName(letters);
  if (!c) throw std::invalid_argument("not a column: " + std::string(letters));
  return *c;
}

}  // namespace

void layoutParameterSheet(Paper& p, const ParameterSheet& s) {
  engine::Worksheet& ws = p.sheet();
  auto& styles = ws.workbook().styles();

  // Rows 1 to 4 stay locked whatever the columns below them allow.
  ws.setRowStyle(1, 4, styles.intern(Look().size(10).style()));

  const Look typedHeading = Look().size(10).bold().center().wrap().fill(15);
  const Look systemHeading = Look().size(10).bold().center().wrap().fill(35);
  // Starts at 1, so with no columns the heading range is A4:A4. Taking the maximum lets the
  // columns be listed in any order.
  int lastColumn = 1;
  for (const auto& c : s.columns) {
    const int col = columnNumber(c.column);
    lastColumn = std::max(lastColumn, col);
    ws.setColumnWidth(col, col, c.width);
    ws.setColumnStyle(col, col, styles.intern(dataLook(c).style()));
    p.text(std::string(c.column) + "4", c.heading, c.typed ? typedHeading : systemHeading);
  }
  const std::string last = engine::columnName(lastColumn);
  for (const auto& g : s.groups) p.text(g.block, g.name, Look().size(10).bold().center().fill(15));
  p.grid("A4:" + last + "4");
  for (const auto& g : s.groups) p.grid(g.block);
  p.outline("A4:" + last + "4", engine::BorderStyle::Medium);

  // A range without a colon, such as Y, hides only that column, because both ends parse the same
  // letters.
  for (auto range : s.hiddenColumns) {
    const auto colon = range.find(':');
    ws.setColumnsHidden(columnNumber(range.substr(0, colon)),
                        columnNumber(colon == std::string_view::npos ? range : range.substr(colon + 1)),
                        true);
  }

  p.height(1, 28);
  p.height(2, 30);
  p.height(3, 20);
  p.height(4, 44);
  p.text("D1:I1", s.title, Look().size(16).bold().left());
  p.text("D2:I2", s.hint, looks::note());

  // Rows 1 to 4 and columns A to C stay in view while scrolling, and the cursor starts on the
  // first data row.
  ws.view().frozenRows = 4;
  ws.view().frozenColumns = 3;
  ws.view().activeCell = cell("C5");
  ws.view().selection = engine::RangeAddr::cell(cell("C5"));
  p.printA4(/*landscape=*/true, /*pagesTall=*/0, 1.0, 1.5);
}

void placeStartNumberAndBaseDate(Paper& p) {
  p.number("A1", 1, fixed::input());
  p.text("A2", "起始编号", fixed::caption());
  p.formula("C1", "=" + std::string(kBaseDateCell), fixed::date());
  p.text("C2", "评估基准日", fixed::caption());
}

}  // namespace xlt
