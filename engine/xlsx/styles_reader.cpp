// xl/styles.xml into the model's StyleTable. xf 0 becomes the workbook's default style.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "engine/xlsx/ooxml_tables.h"
#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/xml_reader.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// Streams the stylesheet XML through StylesHandler and fills the StyleTable, returning one StyleId
// per cellXfs xf in document order. The handler tracks the current section from start and end
// events and collects fonts, fills and borders into lists. Each xf then copies the entries its ids
// name, so those sections must come before cellXfs. The first finished xf replaces the table's
// default and maps to kDefaultStyle, and later ones are interned. Root namespaces and attributes,
// plus some whole elements, go into KeptBook.
Color readColorValue(const XmlAttrs& a);

// Theme colours are held by their slot: the theme part itself is kept with the package.
Color readColor(const XmlAttrs& a) {
  Color c = readColorValue(a);
  // The tint is applied only to non-automatic colours and is clamped, so a tint of 1.5 becomes
  // 1.0.
  if (c.kind != Color::Kind::Auto) c.tint = std::clamp(a.number("tint", 0), -1.0, 1.0);
  return c;
}

Color readColorValue(const XmlAttrs& a) {
  // auto wins over any theme, rgb or indexed attribute on the same element.
  if (a.flag("auto", false)) return Color::automatic();
  if (a.find("theme")) {
    // A theme value that is missing, unparsable (-1) or outside 0..63 falls through to rgb and
    // indexed.
    long long slot = a.integer("theme", -1);
    if (slot >= 0 && slot < 64) return Color::theme(static_cast<int>(slot));
  }
  if (const char* rgb = a.find("rgb")) {
    std::string_view v(rgb);
    if (v.size() == 8) v.remove_prefix(2);  // ARGB: the alpha byte means nothing to a cell
    unsigned value = 0;
    // Only exactly six hex digits are accepted, so a five-character value such as "12345" gives
    // automatic.
    if (v.size() == 6 && std::sscanf(std::string(v).c_str(), "%6x", &value) == 1)
      return Color::fromRgb(value);
    // A present but unreadable rgb yields automatic without trying indexed.
    return Color::automatic();
  }
  if (a.find("indexed")) {
    // An unparsable index defaults to 64, and any index modelIndexOf rejects falls through to
    // automatic.
    if (auto i = modelIndexOf(static_cast<int>(a.integer("indexed", 64)))) return Color::indexed(*i);
  }
  return Color::automatic();
}

class StylesHandler : public XmlHandler {
public:
  // Both table and kept are held by reference and must outlive the handler.
  StylesHandler(StyleTable& table, KeptBook& kept) : table_(table), kept_(kept) {}
  // Position i holds the StyleId for the cell attribute s="i".
  std::vector<StyleId> result;

  void start(std::string_view name, const XmlAttrs& a) override {
    ++depth_;
    if (depth_ == 1) {
      kept_.stylesNamespaces = namespacesInScope();
      // Walks the null-terminated name/value array and keeps only attributes whose name contains
      // '\x01', rendering each through a one-pair array.
      for (const char** p = a.raw(); p && *p; p += 2)
        if (std::string_view(p[0]).find('\x01') != std::string_view::npos)
          kept_.stylesAttributes +=
              attributesText(XmlAttrs(std::array<const char*, 3>{p[0], p[1], nullptr}.data()));
    } else if (depth_ == 2 && keptElement(name)) {
      // A kept element's own start is not parsed further here.
      return;
    }
    // numFmt is matched in any section, so custom codes must be read before the xf that names
    // them.
    if (name == "numFmt") {
      // A missing numFmtId is stored under -1, and a repeated id overwrites the earlier code.
      formats_[static_cast<int>(a.integer("numFmtId", -1))] = std::string(a.get("formatCode"));
    } else if (name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" ||
               name == "cellStyleXfs" || name == "dxfs") {
      // cellStyleXfs and dxfs set the section, but no branch below handles it, so their children
      // are ignored.
      section_ = name;
    } else if (section_ == "fonts") {
      fontElement(name, a);
    } else if (section_ == "fills") {
      fillElement(name, a);
    } else if (section_ == "borders") {
      borderElement(name, a);
    } else if (section_ == "cellXfs") {
      xfElement(name, a);
    }
  }

  void end(std::string_view name) override {
    --depth_;
    // A closing xf inside cellXfs commits it. Closing a border side clears side_, so a later color
    // outside any side is not attached.
    if (name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" ||
        name == "cellStyleXfs" || name == "dxfs")
      section_.clear();
    else if (section_ == "cellXfs" && name == "xf") finishXf();
    else if (section_ == "borders" && name == side_) side_.clear();
  }

private:
  // Differential formats (of conditional formats and tables), table styles, the palette
  // and extensions are kept whole.
  bool keptElement(std::string_view name) {
    // Elements with a known schema slot are parsed normally, except the four named here. Every
    // other element, including unknown ones, is kept.
    if (name != "dxfs" && name != "tableStyles" && name != "colors" && name != "extLst" &&
        schemaSlot(KeptParent::StyleSheet, name) >= 0)
      return false;
    int slot = schemaSlot(KeptParent::StyleSheet, name);
    // Undoes start's increment, since the element is handed whole to keepElement.
    --depth_;
    KeptElement& e = kept_.styleElements.emplace_back();
    // An unknown element gets the slot after the last known one seen, so it is written back after
    // that element, and its name stays empty.
    e.slot = slot >= 0 ? slot : lastSlot_ + 1;
    if (slot >= 0) e.name = name, lastSlot_ = slot;
    keepElement(e.xml);
    return true;
  }

  void keepBuiltin(const std::string& code, int id) {
    // A linear scan ensures the first id recorded for a code wins.
    for (const auto& [c, i] : kept_.builtinFormats)
      if (c == code) return;
    kept_.builtinFormats.emplace_back(code, id);
  }

  void fontElement(std::string_view name, const XmlAttrs& a) {
    if (name == "font") {
      fonts_.emplace_back();
      return;
    }
    // Font children outside any font element are ignored.
    if (fonts_.empty()) return;
    Font& f = fonts_.back();
    // b and i with no val mean on. For u, any value but "none" counts, so "double" underlines.
    if (name == "b") f.bold = a.flag("val", true);
    else if (name == "i") f.italic = a.flag("val", true);
    else if (name == "u") f.underline = a.get("val", "single") != "none";
    else if (name == "sz") f.size = a.number("val", f.size);
    else if (name == "color") f.color = readColor(a);
    else if (name == "name") f.name = a.get("val", f.name);
  }

  void fillElement(std::string_view name, const XmlAttrs& a) {
    if (name == "fill") {
      fills_.emplace_back();
      return;
    }
    if (fills_.empty()) return;
    Fill& f = fills_.back();
    // An unknown patternType becomes Pattern::None.
    if (name == "patternFill") f.pattern = parsePattern(a.get("patternType", "none")).value_or(Pattern::None);
    else if (name == "fgColor") f.foreground = readColor(a);
    else if (name == "bgColor") f.background = readColor(a);
  }

  void borderElement(std::string_view name, const XmlAttrs& a) {
    if (name == "border") {
      borders_.emplace_back();
      side_.clear();
      return;
    }
    if (borders_.empty()) return;
    Borders& b = borders_.back();
    // start and end are read as left and right. diagonal maps to no side, so a color inside it is
    // dropped.
    BorderSide* s = name == "left" || name == "start"  ? &b.left
                    : name == "right" || name == "end" ? &b.right
                    : name == "top"                    ? &b.top
                    : name == "bottom"                 ? &b.bottom
                                                       : nullptr;
    if (s) {
      side_ = name;
      current_ = s;
      s->style = parseBorderStyle(a.get("style", "none")).value_or(BorderStyle::None);
    } else if (name == "color" && !side_.empty()) {
      current_->color = readColor(a);
    }
  }

  void xfElement(std::string_view name, const XmlAttrs& a) {
    if (name == "xf") {
      xf_ = Style{};
      // Ids that are out of range fall back to the default style's parts. For the first xf, this
      // is whatever default the table held before.
      const Style& base = table_.get(kDefaultStyle);
      int numFmt = static_cast<int>(a.integer("numFmtId", 0));
      // A custom code overrides a built-in one with the same id.
      auto custom = formats_.find(numFmt);
      if (custom != formats_.end()) {
        xf_.numberFormat = custom->second;
      } else {
        std::string_view builtin = builtinNumberFormat(numFmt);
        // An id with no built-in code reads as "General".
        xf_.numberFormat = builtin.empty() ? std::string("General") : std::string(builtin);
        // A built-in code that builtinNumberFormatId cannot map back is remembered with its id, so
        // the writer can reuse that id.
        if (!builtin.empty() && !builtinNumberFormatId(builtin)) keepBuiltin(xf_.numberFormat, numFmt);
      }
      xf_.font = pick(fonts_, a.integer("fontId", 0), base.font);
      xf_.fill = pick(fills_, a.integer("fillId", 0), base.fill);
      xf_.borders = pick(borders_, a.integer("borderId", 0), base.borders);
    } else if (name == "alignment") {
      xf_.alignment.horizontal = parseHAlign(a.get("horizontal", "general")).value_or(HAlign::General);
      xf_.alignment.vertical = parseVAlign(a.get("vertical", "bottom")).value_or(VAlign::Bottom);
      xf_.alignment.wrap = a.flag("wrapText", false);
      // indent is clamped to 0..250.
      xf_.alignment.indent = static_cast<int>(std::clamp<long long>(a.integer("indent", 0), 0, 250));
      long long rotation = a.integer("textRotation", 0);
      // 255 is kept as is, and other rotations are clamped to 0..180, so 200 becomes 180.
      xf_.alignment.rotation =
          static_cast<int>(rotation == 255 ? 255 : std::clamp<long long>(rotation, 0, 180));
      xf_.alignment.shrinkToFit = a.flag("shrinkToFit", false);
    } else if (name == "protection") {
      // Cells are locked unless protection says otherwise.
      xf_.locked = a.flag("locked", true);
      xf_.formulaHidden = a.flag("hidden", false);
    }
  }

  template <class T>
  static T pick(const std::vector<T>& list, long long id, const T& fallback) {
    // A negative or too-large id gives the fallback, e.g. fontId 5 with three fonts.
    return id >= 0 && static_cast<std::size_t>(id) < list.size() ? list[static_cast<std::size_t>(id)]
                                                                 : fallback;
  }

  void finishXf() {
    if (result.empty()) {
      // The default is replaced in place, so identical later xfs intern to the same StyleId.
      table_.setDefault(xf_);
      result.push_back(kDefaultStyle);
    } else {
      result.push_back(table_.intern(xf_));
    }
  }

  StyleTable& table_;
  KeptBook& kept_;
  int depth_ = 0, lastSlot_ = 0;
  std::string section_;  // copies: expat's name buffers do not outlive the call
  std::string side_;
  // This points into borders_.back(). It is only used while side_ is non-empty, and side_ is
  // cleared whenever a new border is appended.
  BorderSide* current_ = nullptr;
  std::map<int, std::string> formats_;
  std::vector<Font> fonts_;
  std::vector<Fill> fills_;
  std::vector<Borders> borders_;
  Style xf_;
};

}  // namespace

std::vector<StyleId> readStylesPart(std::string_view xml, const std::string& part, StyleTable& styles,
                                    const ReadContext& ctx, KeptBook& kept) {
  StylesHandler h(styles, kept);
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
  // A stylesheet without xfs still yields index 0 as the default style.
  if (h.result.empty()) h.result.push_back(kDefaultStyle);
  return std::move(h.result);
}

}  // namespace engine::xlsx
