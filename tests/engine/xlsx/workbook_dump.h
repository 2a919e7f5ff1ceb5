/*
 * Turns a workbook into canonical text for tests to compare. dump walks the book-level facts, then
 * each sheet's protection, view, page setup, columns, rows with their cells, merges and breaks,
 * writing one line per fact. The describe overloads spell out colors, styles, password hashes and
 * values by their contents. Styles are fetched from the workbook's style table and printed in
 * full, so two books whose cells carry equal styles under different ids dump the same. Equal dumps
 * mean equal workbooks only for the facts printed here.
 */
#pragma once
// A canonical text of everything a workbook holds, one line per fact, with styles spelled
// out by content (not by id). Two workbooks are the same to the file format when their
// dumps are equal, and a failing comparison shows the line that differs.
#include <sstream>
#include <string>

#include "engine/model/workbook.h"

namespace engine::xlsx::testing {

// Each kind prints only its own fields. A theme color shows both index and tint, so two colors
// that differ only in tint dump apart. A kind outside the switch falls through to "?".
inline std::string describe(const Color& c) {
  switch (c.kind) {
    case Color::Kind::Auto:
      return "auto";
    case Color::Kind::Indexed:
      return "idx" + std::to_string(c.index);
    case Color::Kind::Theme:
      return "theme" + std::to_string(c.index) + "/" + std::to_string(c.tint);
    case Color::Kind::Rgb:
      return "rgb" + std::to_string(c.rgb);
  }
  return "?";
}

// Fields are written in a fixed order with | between groups, and enums print as their integer
// values. Font, fill and alignment flags print as short words only when set.
inline std::string describe(const Style& s) {
  std::ostringstream o;
  auto side = [&](const BorderSide& b) { o << int(b.style) << "/" << describe(b.color) << " "; };
  o << s.font.name << " " << s.font.size << (s.font.bold ? " b" : "") << (s.font.italic ? " i" : "")
    << (s.font.underline ? " u" : "") << " " << describe(s.font.color) << " | fill " << int(s.fill.pattern)
    << " " << describe(s.fill.foreground) << " " << describe(s.fill.background) << " | borders ";
  // The comma operator evaluates left to right, which fixes the side order as left, right, top,
  // bottom.
  side(s.borders.left), side(s.borders.right), side(s.borders.top), side(s.borders.bottom);
  o << "| align " << int(s.alignment.horizontal) << " " << int(s.alignment.vertical)
    << (s.alignment.wrap ? " wrap" : "") << " | fmt " << s.numberFormat << (s.locked ? " locked" : "")
    << (s.formulaHidden ? " hidden" : "");
  return o.str();
}

// The legacy value is optional. "-" marks it absent, so an absent value and a present zero dump
// differently.
inline std::string describe(const PasswordHash& h) {
  return h.algorithm + "/" + h.hashValue + "/" + h.saltValue + "/" + std::to_string(h.spinCount) + "/" +
         (h.legacy ? std::to_string(*h.legacy) : "-");
}

// The type prefix keeps a number and a text of the same digits apart, since one dumps after n: and
// the other after s:.
inline std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::Type::Empty:
      return "empty";
    case Value::Type::Number:
      return "n:" + formatGeneralNumber(v.asNumber());
    case Value::Type::Text:
      return "s:" + v.asText();
    case Value::Type::Boolean:
      return v.asBoolean() ? "b:TRUE" : "b:FALSE";
    case Value::Type::Error:
      return "e:" + std::string(errorText(v.asError()));
  }
  return "?";
}

// Reads only through the workbook's const accessors. Sheets follow in index order, so two books
// with the same sheets in a different order dump differently.
inline std::string dump(const Workbook& book) {
  std::ostringstream o;
  const DocumentProperties& p = book.properties();
  o << "properties " << p.title << "|" << p.subject << "|" << p.creator << "|" << p.description << "|"
    << p.company << "\n";
  o << "active " << book.activeSheetIndex() << "\n";
  const WorkbookProtection& wp = book.protection();
  // bool fields stream as 0 or 1 with no separator, so structure set and windows clear give "10".
  o << "book protection " << wp.structure << wp.windows << " " << describe(wp.password) << "\n";
  o << "default style " << describe(book.styles().get(kDefaultStyle)) << "\n";
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    const Worksheet& ws = book.sheet(i);
    o << "sheet " << ws.name() << " visibility " << int(ws.visibility()) << "\n";
    const SheetProtection& sp = ws.protection();
    const ProtectionOptions& po = sp.options;
    // The protection options form one run of 0s and 1s in this fixed order, and a changed flag
    // shows by its position.
    o << " protection " << sp.enabled << " " << describe(sp.password) << " " << po.drawingObjects
      << po.contents << po.scenarios << po.allowFormattingCells << po.allowFormattingColumns
      << po.allowFormattingRows << po.allowInsertingColumns << po.allowInsertingRows
      << po.allowInsertingHyperlinks << po.allowDeletingColumns << po.allowDeletingRows << po.allowSorting
      << po.allowFiltering << po.allowUsingPivotTables << po.selectLockedCells << po.selectUnlockedCells
      << "\n";
    const SheetView& v = ws.view();
    o << " view " << toA1(v.activeCell) << " " << toA1(v.selection) << " " << v.showHeadings
      << v.showGridLines << " frozen " << v.frozenRows << "," << v.frozenColumns << " zoom " << v.zoomPercent
      << "\n";
    const PageSetup& ps = ws.pageSetup();
    o << " page " << ps.marginLeft << " " << ps.marginRight << " " << ps.marginTop << " " << ps.marginBottom
      << " " << ps.marginHeader << " " << ps.marginFooter << " paper " << ps.paperSize << " land "
      << ps.landscape << " fit " << ps.fitToPage << " " << ps.fitToWidth << "x" << ps.fitToHeight << " scale "
      << ps.scale << " center " << ps.centerHorizontally << " [" << ps.headerText << "] [" << ps.footerText
      << "]\n";
    o << " defaults " << ws.defaultRowHeight() << " " << ws.defaultColumnWidth() << "\n";
    // A column equal to a default ColumnInfo is skipped, so only columns with a width, a hidden
    // flag or a style are listed.
    for (int c = 1; c <= ws.maxColumn(); ++c) {
      const ColumnInfo& ci = ws.columnInfo(c);
      if (ci == ColumnInfo{}) continue;
      o << " col " << c << " w " << (ci.width ? std::to_string(*ci.width) : "-") << " hidden " << ci.hidden
        << " style " << (ci.style ? describe(book.styles().get(*ci.style)) : "-") << "\n";
    }
    // Only the row line depends on RowInfo. The cells of a row without row info are still listed.
    for (int r = 1; r <= ws.maxRow(); ++r) {
      const RowInfo& ri = ws.rowInfo(r);
      if (!(ri == RowInfo{}))
        o << " row " << r << " h " << (ri.height ? std::to_string(*ri.height) : "-") << " hidden "
          << ri.hidden << " style " << (ri.style ? describe(book.styles().get(*ri.style)) : "-") << "\n";
      for (const CellEntry& e : ws.rowCells(r)) {
        CellAddr a{r, e.col};
        o << " cell " << toA1(a) << " " << describe(e.cell.value);
        // A formula, when present, is printed after "f" in A1 form relative to its own cell's
        // address.
        if (e.cell.formula) o << " f" << e.cell.formula.toA1(a);
        o << " style " << describe(book.styles().get(e.cell.style)) << "\n";
      }
    }
    // Merges and row breaks come after all the cells of their sheet.
    for (const RangeAddr& m : ws.merges()) o << " merge " << toA1(m) << "\n";
    for (int b : ws.rowBreaks()) o << " break before " << b << "\n";
  }
  return o.str();
}

}  // namespace engine::xlsx::testing
