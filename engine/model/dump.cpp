#include "engine/model/dump.h"

#include <cstdio>
#include <ostream>

#include "engine/base/value.h"

namespace engine {

namespace {

// Cell text may hold any character; none of it may reach a terminal as a control sequence.
// C0 controls and DEL are written \xHH, the C1 controls (U+0080 to U+009F, which some
// terminals obey too) \u00HH.
std::string escaped(std::string_view s) {
  std::string r;
  char buf[16];
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\\':
        r += "\\\\";
        continue;
      case '\t':
        r += "\\t";
        continue;
      case '\n':
        r += "\\n";
        continue;
      case '\r':
        r += "\\r";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
      r += buf;
    } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(s[++i])));
      r += buf;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string valueText(const Value& v) {
  if (v.isText()) return escaped(v.asText());
  return v.toDisplayText();
}

std::string colorText(const Color& c) {
  switch (c.kind) {
    case Color::Kind::Auto:
      return "auto";
    case Color::Kind::Indexed:
      return std::to_string(c.index);
    case Color::Kind::Theme:
      return "theme" + std::to_string(c.index);
    case Color::Kind::Rgb: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c.rgb));
      return buf;
    }
  }
  return "auto";
}

std::string formatFields(const Style& s) {
  std::string r;
  if (s.font.color.kind != Color::Kind::Auto) r += "\tfont=" + colorText(s.font.color);
  if (s.fill.pattern != Pattern::None)
    r += "\tfill=" + colorText(s.fill.foreground) +
         (s.fill.pattern == Pattern::Solid ? ""
                                           : "/pattern" + std::to_string(static_cast<int>(s.fill.pattern)));
  if (s.numberFormat != "General") r += "\tformat=" + escaped(s.numberFormat);
  if (!s.locked) r += "\tunlocked";
  return r;
}

const char* visibilityText(Visibility v) {
  switch (v) {
    case Visibility::Visible:
      return "visible";
    case Visibility::Hidden:
      return "hidden";
    case Visibility::VeryHidden:
      return "very-hidden";
  }
  return "visible";
}

std::string protectionText(const Worksheet& sheet) {
  if (!sheet.isProtected()) return "unprotected";
  const auto& o = sheet.protection().options;
  std::string r = "protected";
  if (!o.contents) r += ",no-contents";
  if (o.allowFormattingCells) r += ",formatting-cells";
  if (o.allowFormattingColumns) r += ",formatting-columns";
  if (o.allowFormattingRows) r += ",formatting-rows";
  if (o.allowDeletingRows) r += ",deleting-rows";
  return r;
}

// "\tC12", or "\tC12\tC12:E14" when more than the cursor's cell is selected.
std::string cursorText(const SheetView& v) {
  std::string r = "\t" + toA1(v.activeCell);
  if (v.selection != RangeAddr::cell(v.activeCell)) r += "\t" + toA1(v.selection);
  return r;
}

bool inRange(const DumpOptions& o, CellAddr a) { return !o.range || o.range->contains(a); }

void dumpSheet(Worksheet& sheet, const DumpOptions& o, std::ostream& out) {
  out << "sheet\t" << escaped(sheet.name());
  if (o.formats) out << "\t" << visibilityText(sheet.visibility()) << "\t" << protectionText(sheet);
  out << "\n";
  const auto& styles = sheet.workbook().styles();
  for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row)) {
    for (const auto& e : sheet.rowCells(row)) {
      const CellAddr a{row, e.col};
      if (!inRange(o, a)) continue;
      const bool hasContent = e.cell.formula || !e.cell.value.isEmpty();
      if (!hasContent && !(o.formats && e.cell.style != kDefaultStyle)) continue;
      std::string text =
          o.formulas && e.cell.formula ? escaped(sheet.formulaA1(a)) : valueText(sheet.value(a));
      out << toA1(a) << "\t" << text;
      if (o.formats) out << formatFields(styles.get(e.cell.style));
      out << "\n";
    }
  }
  if (!o.formats) return;
  out << "cursor" << cursorText(sheet.view()) << "\n";
  if (!sheet.view().showHeadings) out << "no-headings\n";
  auto rowWanted = [&](int r) { return !o.range || (r >= o.range->first.row && r <= o.range->last.row); };
  auto colWanted = [&](int c) { return !o.range || (c >= o.range->first.col && c <= o.range->last.col); };
  out << "default-height\t" << formatGeneralNumber(sheet.defaultRowHeight()) << "\n";
  for (int c = 1; c <= sheet.maxColumn(); ++c) {
    const auto& info = sheet.columnInfo(c);
    if (!colWanted(c)) continue;
    if (info.width) out << "width\t" << columnName(c) << "\t" << formatGeneralNumber(*info.width) << "\n";
    if (info.hidden) out << "hidden-column\t" << columnName(c) << "\n";
  }
  for (int r = sheet.nextRow(0); r; r = sheet.nextRow(r)) {
    const auto& info = sheet.rowInfo(r);
    if (!rowWanted(r)) continue;
    if (info.height) out << "height\t" << r << "\t" << formatGeneralNumber(*info.height) << "\n";
    if (info.hidden) out << "hidden-row\t" << r << "\n";
  }
  for (int b : sheet.rowBreaks())
    if (rowWanted(b)) out << "break\t" << b << "\n";
  for (const auto& m : sheet.merges())
    if (!o.range || o.range->intersects(m)) out << "merge\t" << toA1(m) << "\n";
}

}  // namespace

void dumpWorkbook(Workbook& book, const DumpOptions& o, std::ostream& out) {
  // Where the workbook opens: its active sheet, the cursor there, and the selection when it is
  // more than the cursor's cell.
  out << "workbook";
  if (o.formats) out << "\t" << (book.isStructureProtected() ? "structure-protected" : "unprotected");
  out << "\tactive\t" << escaped(book.activeSheet().name()) << cursorText(book.activeSheet().view()) << "\n";
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    Worksheet& sheet = book.sheet(i);
    if (o.sheet && sheet.name() != *o.sheet) continue;
    dumpSheet(sheet, o, out);
  }
}

void listSheets(const Workbook& book, std::ostream& out) {
  for (std::size_t i = 0; i < book.sheetCount(); ++i) out << escaped(book.sheet(i).name()) << "\n";
}

}  // namespace engine
