// The worksheet part, element by element. Checks everything that can be checked without the
// model (references inside the sheet, style and shared-string indexes, numbers) and leaves
// the rest to whoever applies the events.
#include "engine/xlsx/sheet_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/base/dates.h"
#include "engine/xlsx/ooxml_tables.h"
#include "engine/xlsx/protection_attributes.h"
#include "engine/xlsx/xml_reader.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// Heights and widths beyond what the model accepts are clamped, not refused: a file that
// says 500 points means "as tall as possible".
constexpr double kMaxRowHeight = 409;
constexpr double kMaxColumnWidth = 255;

// "B3" -> {3, 2}. Stricter than parseA1Cell (no "$"), which is what cell r attributes are.
std::optional<CellAddr> parseCellRef(std::string_view s) {
  // Letters are read in either case (| 0x20 lowers them) as base-26 digits, e.g. "AB12": col =
  // 1*26 + 2 = 28, row 12, giving {12, 28}; each step is checked against the sheet's limits, so
  // the numbers never overflow.
  std::size_t i = 0;
  long long col = 0, row = 0;
  while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) {
    col = col * 26 + ((s[i] | 0x20) - 'a' + 1);
    if (col > kMaxColumns) return std::nullopt;
    ++i;
  }
  std::size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    row = row * 10 + (s[i] - '0');
    if (row > kMaxRows) return std::nullopt;
    ++i;
  }
  // At least one letter, at least one digit, nothing after them, and a row of at least 1: "A0",
  // "12" and "B3x" are all refused.
  if (digits == 0 || i == digits || i != s.size() || row < 1) return std::nullopt;
  return CellAddr{static_cast<int>(row), static_cast<int>(col)};
}

// ISO 8601 "2020-01-05T12:00:00" (t="d" cells) to a serial number.
std::optional<double> isoDateSerial(std::string_view s) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  // Only year, month and day are required; missing time fields stay 0, e.g. "2020-01-05T12:00:00"
  // adds 43200 / 86400 = 0.5 to the date's serial.
  int n = std::sscanf(std::string(s).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss);
  if (n < 3 || !isValidDate(y, m, d)) return std::nullopt;
  auto serial = dateSerial(y, m, d);
  if (!serial) return std::nullopt;
  return *serial + (hh * 3600 + mm * 60 + ss) / 86400;
}

// Turns parser callbacks into SheetEvents passed to emit_ in document order, and gathers the
// sheet-wide values in `settings`, which parseSheet hands back once the whole part has been read.
class SheetParser : public XmlHandler {
public:
  SheetParser(const std::vector<Value>& strings, const std::vector<StyleId>& styles, SheetSettings initial,
              const std::function<void(SheetEvent&&)>& emit)
      : settings(std::move(initial)),
        initialColumnWidth_(settings.defaultColumnWidth.value_or(8.43)),
        strings_(strings),
        styles_(styles),
        emit_(emit) {}

  SheetSettings settings;

  // depth_ grows on every start and falls on every end, so 1 is the root; cells and rows are
  // tested before keptOutside because they are by far the most frequent elements, and keptOutside
  // runs only for the root, its children and theirs.
  void start(std::string_view name, const XmlAttrs& a) override {
    ++depth_;
    if (inCell_) return cellChild(name, a);
    if (name == "c") return cellStart(a);
    if (name == "row") return rowStart(a);
    if (depth_ <= 3 && keptOutside(name, a)) return;
    if (name == "col") return column(a);
    if (name == "sheetView") return sheetView(a);
    if (name == "pane") return pane(a);
    if (name == "selection") return selection(a);
    if (name == "sheetFormatPr") return sheetFormat(a);
    if (name == "pageSetUpPr") {
      settings.page.fitToPage = a.flag("fitToPage", false);
      return;
    }
    if (name == "sheetProtection") return sheetProtection(a);
    if (name == "mergeCell") return mergeCell(a);
    if (name == "printOptions") {
      settings.page.centerHorizontally = a.flag("horizontalCentered", false);
      settings.page.centerVertically = a.flag("verticalCentered", false);
      return;
    }
    if (name == "pageMargins") return pageMargins(a);
    if (name == "pageSetup") return pageSetup(a);
    if (name == "oddHeader" || name == "oddFooter") {
      collect_ = true;
      text_.clear();
      return;
    }
    if (name == "rowBreaks") {
      inRowBreaks_ = true;
      return;
    }
    // brk counts only inside rowBreaks; the flag is cleared when rowBreaks ends.
    if (name == "brk" && inRowBreaks_) return rowBreak(a);
  }

  void end(std::string_view name) override {
    --depth_;
    // Inside a cell, the end of v, f or t takes the text collected since its start; other ends
    // inside the cell change nothing.
    if (inCell_) {
      if (name == "c") return cellEnd();
      if (name == "v") {
        value_ = text_;
        hasValue_ = true;
        collect_ = false;
      } else if (name == "f") {
        unescapeOoxml(text_);
        cell_.formula = text_;
        cell_.hasFormula = true;
        collect_ = false;
      } else if (name == "t" && inInline_) {
        inline_ += text_;
        collect_ = false;
      } else if (name == "is") inInline_ = false;
      return;
    }
    // Header and footer text is unescaped once, when its element ends.
    if (name == "oddHeader" || name == "oddFooter") {
      unescapeOoxml(text_);
      (name == "oddHeader" ? settings.page.headerText : settings.page.footerText) = text_;
      collect_ = false;
    } else if (name == "rowBreaks") {
      inRowBreaks_ = false;
    } else if (name == "sheetView") {
      // Ending the first sheetView stops pane and selection elements from changing the view.
      inFirstView_ = false;
    }
  }

  void text(std::string_view t) override {
    if (collect_) text_.append(t);
  }

private:
  [[noreturn]] static void bad(const std::string& what) { throw BadContent(what); }

  // The root, its children and those of sheetPr: what the model does not hold is kept as
  // it stands. Returns whether the element was kept (its content then never arrives here).
  bool keptOutside(std::string_view name, const XmlAttrs& a) {
    // Relies on settings.kept being set, which parseSheet does before building the parser.
    KeptSheet& k = *settings.kept;
    if (depth_ == 1) {
      // The root itself is still handled normally; only its in-scope namespaces and the attributes
      // whose names contain '\x01' are recorded as text.
      k.rootNamespaces = namespacesInScope();
      for (const char** p = a.raw(); p && *p; p += 2)
        if (std::string_view(p[0]).find('\x01') != std::string_view::npos)  // mc:Ignorable and the like
          k.rootAttributes +=
              attributesText(XmlAttrs(std::array<const char*, 3>{p[0], p[1], nullptr}.data()));
      return false;
    }
    // At depth 3, only children of sheetPr other than pageSetUpPr are kept; children of every
    // other root child are handled by start.
    if (depth_ == 3) {
      if (!inSheetPr_ || name == "pageSetUpPr") return false;
      // A kept element is consumed whole, its end never reaching end(), so the depth counted for
      // it is taken back here.
      --depth_;
      keepElement(k.sheetPrChildren);
      return true;
    }
    // Set anew for each child of the root, so it is true only while the current child is sheetPr.
    inSheetPr_ = name == "sheetPr";
    if (inSheetPr_) k.sheetPrAttributes = attributesText(a);
    // An element the schema table knows records its slot; an unknown one gets the slot after the
    // last known element before it, so parseSheet's stable sort puts it right behind that element,
    // and its name stays empty.
    int slot = schemaSlot(KeptParent::Worksheet, name);
    if (slot >= 0) lastSlot_ = slot;
    if (isHeld(name)) return false;
    --depth_;
    KeptElement& e = k.elements.emplace_back();
    e.slot = slot >= 0 ? slot : lastSlot_ + 1;
    if (slot >= 0) e.name = name;
    keepElement(e.xml);
    return true;
  }

  static bool isHeld(std::string_view n) {
    return n == "sheetPr" || n == "dimension" || n == "sheetViews" || n == "sheetFormatPr" || n == "cols" ||
           n == "sheetData" || n == "sheetProtection" || n == "mergeCells" || n == "printOptions" ||
           n == "pageMargins" || n == "pageSetup" || n == "headerFooter" || n == "rowBreaks";
  }

  StyleId style(std::string_view xfText) {
    long long xf = -1;
    // A missing, negative, non-numeric or too-large index throws BadContent, which names the index
    // text.
    auto r = std::from_chars(xfText.data(), xfText.data() + xfText.size(), xf);
    if (r.ec != std::errc() || xf < 0 || static_cast<std::size_t>(xf) >= styles_.size())
      bad("style index " + std::string(xfText) + " is not defined in the styles part");
    return styles_[static_cast<std::size_t>(xf)];
  }

  static CellAddr cellRef(std::string_view ref) {
    auto a = parseCellRef(ref);
    if (!a) bad("cell reference \"" + std::string(ref) + "\" is outside the sheet or not a cell reference");
    return *a;
  }

  static RangeAddr rangeRef(std::string_view ref) {
    auto r = parseA1Range(ref);
    // Reversed ranges such as "B2:A1" are refused along with unparsable ones.
    if (!r || r->first.row > r->last.row || r->first.col > r->last.col)
      bad("range \"" + std::string(ref) + "\" is outside the sheet or not a range");
    return *r;
  }

  SheetEvent event(SheetEvent::Kind kind) {
    SheetEvent e;
    e.kind = kind;
    e.line = line();
    return e;
  }

  void rowStart(const XmlAttrs& a) {
    // Without r the row is the one after the previous row (1 for the first); col_ is reset so that
    // cells without r start at column 1.
    long long r = a.integer("r", row_ + 1);
    if (r < 1 || r > kMaxRows) bad("row " + std::string(a.get("r")) + " is outside the sheet");
    row_ = static_cast<int>(r);
    col_ = 0;
    SheetEvent e = event(SheetEvent::Kind::Row);
    e.at.row = row_;
    // ht with customHeight is a custom height; ht without it is a fitted height; both are clamped
    // to 0..409.
    if (a.flag("customHeight", false) && a.find("ht"))
      e.size = std::clamp(a.number("ht", 0), 0.0, kMaxRowHeight);
    else if (a.find("ht")) e.fittedSize = std::clamp(a.number("ht", 0), 0.0, kMaxRowHeight);
    e.outlineLevel = static_cast<std::uint8_t>(std::clamp<long long>(a.integer("outlineLevel", 0), 0, 7));
    e.collapsed = a.flag("collapsed", false);
    // A row's style counts only when customFormat is set.
    if (a.flag("customFormat", false) && a.find("s")) e.hasStyle = true, e.style = style(a.get("s"));
    e.hidden = a.flag("hidden", false);
    // A row with nothing of its own emits no event; its cells still follow.
    if (e.size || e.hasStyle || e.hidden || e.fittedSize || e.outlineLevel || e.collapsed)
      emit_(std::move(e));
  }

  // The hot path of a load: one pass over the attributes of <c>.
  void cellStart(const XmlAttrs& a) {
    cell_ = event(SheetEvent::Kind::Cell);
    const char* ref = nullptr;
    const char* styleText = nullptr;
    typeText_ = "n";
    // Attributes come as null-terminated name/value pairs; only the one-letter names are looked
    // at.
    for (const char** p = a.raw(); *p; p += 2) {
      const char* n = p[0];
      if (n[0] == '\0' || n[1] != '\0') continue;  // r, s and t have one letter and no prefix
      if (n[0] == 'r') ref = p[1];
      else if (n[0] == 's') styleText = p[1];
      else if (n[0] == 't') typeText_ = p[1];
    }
    if (ref) {
      cell_.at = cellRef(ref);
      // Once a row has been seen, an explicit reference must lie in it.
      if (row_ > 0 && cell_.at.row != row_)
        bad("cell " + std::string(ref) + " lies outside its row " + std::to_string(row_));
    } else {
      if (row_ == 0) bad("a cell without a reference lies outside any row");
      // A cell without r takes the column after the previous cell of its row, e.g. after B3 it
      // becomes C3.
      cell_.at = CellAddr{row_, col_ + 1};
      if (cell_.at.col > kMaxColumns)
        bad("a cell of row " + std::to_string(row_) + " lies beyond the last column");
    }
    col_ = cell_.at.col;
    if (styleText) cell_.hasStyle = true, cell_.style = style(styleText);
    inCell_ = true;
    // Resets the per-cell state left by the previous cell; the type already defaulted to "n"
    // above.
    hasValue_ = inInline_ = false;
    value_.clear();
    inline_.clear();
  }

  void cellChild(std::string_view name, const XmlAttrs& a) {
    if (name == "v" || name == "f" || (name == "t" && inInline_)) {
      collect_ = true;
      text_.clear();
    }
    if (name == "f") {
      std::string_view t = a.get("t", "normal");
      // A shared group's first cell carries the text; its followers carry none.
      if (t == "shared") {
        // A shared formula without si keeps -1 and so counts as not shared.
        cell_.sharedIndex = a.integer("si", -1);
      } else if (t == "array") {
        // An array formula without ref covers only its own cell.
        cell_.arrayRange = rangeRef(a.get("ref", toA1(cell_.at)));
      } else if (t == "dataTable") {
        dataTable_ = true;  // a what-if table: its values stand, the model has no such formula
      }
    } else if (name == "is") {
      inInline_ = true;
    } else if (name == "rPh") {
      inInline_ = false;  // phonetic runs are not part of the text
    }
  }

  Value cachedValue() {
    // An empty <v/> says no more than no <v> at all, except for a formula's empty text.
    if (hasValue_ && value_.empty() && typeText_ != "str") hasValue_ = false;
    if (typeText_ == "s") {
      if (!hasValue_) return {};
      long long i = -1;
      // A failed parse leaves i at -1, which the check below refuses.
      std::from_chars(value_.data(), value_.data() + value_.size(), i);
      if (i < 0 || static_cast<std::size_t>(i) >= strings_.size())
        bad("cell " + toA1(cell_.at) + " refers to shared string " + value_ + ", which does not exist");
      return strings_[static_cast<std::size_t>(i)];
    }
    if (typeText_ == "inlineStr") {
      unescapeOoxml(inline_);
      return Value::text(inline_);
    }
    if (!hasValue_) return {};
    if (typeText_ == "str") {
      unescapeOoxml(value_);
      return Value::text(value_);
    }
    if (typeText_ == "b") return Value::boolean(value_ == "1" || value_ == "true");
    // Unrecognised error text becomes ErrorCode::NA.
    if (typeText_ == "e") return Value::error(parseErrorText(value_).value_or(ErrorCode::NA));
    if (typeText_ == "d") {
      if (auto serial = isoDateSerial(value_)) return Value::number(*serial);
      bad("cell " + toA1(cell_.at) + " holds \"" + value_ + "\", which is not a date");
    }
    // Numbers must use the whole text and be finite: "12abc" fails the end check and "1e999" fails
    // the parse.
    double d = 0;
    auto r = std::from_chars(value_.data(), value_.data() + value_.size(), d);
    if (r.ec != std::errc() || r.ptr != value_.data() + value_.size() || !std::isfinite(d))
      bad("cell " + toA1(cell_.at) + " holds \"" + value_ + "\", which is not a number");
    return Value::number(d);
  }

  // Some producers write constants as formulas: TRUE() and FALSE() for booleans (having no
  // boolean cells of their own) and the bare error text for an error constant.
  bool isConstantFormula() const {
    std::string_view f = cell_.formula;
    if (typeText_ == "b") return f == "TRUE()" || f == "FALSE()" || f == "true()" || f == "false()";
    if (typeText_ == "e") return parseErrorText(f).has_value();
    return false;
  }

  void cellEnd() {
    inCell_ = false;
    collect_ = false;
    cell_.value = cachedValue();
    // Data-table cells and constant formulas are emitted as plain values with their cached result;
    // the formula text stays in the event but hasFormula is false.
    if (dataTable_ || isConstantFormula()) cell_.hasFormula = false;
    dataTable_ = false;
    // Even an empty <c> is a cell: with style 0 it overrides its row's or column's format.
    emit_(std::move(cell_));
  }

  void column(const XmlAttrs& a) {
    // max defaults to min and is cut at the last column, while min itself must lie in the sheet,
    // e.g. min="3" with no max gives columns 3..3.
    long long first = a.integer("min", 0), last = std::min<long long>(a.integer("max", first), kMaxColumns);
    if (first < 1 || first > kMaxColumns || last < first)
      bad("column range " + std::string(a.get("min")) + ":" + std::string(a.get("max")) +
          " is outside the sheet");
    SheetEvent e = event(SheetEvent::Kind::Columns);
    e.at.col = static_cast<int>(first);
    e.last.col = static_cast<int>(last);
    if (a.find("width")) {
      double width = modelColumnWidth(a.number("width", 0));
      // Without customWidth, a width that is the sheet's default says nothing.
      double sheetDefault = settings.defaultColumnWidth.value_or(initialColumnWidth_);
      // customWidth, when absent, defaults to whether the width differs from the sheet's default
      // width, which sheetFormatPr sets before cols.
      if (a.flag("customWidth", width != sheetDefault)) e.size = std::clamp(width, 0.0, kMaxColumnWidth);
    }
    if (a.find("style")) e.hasStyle = true, e.style = style(a.get("style"));
    e.hidden = a.flag("hidden", false);
    e.outlineLevel = static_cast<std::uint8_t>(std::clamp<long long>(a.integer("outlineLevel", 0), 0, 7));
    e.collapsed = a.flag("collapsed", false);
    emit_(std::move(e));
  }

  void sheetView(const XmlAttrs& a) {
    // Later windows' sheetView elements, and their panes and selections, are ignored.
    if (sawView_) return;  // only the first window's view is kept
    sawView_ = true;
    SheetView& v = settings.view;
    v.showGridLines = a.flag("showGridLines", true);
    v.showHeadings = a.flag("showRowColHeaders", true);
    v.zoomPercent = static_cast<int>(std::clamp<long long>(a.integer("zoomScale", 100), 10, 400));
    inFirstView_ = true;
  }

  void pane(const XmlAttrs& a) {
    if (!inFirstView_) return;
    // activePane_ is recorded even for a plain split, so that selection still picks the active
    // pane's selection.
    std::string_view state = a.get("state", "split");
    activePane_ = a.get("activePane", "topLeft");
    if (state != "frozen" && state != "frozenSplit") return;
    auto split = [&](std::string_view n, int max) {
      // Clamped to 0..max-1, so at least one row and one column stay unfrozen, e.g. ySplit="3"
      // freezes 3 rows.
      return static_cast<int>(std::clamp<double>(a.number(n, 0), 0, max - 1));
    };
    settings.view.frozenColumns = split("xSplit", kMaxColumns);
    settings.view.frozenRows = split("ySplit", kMaxRows);
  }

  void selection(const XmlAttrs& a) {
    // Only the selection of the active pane in the first view counts.
    if (!inFirstView_ || a.get("pane", "topLeft") != activePane_) return;
    SheetView& v = settings.view;
    if (const char* cell = a.find("activeCell")) v.activeCell = cellRef(cell);
    std::string_view sqref = a.get("sqref");
    // e.g. "A1:B2 D4" keeps "A1:B2".
    sqref = sqref.substr(0, sqref.find(' '));  // several areas: the model keeps one
    // With no sqref the selection is the active cell alone.
    v.selection = sqref.empty() ? RangeAddr::cell(v.activeCell) : rangeRef(sqref);
  }

  void sheetFormat(const XmlAttrs& a) {
    settings.kept->defaultHeightCustom = a.flag("customHeight", false);
    if (a.find("defaultRowHeight"))
      settings.defaultRowHeight = std::clamp(a.number("defaultRowHeight", 14.25), 0.0, kMaxRowHeight);
    if (a.find("defaultColWidth"))
      settings.defaultColumnWidth =
          std::clamp(modelColumnWidth(a.number("defaultColWidth", 0)), 0.0, kMaxColumnWidth);
  }

  void sheetProtection(const XmlAttrs& a) {
    SheetProtection p;
    for (const ProtectionAttribute& attr : kProtectionAttributes)
      attr.set(p.options, a.flag(attr.name, attr.fileDefault));
    p.password = readPasswordHash(a, "", "password");
    // Protection of contents, objects or scenarios, or a password, is protection; an
    // element that protects nothing (sheet="0" and no more) is not.
    p.enabled = p.options.contents || p.options.drawingObjects || p.options.scenarios || !p.password.empty();
    // Protection that protects nothing and has no password leaves settings.protection empty.
    if (p.enabled) settings.protection = p;
  }

  void mergeCell(const XmlAttrs& a) {
    RangeAddr r = rangeRef(a.get("ref"));
    SheetEvent e = event(SheetEvent::Kind::Merge);
    e.at = r.first;
    e.last = r.last;
    emit_(std::move(e));
  }

  void pageMargins(const XmlAttrs& a) {
    PageSetup& p = settings.page;
    // Absent margins keep the values the initial settings gave.
    p.marginLeft = a.number("left", p.marginLeft);
    p.marginRight = a.number("right", p.marginRight);
    p.marginTop = a.number("top", p.marginTop);
    p.marginBottom = a.number("bottom", p.marginBottom);
    p.marginHeader = a.number("header", p.marginHeader);
    p.marginFooter = a.number("footer", p.marginFooter);
  }

  void pageSetup(const XmlAttrs& a) {
    PageSetup& p = settings.page;
    p.paperSize = static_cast<int>(a.integer("paperSize", 1));  // the schema's default: Letter
    p.scale = static_cast<int>(std::clamp<long long>(a.integer("scale", 100), 10, 400));
    p.fitToWidth = static_cast<int>(std::clamp<long long>(a.integer("fitToWidth", 1), 0, 32767));
    p.fitToHeight = static_cast<int>(std::clamp<long long>(a.integer("fitToHeight", 1), 0, 32767));
    // Any orientation other than "landscape", or none, is portrait.
    p.landscape = a.get("orientation") == "landscape";
  }

  // <brk id> is the last row above the break: the break comes before row id + 1.
  void rowBreak(const XmlAttrs& a) {
    if (!a.flag("man", false)) return;  // automatic breaks are the reader's to compute
    long long id = a.integer("id", -1);
    // id must leave room for row id + 1 inside the sheet, e.g. id 10 puts the break before row 11.
    if (id < 1 || id >= kMaxRows)
      bad("page break after row " + std::string(a.get("id")) + " is outside the sheet");
    SheetEvent e = event(SheetEvent::Kind::RowBreak);
    e.at.row = static_cast<int>(id) + 1;
    emit_(std::move(e));
  }

  double initialColumnWidth_;
  const std::vector<Value>& strings_;
  const std::vector<StyleId>& styles_;
  const std::function<void(SheetEvent&&)>& emit_;

  // row_ is the last row seen (0 before any), col_ the column of the last cell in that row.
  int row_ = 0, col_ = 0;
  bool inCell_ = false, inInline_ = false, collect_ = false, inRowBreaks_ = false;
  bool hasValue_ = false, dataTable_ = false;
  bool sawView_ = false, inFirstView_ = false;
  // lastSlot_ is the schema slot of the last known root child, used to place unknown ones.
  int depth_ = 0, lastSlot_ = 0;
  bool inSheetPr_ = false;
  // Reused for every cell: filled from cellStart to cellEnd, then moved out.
  SheetEvent cell_;
  std::string typeText_, value_, inline_, text_;
  std::string activePane_ = "topLeft";
};

}  // namespace

SheetSettings parseSheet(const XmlPieces& xml, const std::string& part, const std::vector<Value>& strings,
                         const std::vector<StyleId>& styles, const ReadContext& ctx, SheetSettings initial,
                         const std::function<void(SheetEvent&&)>& emit) {
  // Each parse starts from empty kept data, which keptOutside requires to exist.
  initial.kept = std::make_shared<KeptSheet>();
  SheetParser p(strings, styles, std::move(initial), emit);
  parseXmlPieces(xml, p, ctx.file, part, ctx.limits.maxXmlDepth);
  // Kept elements are put in schema order; a stable sort keeps file order among equal slots, so
  // several unknown elements after one known element stay in sequence.
  std::stable_sort(p.settings.kept->elements.begin(), p.settings.kept->elements.end(),
                   [](const KeptElement& a, const KeptElement& b) { return a.slot < b.slot; });
  return std::move(p.settings);
}

}  // namespace engine::xlsx
