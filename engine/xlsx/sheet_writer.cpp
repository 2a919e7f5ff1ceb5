// xl/worksheets/sheetN.xml, its elements in the order the schema fixes. sheetData is the
// bulk of every save, so its loop appends to the string directly.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/formula/formula.h"
#include "engine/model/limits.h"
#include "engine/xlsx/ooxml_tables.h"
#include "engine/xlsx/protection_attributes.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// A long long prints as at most 20 characters with its sign, so the 24-byte buffer always holds it
// and the result of to_chars needs no error check.
void appendInt(std::string& s, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

// Writes "AB12" at `p`, which has room for 16 characters; returns the end.
char* putA1(char* p, CellAddr a) {
  char letters[8];
  char* first = letters + sizeof letters;
  // Letters are built from the right end of the buffer in bijective base 26, where 1 is A and
  // there is no zero digit. Column 28 gives (27 % 26) = 1, 'B', then col becomes 27 / 26 = 1,
  // giving 'A', then 0, so "AB". A column of 0 writes no letters.
  for (int col = a.col; col > 0; col = (col - 1) / 26) *--first = static_cast<char>('A' + (col - 1) % 26);
  p = std::copy(first, letters + sizeof letters, p);
  return std::to_chars(p, p + 10, a.row).ptr;
}

// A cell or a block as A1 text, appended; merges number in the hundreds of thousands on a
// sheet of pages, so no string is made for each.
void appendA1(std::string& s, const RangeAddr& r) {
  // putA1 writes only cell addresses, so ranges of whole columns or whole rows take the slower
  // path through toA1.
  if (r.isWholeColumns() || r.isWholeRows()) {
    s += toA1(r);
    return;
  }
  char buf[40];
  char* p = putA1(buf, r.first);
  // A one-cell range is written as a single address, so B2:B2 comes out as "B2"; the 40-byte
  // buffer holds two 16-character addresses and the colon.
  if (r.first != r.last) {
    *p++ = ':';
    p = putA1(p, r.last);
  }
  s.append(buf, p);
}

// Four uppercase hex digits, zero-padded: 0x1A becomes "001A". The fifth byte is room for
// snprintf's terminator.
std::string hex4(std::uint16_t v) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

// The element is left out unless the page fits to a page or the sheet keeps attributes or children
// read from its file. pageSetUpPr is written after any kept children.
void sheetPr(XmlOut& x, const Worksheet& ws, const KeptSheet* kept) {
  bool fit = ws.pageSetup().fitToPage;
  if (!fit && (!kept || (kept->sheetPrAttributes.empty() && kept->sheetPrChildren.empty()))) return;
  x.raw("<sheetPr");
  if (kept) x.raw(kept->sheetPrAttributes).raw('>').raw(kept->sheetPrChildren);
  else x.raw('>');
  if (fit) x.raw("<pageSetUpPr fitToPage=\"1\"/>");
  x.raw("</sheetPr>");
}

void dimension(XmlOut& x, const Worksheet& ws) {
  auto used = ws.usedRange();
  // An empty sheet, which has no used range, still gets a dimension of "A1".
  x.raw("<dimension").attr("ref", used ? toA1(*used) : std::string("A1")).raw("/>");
}

void selection(XmlOut& x, std::string_view pane, const SheetView& v) {
  x.raw("<selection");
  if (!pane.empty()) x.attr("pane", pane);
  x.attr("activeCell", toA1(v.activeCell)).attr("sqref", toA1(v.selection)).raw("/>");
}

void sheetViews(XmlOut& x, const Worksheet& ws, bool tabSelected) {
  const SheetView& v = ws.view();
  x.raw("<sheetViews><sheetView");
  if (!v.showGridLines) x.attr("showGridLines", 0);
  if (!v.showHeadings) x.attr("showRowColHeaders", 0);
  if (tabSelected) x.attr("tabSelected", 1);
  if (v.zoomPercent != 100) x.attr("zoomScale", v.zoomPercent).attr("zoomScaleNormal", v.zoomPercent);
  x.attr("workbookViewId", 0).raw('>');
  std::string_view pane;
  // The pane is named for the part that holds the cursor: rows and columns frozen give
  // bottomRight, rows alone give bottomLeft, and columns alone give topRight. With 2 rows and 1
  // column frozen, topLeftCell is row 3, column 2, that is B3.
  if (v.frozenRows > 0 || v.frozenColumns > 0) {
    pane = v.frozenRows > 0 && v.frozenColumns > 0 ? "bottomRight"
           : v.frozenRows > 0                      ? "bottomLeft"
                                                   : "topRight";
    x.raw("<pane");
    if (v.frozenColumns > 0) x.attr("xSplit", v.frozenColumns);
    if (v.frozenRows > 0) x.attr("ySplit", v.frozenRows);
    x.attr("topLeftCell", toA1(CellAddr{v.frozenRows + 1, v.frozenColumns + 1}))
        .attr("activePane", pane)
        .attr("state", "frozen")
        .raw("/>");
    // The panes that do not hold the cursor get an empty selection, as desktop files have.
    if (pane == "bottomRight") x.raw("<selection pane=\"topRight\"/><selection pane=\"bottomLeft\"/>");
  }
  // Without frozen panes `pane` stays empty, so the selection carries no pane attribute.
  selection(x, pane, v);
  x.raw("</sheetView></sheetViews>");
}

// Both defaults are always written, and the height marked custom: without them a reader
// derives them from its own idea of the default font's metrics.
void sheetFormatPr(XmlOut& x, const Worksheet& ws, const KeptSheet* kept) {
  x.raw("<sheetFormatPr")
      .attrNumber("defaultColWidth", fileColumnWidth(ws.defaultColumnWidth()))
      .attrNumber("defaultRowHeight", ws.defaultRowHeight());
  // A sheet from a file whose rows were sized by its application stays that way.
  if (!kept || kept->defaultHeightCustom) x.attr("customHeight", 1);
  // The deepest outline levels, which readers need to show the outline's buttons.
  int rows = 0, cols = 0;
  // nextRow(0) yields the first stored row and 0 ends the walk, so only stored rows are read.
  for (int r = ws.nextRow(0); r; r = ws.nextRow(r)) rows = std::max<int>(rows, ws.rowInfo(r).outlineLevel);
  for (int c = 1; c <= ws.maxColumn(); ++c) cols = std::max<int>(cols, ws.columnInfo(c).outlineLevel);
  // A level of 0 means no outline on that axis, and the attribute is left out.
  if (rows) x.attr("outlineLevelRow", rows);
  if (cols) x.attr("outlineLevelCol", cols);
  x.raw("/>");
}

// Consecutive columns whose ColumnInfo compares equal are written as one <col min max>, and runs
// of default columns are skipped. The <cols> element is opened only at the first run written, so a
// sheet of default columns writes none. For example, columns 2 to 4 hidden alike, with column 5 at
// the default, give one <col min="2" max="4">.
void cols(XmlOut& x, const Worksheet& ws) {
  bool open = false;
  int n = ws.maxColumn();
  for (int c = 1; c <= n;) {
    const ColumnInfo& info = ws.columnInfo(c);
    int last = c;
    while (last < n && ws.columnInfo(last + 1) == info) ++last;
    if (!(info == ColumnInfo{})) {
      if (!open) x.raw("<cols>"), open = true;
      x.raw("<col").attr("min", c).attr("max", last);
      // The width is always written, from the sheet default when the column has none of its own;
      // customWidth marks only widths the column sets itself.
      x.attrNumber("width", fileColumnWidth(info.width ? *info.width : ws.defaultColumnWidth()));
      if (info.style) x.attr("style", static_cast<long long>(*info.style));
      if (info.hidden) x.attr("hidden", 1);
      if (info.width) x.attr("customWidth", 1);
      if (info.outlineLevel) x.attr("outlineLevel", info.outlineLevel);
      if (info.collapsed) x.attr("collapsed", 1);
      x.raw("/>");
    }
    c = last + 1;
  }
  if (open) x.raw("</cols>");
}

// Writes sheetData straight into the XmlOut's string. rowText_ holds the current row's digits,
// reused in every cell's address, and column names and style attributes are made once each, cached
// by index.
class SheetDataWriter {
public:
  SheetDataWriter(XmlOut& out, SharedStringsOut& strings) : x_(out), s_(out.str()), strings_(strings) {}

  void write(const Worksheet& ws) {
    sheetName_ = &ws.name();
    s_.append("<sheetData>");
    // A row with no cells and default settings writes nothing. row_ and rowText_ are set before
    // row() because cell() reads both.
    for (int r = ws.nextRow(0); r; r = ws.nextRow(r)) {
      auto cells = ws.rowCells(r);
      const RowInfo& info = ws.rowInfo(r);
      if (cells.empty() && info == RowInfo{}) continue;
      row_ = r;
      rowText_.clear();
      appendInt(rowText_, r);
      row(info, cells);
      // Spilling is checked once per row, after the row's element is closed.
      x_.spillIfFull();
    }
    s_.append("</sheetData>");
  }

private:
  const std::string* sheetName_ = nullptr;
  void row(const RowInfo& info, std::span<const CellEntry> cells) {
    s_.append("<row r=\"").append(rowText_).push_back('"');
    // A row style is written with customFormat="1", and an explicit height with customHeight="1".
    if (info.style) {
      s_.append(" s=\"");
      appendInt(s_, *info.style);
      s_.append("\" customFormat=\"1\"");
    }
    if (info.height) {
      s_.append(" ht=\"");
      appendXmlNumber(s_, *info.height);
      s_.push_back('"');
    }
    if (info.hidden) s_.append(" hidden=\"1\"");
    if (info.height) s_.append(" customHeight=\"1\"");
    if (info.fittedHeight || info.outlineLevel || info.collapsed) outside(info);
    // A row with settings but no cells closes itself.
    if (cells.empty()) {
      s_.append("/>");
      return;
    }
    s_.push_back('>');
    for (const CellEntry& e : cells) cell(e.col, e.cell);
    s_.append("</row>");
  }

  // What only files bring: a height the row was fitted to, outline groups.
  void outside(const RowInfo& info) {
    // A fitted height is written as ht only when the row has no explicit height, and without
    // customHeight, so it stays marked as fitted.
    if (!info.height && info.fittedHeight) {
      s_.append(" ht=\"");
      appendXmlNumber(s_, *info.fittedHeight);
      s_.push_back('"');
    }
    if (info.outlineLevel) {
      s_.append(" outlineLevel=\"");
      appendInt(s_, info.outlineLevel);
      s_.push_back('"');
    }
    if (info.collapsed) s_.append(" collapsed=\"1\"");
  }

  // ` s="12"`, made once per style.
  const std::string& styleAttribute(StyleId style) {
    // The cache is indexed by style id and grows to id + 1; an empty string marks an entry not yet
    // made.
    if (style >= styleAttributes_.size()) styleAttributes_.resize(style + 1);
    std::string& text = styleAttributes_[style];
    if (text.empty()) {
      text = " s=\"";
      appendInt(text, style);
      text.push_back('"');
    }
    return text;
  }

  const std::string& columnName(int col) {
    // Same caching as styleAttribute, by column number.
    if (static_cast<std::size_t>(col) >= columnNames_.size()) columnNames_.resize(col + 1);
    std::string& name = columnNames_[col];
    if (name.empty()) name = engine::columnName(col);
    return name;
  }

  void cell(int col, const Cell& c) {
    // The opening of the element made in one piece: there are millions of them on a sheet of
    // pages, and each append to the text checks its room.
    char open[64];
    char* p = open;
    auto put = [&p](std::string_view part) { p = std::copy(part.begin(), part.end(), p); };
    put("<c r=\"");
    put(columnName(col));
    put(rowText_);
    *p++ = '"';
    // The default style is left out, so a plain cell is just <c r="A1">.
    if (c.style != kDefaultStyle) put(styleAttribute(c.style));
    s_.append(open, p);
    const Value& v = c.value;
    // A formula's t comes from its cached value: text gives "str", written inline and escaped
    // rather than through the shared strings, while numbers and empty values take no t.
    if (c.formula) {
      switch (v.type()) {
        case Value::Type::Text:
          s_.append(" t=\"str\"");
          break;
        case Value::Type::Boolean:
          s_.append(" t=\"b\"");
          break;
        case Value::Type::Error:
          s_.append(" t=\"e\"");
          break;
        default:
          break;
      }
      // A kept array formula gets back its t="array" and the range it covered.
      if (auto array = c.formula.keptArrayRange())
        s_.append("><f t=\"array\" ref=\"").append(toA1(*array)).append("\">");
      else s_.append("><f>");
      formulaText_.clear();
      formulas_.append(formulaText_, c.formula, CellAddr{row_, col});
      // Moved by a copy, a formula's references can grow its text past what the reader takes.
      if (limits::formulaTooLong(formulaText_))
        throw std::length_error("the formula of cell " + toA1(CellAddr{row_, col}) + " on sheet '" +
                                *sheetName_ + "' is longer than " +
                                std::to_string(limits::kMaxFormulaLength) +
                                " characters; the file was not saved");
      const std::string_view text = formulaText_;
      // The printed text may begin with '=', which the file's <f> does not hold, so one leading
      // '=' is dropped.
      x_.text(text.substr(text.empty() || text[0] != '=' ? 0 : 1));
      s_.append("</f>");
      if (!v.isEmpty()) {
        s_.append("<v>");
        value(v);
        s_.append("</v>");
      }
      s_.append("</c>");
      return;
    }
    // A value without a formula: text goes into the shared strings and only its index is written,
    // and an empty value closes the element at once.
    switch (v.type()) {
      case Value::Type::Empty:
        s_.append("/>");
        return;
      case Value::Type::Number:
        s_.append("><v>");
        appendXmlNumber(s_, v.asNumber());
        break;
      case Value::Type::Text:
        s_.append(" t=\"s\"><v>");
        appendInt(s_, strings_.add(v.asText()));
        break;
      case Value::Type::Boolean:
        s_.append(" t=\"b\"><v>");
        s_.push_back(v.asBoolean() ? '1' : '0');
        break;
      case Value::Type::Error:
        s_.append(" t=\"e\"><v>");
        s_.append(errorText(v.asError()));
        break;
    }
    s_.append("</v></c>");
  }

  // The cached value under a formula. Text is escaped through x_.text, because it is inline here.
  void value(const Value& v) {
    switch (v.type()) {
      case Value::Type::Number:
        appendXmlNumber(s_, v.asNumber());
        break;
      case Value::Type::Text:
        x_.text(v.asText());
        break;
      case Value::Type::Boolean:
        s_.push_back(v.asBoolean() ? '1' : '0');
        break;
      case Value::Type::Error:
        s_.append(errorText(v.asError()));
        break;
      case Value::Type::Empty:
        break;
    }
  }

  XmlOut& x_;
  std::string& s_;  // x_'s text, appended to directly where nothing needs escaping
  SharedStringsOut& strings_;
  formula::FileTextPrinter formulas_;
  std::string formulaText_;  // reused for every formula
  int row_ = 0;
  std::string rowText_;
  std::vector<std::string> columnNames_;
  std::vector<std::string> styleAttributes_;
};

void passwordAttributes(XmlOut& x, const PasswordHash& h, std::string_view prefix,
                        std::string_view legacyName) {
  // The legacy hash is written as four hex digits. The newer attributes appear only when hashValue
  // is set.
  if (h.legacy) x.attr(legacyName, hex4(*h.legacy));
  if (h.hashValue.empty()) return;
  // With a prefix, the first letter of each name is capitalised after it: prefix "workbook" turns
  // "hashValue" into "workbookHashValue". Sheets pass an empty prefix, so the names stay as they
  // are.
  auto name = [&](std::string_view n) {
    if (prefix.empty()) return std::string(n);
    std::string s(prefix);
    s += static_cast<char>(n[0] - 'a' + 'A');
    s += n.substr(1);
    return s;
  };
  x.attr(name("algorithmName"), h.algorithm)
      .attr(name("hashValue"), h.hashValue)
      .attr(name("saltValue"), h.saltValue)
      .attr(name("spinCount"), static_cast<long long>(h.spinCount));
}

void sheetProtection(XmlOut& x, const SheetProtection& p) {
  if (!p.enabled) return;
  x.raw("<sheetProtection");
  passwordAttributes(x, p.password, "", "password");
  // Only options whose value differs from the file's default are written, so an unchanged option
  // adds no attribute.
  for (const ProtectionAttribute& a : kProtectionAttributes) {
    bool v = a.fileValue(p.options);
    if (v != a.fileDefault) x.attr(a.name, v ? 1 : 0);
  }
  x.raw("/>");
}

void mergeCells(XmlOut& x, const Worksheet& ws) {
  const auto& merges = ws.merges();
  if (merges.empty()) return;
  x.raw("<mergeCells").attr("count", static_cast<long long>(merges.size())).raw('>');
  for (const RangeAddr& r : merges) {
    x.raw("<mergeCell ref=\"");
    // appendA1 writes straight into the output text, and spillIfFull runs after each merge, so a
    // long list of merges makes no string per entry.
    appendA1(x.str(), r);
    x.raw("\"/>");
    x.spillIfFull();
  }
  x.raw("</mergeCells>");
}

void printing(XmlOut& x, const PageSetup& p) {
  // printOptions appears only when centering is on, while pageMargins and pageSetup are always
  // written. scale and fitToWidth/fitToHeight appear only when they differ from 100 and 1.
  if (p.centerHorizontally || p.centerVertically) {
    x.raw("<printOptions");
    if (p.centerHorizontally) x.attr("horizontalCentered", 1);
    if (p.centerVertically) x.attr("verticalCentered", 1);
    x.raw("/>");
  }
  x.raw("<pageMargins")
      .attrNumber("left", p.marginLeft)
      .attrNumber("right", p.marginRight)
      .attrNumber("top", p.marginTop)
      .attrNumber("bottom", p.marginBottom)
      .attrNumber("header", p.marginHeader)
      .attrNumber("footer", p.marginFooter)
      .raw("/>");
  x.raw("<pageSetup").attr("paperSize", p.paperSize);
  if (p.scale != 100) x.attr("scale", p.scale);
  if (p.fitToWidth != 1) x.attr("fitToWidth", p.fitToWidth);
  if (p.fitToHeight != 1) x.attr("fitToHeight", p.fitToHeight);
  x.attr("orientation", p.landscape ? "landscape" : "portrait").raw("/>");
  if (!p.headerText.empty() || !p.footerText.empty()) {
    x.raw("<headerFooter>");
    if (!p.headerText.empty()) x.raw("<oddHeader>").text(p.headerText).raw("</oddHeader>");
    if (!p.footerText.empty()) x.raw("<oddFooter>").text(p.footerText).raw("</oddFooter>");
    x.raw("</headerFooter>");
  }
}

void rowBreaks(XmlOut& x, const Worksheet& ws) {
  const auto& breaks = ws.rowBreaks();
  if (breaks.empty()) return;
  auto n = static_cast<long long>(breaks.size());
  // Every break written is manual (man="1"), so count and manualBreakCount are the same number.
  x.raw("<rowBreaks").attr("count", n).attr("manualBreakCount", n).raw('>');
  // <brk id> is the last row above the break, i.e. the 0-based index of the row it precedes.
  for (int before : breaks)
    x.raw("<brk").attr("id", before - 1).attr("max", kMaxColumns - 1).attr("man", 1).raw("/>");
  x.raw("</rowBreaks>");
}

}  // namespace

std::uint32_t SharedStringsOut::add(const std::string& text) {
  // references_ counts every use, for the sst count, and a repeated text returns its first index:
  // adding "a", "b", "a" returns 0, 1 and 0, with 3 references and 2 unique strings.
  ++references_;
  auto [it, added] = index_.emplace(text, static_cast<std::uint32_t>(list_.size()));
  // list_ keeps the address of the caller's string, so that string must live until
  // writeSharedStringsPart has run.
  if (added) list_.push_back(&text);
  return it->second;
}

std::string writeSheetPart(const Worksheet& ws, bool tabSelected, SharedStringsOut& strings,
                           const KeptSheet* kept, bool cellsMoved, PieceSink* spill) {
  XmlOut x(spill);
  if (x.spills()) {
    // When pieces spill out, the string only ever holds about one piece, plus room for a row that
    // overruns it.
    x.str().reserve(XmlOut::kPieceSize + 64 * 1024);
  } else {
    // Reserved once: growing a string of a hundred megabytes copies it every time.
    std::size_t cells = 0, rows = 0;
    for (int r = ws.nextRow(0); r; r = ws.nextRow(r)) cells += ws.rowCells(r).size(), ++rows;
    // The estimate is 48 bytes per cell and per row: 10000 cells in 1000 rows reserve 4096 +
    // 480000 + 48000 = 532096 bytes.
    x.str().reserve(4096 + cells * 48 + rows * 48);
  }
  x.raw(kXmlDeclaration)
      .raw("<worksheet")
      .attr("xmlns", kMainNamespace)
      .attr("xmlns:r", kRelationshipsNamespace);
  if (kept) x.raw(keptNamespaces(kept->rootNamespaces)).raw(kept->rootAttributes);
  x.raw('>');
  KeptEmitter k(x, KeptParent::Worksheet, kept ? &kept->elements : nullptr);
  // When cells have moved, kept elements for which refersToCells holds are dropped rather than
  // written back.
  if (cellsMoved) k.skipIf([](const KeptElement& e) { return refersToCells(e.name); });
  sheetPr(x, ws, kept);
  dimension(x, ws);
  sheetViews(x, ws, tabSelected);
  sheetFormatPr(x, ws, kept);
  cols(x, ws);
  SheetDataWriter(x, strings).write(ws);
  // The calls follow the schema's order of elements; each k.before names the element written next,
  // and k.rest comes last.
  k.before("sheetProtection");
  sheetProtection(x, ws.protection());
  k.before("mergeCells");
  mergeCells(x, ws);
  k.before("printOptions");
  printing(x, ws.pageSetup());
  k.before("rowBreaks");
  rowBreaks(x, ws);
  k.rest();
  x.raw("</worksheet>");
  return x.take();
}

std::string writeSharedStringsPart(const SharedStringsOut& strings) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw("<sst")
      .attr("xmlns", kMainNamespace)
      .attr("count", static_cast<long long>(strings.references()))
      .attr("uniqueCount", static_cast<long long>(strings.strings().size()))
      .raw('>');
  for (const std::string* s : strings.strings()) {
    // The xml:space="preserve" attribute is added only where needsPreserve says the text requires
    // it.
    x.raw(XmlOut::needsPreserve(*s) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
    x.text(*s).raw("</t></si>");
  }
  x.raw("</sst>");
  return x.take();
}

}  // namespace engine::xlsx
