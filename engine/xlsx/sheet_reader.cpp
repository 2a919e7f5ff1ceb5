// xl/worksheets/sheetN.xml into a Worksheet. Streaming: a cell goes into the model as soon as
// its </c> is read, so a large sheet never exists twice in memory.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "engine/base/dates.h"
#include "engine/xlsx/ooxml_tables.h"
#include "engine/xlsx/protection_attributes.h"
#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/xml_reader.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// The longest formula desktop spreadsheets accept; longer text is hostile, not a formula.
constexpr std::size_t kMaxFormulaLength = 8192;
// Heights and widths beyond what the model accepts are clamped, not refused: a file that
// says 500 points means "as tall as possible".
constexpr double kMaxRowHeight = 409;
constexpr double kMaxColumnWidth = 255;

// "B3" -> {3, 2}. Stricter than parseA1Cell (no "$"), which is what cell r attributes are.
std::optional<CellAddr> parseCellRef(std::string_view s) {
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
  if (digits == 0 || i == digits || i != s.size() || row < 1) return std::nullopt;
  return CellAddr{static_cast<int>(row), static_cast<int>(col)};
}

// An upper bound of the nesting a formula's text can produce, found without parsing it, so
// a hostile formula is refused before a recursive parser meets it.
int nestingEstimate(std::string_view text) {
  int depth = 0, deepest = 0, unary = 0;
  bool inString = false;
  for (char c : text) {
    if (c == '"') inString = !inString;
    if (inString) continue;
    if (c == '(') deepest = std::max(deepest, ++depth);
    else if (c == ')') --depth;
    if (c == '-' || c == '+') deepest = std::max(deepest, depth + ++unary);
    else if (c != ' ') unary = 0;
  }
  return deepest;
}

// Function names newer than the file format's first version carry a prefix in the file.
std::string withoutFunctionPrefixes(std::string text) {
  for (std::string_view prefix : {"_xlfn._xlws.", "_xlfn.", "_xlws."}) {
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  }
  return text;
}

// ISO 8601 "2020-01-05T12:00:00" (t="d" cells) to a serial number.
std::optional<double> isoDateSerial(std::string_view s) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  int n = std::sscanf(std::string(s).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss);
  if (n < 3 || !isValidDate(y, m, d)) return std::nullopt;
  auto serial = dateSerial(y, m, d);
  if (!serial) return std::nullopt;
  return *serial + (hh * 3600 + mm * 60 + ss) / 86400;
}

class SheetHandler : public XmlHandler {
public:
  SheetHandler(Worksheet& ws, const std::vector<Value>& strings, const std::vector<StyleId>& styles,
               const ReadContext& ctx, const std::string& part)
      : ws_(ws), strings_(strings), styles_(styles), ctx_(ctx), part_(part) {}

  std::optional<SheetProtection> protection;
  int formulasNotUnderstood = 0;
  std::string firstNotUnderstood;

  void start(std::string_view name, const XmlAttrs& a) override {
    if (inCell_) return cellChild(name, a);
    if (name == "row") return rowStart(a);
    if (name == "c") return cellStart(a);
    if (name == "col") return column(a);
    if (name == "sheetView") return sheetView(a);
    if (name == "pane") return pane(a);
    if (name == "selection") return selection(a);
    if (name == "sheetFormatPr") return sheetFormat(a);
    if (name == "pageSetUpPr") { ws_.pageSetup().fitToPage = a.flag("fitToPage", false); return; }
    if (name == "sheetProtection") return sheetProtection(a);
    if (name == "mergeCell") return mergeCell(a);
    if (name == "printOptions") { ws_.pageSetup().centerHorizontally = a.flag("horizontalCentered", false); return; }
    if (name == "pageMargins") return pageMargins(a);
    if (name == "pageSetup") return pageSetup(a);
    if (name == "oddHeader" || name == "oddFooter") { collect_ = true; text_.clear(); return; }
    if (name == "rowBreaks") { inRowBreaks_ = true; return; }
    if (name == "brk" && inRowBreaks_) return rowBreak(a);
  }

  void end(std::string_view name) override {
    if (inCell_) {
      if (name == "c") return cellEnd();
      if (name == "v") { value_ = text_; hasValue_ = true; collect_ = false; }
      else if (name == "f") { formula_ = text_; hasFormula_ = true; collect_ = false; }
      else if (name == "t" && inInline_) { inline_ += text_; collect_ = false; }
      else if (name == "is") inInline_ = false;
      return;
    }
    if (name == "oddHeader" || name == "oddFooter") {
      unescapeOoxml(text_);
      (name == "oddHeader" ? ws_.pageSetup().headerText : ws_.pageSetup().footerText) = text_;
      collect_ = false;
    } else if (name == "rowBreaks") {
      inRowBreaks_ = false;
    } else if (name == "sheetView") {
      inFirstView_ = false;
    }
  }

  void text(std::string_view t) override {
    if (collect_) text_.append(t);
  }

private:
  [[noreturn]] void bad(const std::string& what) { throw BadContent(what); }

  StyleId style(long long xf) {
    if (xf < 0 || static_cast<std::size_t>(xf) >= styles_.size())
      bad("style index " + std::to_string(xf) + " is not defined in the styles part");
    return styles_[static_cast<std::size_t>(xf)];
  }

  CellAddr cellRef(std::string_view ref) {
    auto a = parseCellRef(ref);
    if (!a) bad("cell reference \"" + std::string(ref) + "\" is outside the sheet or not a cell reference");
    return *a;
  }

  RangeAddr rangeRef(std::string_view ref) {
    auto r = parseA1Range(ref);
    if (!r || r->first.row > r->last.row || r->first.col > r->last.col)
      bad("range \"" + std::string(ref) + "\" is outside the sheet or not a range");
    return *r;
  }

  void rowStart(const XmlAttrs& a) {
    long long r = a.integer("r", row_ + 1);
    if (r < 1 || r > kMaxRows) bad("row " + std::string(a.get("r")) + " is outside the sheet");
    row_ = static_cast<int>(r);
    col_ = 0;
    if (a.flag("customHeight", false) && a.find("ht"))
      ws_.setRowHeight(row_, row_, std::clamp(a.number("ht", 0), 0.0, kMaxRowHeight));
    if (a.flag("customFormat", false) && a.find("s")) ws_.setRowStyle(row_, row_, style(a.integer("s", 0)));
    if (a.flag("hidden", false)) ws_.setRowsHidden(row_, row_, true);
  }

  void cellStart(const XmlAttrs& a) {
    CellAddr at;
    if (const char* r = a.find("r")) {
      at = cellRef(r);
      if (row_ > 0 && at.row != row_) bad("cell " + std::string(r) + " lies outside its row " + std::to_string(row_));
    } else {
      if (row_ == 0) bad("a cell without a reference lies outside any row");
      at = CellAddr{row_, col_ + 1};
      if (at.col > kMaxColumns) bad("a cell of row " + std::to_string(row_) + " lies beyond the last column");
    }
    cell_ = at;
    col_ = at.col;
    cellStyle_ = a.find("s") ? style(a.integer("s", 0)) : kDefaultStyle;
    hasStyle_ = a.find("s") != nullptr;
    type_ = a.get("t", "n");
    inCell_ = true;
    hasValue_ = hasFormula_ = inInline_ = false;
    value_.clear();
    formula_.clear();
    inline_.clear();
    sharedIndex_ = -1;
    sharedRef_ = false;
  }

  void cellChild(std::string_view name, const XmlAttrs& a) {
    if (name == "v" || name == "f" || (name == "t" && inInline_)) {
      collect_ = true;
      text_.clear();
    }
    if (name == "f") {
      std::string_view t = a.get("t", "normal");
      if (t == "shared") {
        sharedIndex_ = a.integer("si", -1);
        sharedRef_ = a.find("ref") != nullptr;
      } else if (t == "dataTable") {
        sharedIndex_ = -2;  // a what-if table: its values stand, the model has no such formula
      }
    } else if (name == "is") {
      inInline_ = true;
    } else if (name == "rPh") {
      inInline_ = false;  // phonetic runs are not part of the text
    }
  }

  Value cachedValue() {
    if (type_ == "s") {
      if (!hasValue_) return {};
      long long i = -1;
      std::from_chars(value_.data(), value_.data() + value_.size(), i);
      if (i < 0 || static_cast<std::size_t>(i) >= strings_.size())
        bad("cell " + toA1(cell_) + " refers to shared string " + value_ + ", which does not exist");
      return strings_[static_cast<std::size_t>(i)];
    }
    if (type_ == "inlineStr") {
      unescapeOoxml(inline_);
      return Value::text(inline_);
    }
    if (!hasValue_) return {};
    if (type_ == "str") {
      unescapeOoxml(value_);
      return Value::text(value_);
    }
    if (type_ == "b") return Value::boolean(value_ == "1" || value_ == "true");
    if (type_ == "e") return Value::error(parseErrorText(value_).value_or(ErrorCode::NA));
    if (type_ == "d") {
      if (auto serial = isoDateSerial(value_)) return Value::number(*serial);
      bad("cell " + toA1(cell_) + " holds \"" + value_ + "\", which is not a date");
    }
    double d = 0;
    auto r = std::from_chars(value_.data(), value_.data() + value_.size(), d);
    if (r.ec != std::errc() || r.ptr != value_.data() + value_.size() || !std::isfinite(d))
      bad("cell " + toA1(cell_) + " holds \"" + value_ + "\", which is not a number");
    return Value::number(d);
  }

  // Some producers write constants as formulas: TRUE() and FALSE() for booleans (having no
  // boolean cells of their own) and the bare error text for an error constant.
  bool isConstantFormula() const {
    std::string_view f = formula_;
    if (type_ == "b") return f == "TRUE()" || f == "FALSE()" || f == "true()" || f == "false()";
    if (type_ == "e") return parseErrorText(f).has_value();
    return false;
  }

  // The formula of the cell, or an empty one when it has none the model can hold.
  formula::Formula cellFormula() {
    if (!hasFormula_ || sharedIndex_ == -2 || isConstantFormula()) return {};
    if (sharedIndex_ >= 0 && formula_.empty() && !sharedRef_) {
      // A follower of a shared formula: the master's tree holds its references relative
      // to the master's cell, so the same tree is this cell's formula too.
      auto it = shared_.find(sharedIndex_);
      return it == shared_.end() ? formula::Formula{} : it->second;
    }
    if (formula_.size() > kMaxFormulaLength)
      bad("the formula of cell " + toA1(cell_) + " is longer than " + std::to_string(kMaxFormulaLength) +
          " characters");
    std::string text = withoutFunctionPrefixes(formula_);
    int limit = ctx_.limits.maxFormulaDepth;
    if (nestingEstimate(text) > limit)
      bad("the formula of cell " + toA1(cell_) + " is nested deeper than " + std::to_string(limit) + " levels");
    formula::Formula f;
    try {
      f = formula::Formula::parse(text, cell_, formula::Notation::A1);
    } catch (const formula::ParseError& e) {
      if (formulasNotUnderstood++ == 0)
        firstNotUnderstood = toA1(cell_) + " (=" + formula_ + ": " + e.what() + ")";
      return {};
    }
    if (f.depth() > limit)
      bad("the formula of cell " + toA1(cell_) + " is nested deeper than " + std::to_string(limit) + " levels");
    if (sharedIndex_ >= 0) shared_[sharedIndex_] = f;
    return f;
  }

  void cellEnd() {
    inCell_ = false;
    collect_ = false;
    Value v = cachedValue();
    formula::Formula f = cellFormula();
    if (hasStyle_) ws_.setCellStyle(cell_, cellStyle_);
    if (f) {
      if (v.isEmpty()) ws_.setFormula(cell_, f);
      else ws_.setFormulaWithCachedValue(cell_, f, v);
    } else if (!v.isEmpty()) {
      ws_.setValue(cell_, v);
    }
  }

  void column(const XmlAttrs& a) {
    long long first = a.integer("min", 0), last = std::min<long long>(a.integer("max", first), kMaxColumns);
    if (first < 1 || first > kMaxColumns || last < first)
      bad("column range " + std::string(a.get("min")) + ":" + std::string(a.get("max")) + " is outside the sheet");
    int c1 = static_cast<int>(first), c2 = static_cast<int>(last);
    if (a.find("width")) {
      double width = modelColumnWidth(a.number("width", 0));
      // Without customWidth, a width that is the sheet's default says nothing.
      bool custom = a.flag("customWidth", width != ws_.defaultColumnWidth());
      if (custom) ws_.setColumnWidth(c1, c2, std::clamp(width, 0.0, kMaxColumnWidth));
    }
    if (a.find("style")) ws_.setColumnStyle(c1, c2, style(a.integer("style", 0)));
    if (a.flag("hidden", false)) ws_.setColumnsHidden(c1, c2, true);
  }

  void sheetView(const XmlAttrs& a) {
    if (sawView_) return;  // only the first window's view is kept
    sawView_ = true;
    SheetView& v = ws_.view();
    v.showGridLines = a.flag("showGridLines", true);
    v.showHeadings = a.flag("showRowColHeaders", true);
    v.zoomPercent = static_cast<int>(std::clamp<long long>(a.integer("zoomScale", 100), 10, 400));
    inFirstView_ = true;
  }

  void pane(const XmlAttrs& a) {
    if (!inFirstView_) return;
    std::string_view state = a.get("state", "split");
    activePane_ = a.get("activePane", "topLeft");
    if (state != "frozen" && state != "frozenSplit") return;
    auto split = [&](std::string_view n, int max) {
      return static_cast<int>(std::clamp<double>(a.number(n, 0), 0, max - 1));
    };
    ws_.view().frozenColumns = split("xSplit", kMaxColumns);
    ws_.view().frozenRows = split("ySplit", kMaxRows);
  }

  void selection(const XmlAttrs& a) {
    if (!inFirstView_ || a.get("pane", "topLeft") != activePane_) return;
    SheetView& v = ws_.view();
    if (const char* cell = a.find("activeCell")) v.activeCell = cellRef(cell);
    std::string_view sqref = a.get("sqref");
    sqref = sqref.substr(0, sqref.find(' '));  // several areas: the model keeps one
    if (!sqref.empty()) v.selection = rangeRef(sqref);
    else v.selection = RangeAddr::cell(v.activeCell);
  }

  void sheetFormat(const XmlAttrs& a) {
    if (a.find("defaultRowHeight"))
      ws_.setDefaultRowHeight(std::clamp(a.number("defaultRowHeight", 14.25), 0.0, kMaxRowHeight));
    if (a.find("defaultColWidth"))
      ws_.setDefaultColumnWidth(std::clamp(modelColumnWidth(a.number("defaultColWidth", 0)), 0.0, kMaxColumnWidth));
  }

  void sheetProtection(const XmlAttrs& a) {
    SheetProtection p;
    for (const ProtectionAttribute& attr : kProtectionAttributes)
      attr.set(p.options, a.flag(attr.name, attr.fileDefault));
    p.password = readPasswordHash(a, "", "password");
    // Protection of contents, objects or scenarios, or a password, is protection; an
    // element that protects nothing (sheet="0" and no more) is not.
    p.enabled = p.options.contents || p.options.drawingObjects || p.options.scenarios || !p.password.empty();
    if (p.enabled) protection = p;
  }

  void mergeCell(const XmlAttrs& a) {
    RangeAddr r = rangeRef(a.get("ref"));
    try {
      ws_.merge(r);
    } catch (const Refused& e) {
      ctx_.warnings.push_back(part_ + ": merged range " + toA1(r) + " skipped: " + e.what());
    }
  }

  void pageMargins(const XmlAttrs& a) {
    PageSetup& p = ws_.pageSetup();
    p.marginLeft = a.number("left", p.marginLeft);
    p.marginRight = a.number("right", p.marginRight);
    p.marginTop = a.number("top", p.marginTop);
    p.marginBottom = a.number("bottom", p.marginBottom);
    p.marginHeader = a.number("header", p.marginHeader);
    p.marginFooter = a.number("footer", p.marginFooter);
  }

  void pageSetup(const XmlAttrs& a) {
    PageSetup& p = ws_.pageSetup();
    p.paperSize = static_cast<int>(a.integer("paperSize", 1));  // the schema's default: Letter
    p.scale = static_cast<int>(std::clamp<long long>(a.integer("scale", 100), 10, 400));
    p.fitToWidth = static_cast<int>(std::clamp<long long>(a.integer("fitToWidth", 1), 0, 32767));
    p.fitToHeight = static_cast<int>(std::clamp<long long>(a.integer("fitToHeight", 1), 0, 32767));
    p.landscape = a.get("orientation") == "landscape";
  }

  void rowBreak(const XmlAttrs& a) {
    if (!a.flag("man", false)) return;  // automatic breaks are the reader's to compute
    long long id = a.integer("id", -1);
    if (id < 1 || id >= kMaxRows) bad("page break after row " + std::string(a.get("id")) + " is outside the sheet");
    try {
      ws_.addRowBreak(static_cast<int>(id) + 1);
    } catch (const Refused& e) {
      if (!warnedBreaks_) ctx_.warnings.push_back(part_ + ": page breaks skipped: " + e.what());
      warnedBreaks_ = true;
    }
  }

  Worksheet& ws_;
  const std::vector<Value>& strings_;
  const std::vector<StyleId>& styles_;
  const ReadContext& ctx_;
  const std::string& part_;

  int row_ = 0, col_ = 0;
  bool inCell_ = false, inInline_ = false, collect_ = false, inRowBreaks_ = false;
  bool hasValue_ = false, hasFormula_ = false, hasStyle_ = false, sharedRef_ = false;
  bool sawView_ = false, inFirstView_ = false, warnedBreaks_ = false;
  CellAddr cell_;
  StyleId cellStyle_ = kDefaultStyle;
  std::string type_, value_, formula_, inline_, text_;
  std::string activePane_ = "topLeft";
  long long sharedIndex_ = -1;
  std::map<long long, formula::Formula> shared_;
};

}  // namespace

PasswordHash readPasswordHash(const XmlAttrs& a, std::string_view prefix, std::string_view legacyName) {
  auto name = [&](std::string_view n) {
    if (prefix.empty()) return std::string(n);
    std::string s(prefix);
    s += static_cast<char>(n[0] - 'a' + 'A');
    s += n.substr(1);
    return s;
  };
  PasswordHash h;
  std::string_view legacy = a.get(legacyName);
  unsigned value = 0;
  auto r = std::from_chars(legacy.data(), legacy.data() + legacy.size(), value, 16);
  if (!legacy.empty() && r.ec == std::errc() && r.ptr == legacy.data() + legacy.size() && value <= 0xffff)
    h.legacy = static_cast<std::uint16_t>(value);
  h.hashValue = a.get(name("hashValue"));
  if (!h.hashValue.empty()) {
    h.algorithm = a.get(name("algorithmName"));
    h.saltValue = a.get(name("saltValue"));
    h.spinCount = static_cast<std::uint32_t>(std::clamp<long long>(a.integer(name("spinCount"), 0), 0, 10'000'000));
  }
  return h;
}

void readSheetPart(std::string_view xml, const std::string& part, Worksheet& sheet,
                   const std::vector<Value>& strings, const std::vector<StyleId>& styles,
                   const ReadContext& ctx) {
  SheetHandler h(sheet, strings, styles, ctx, part);
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
  if (h.formulasNotUnderstood > 0)
    ctx.warnings.push_back(part + ": " + std::to_string(h.formulasNotUnderstood) +
                           " formula(s) not understood were kept as their values, the first in " +
                           h.firstNotUnderstood);
  if (h.protection) sheet.setProtection(*h.protection);
}

}  // namespace engine::xlsx
