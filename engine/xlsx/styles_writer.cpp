// xl/styles.xml: the model's StyleTable becomes cellXfs with the same indexes, so a cell's
// StyleId is its s attribute. Fonts, fills, borders and number formats are deduplicated by
// their XML text, in the order the styles first use them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "engine/xlsx/ooxml_tables.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// Builds the stylesheet text from a StyleTable in one pass. Each style's font, fill and border is
// rendered to XML and interned into a Pool, which returns the index of the first identical string.
// The number format maps to a kept, built-in or newly numbered custom id. The Xf records are then
// written as cellXfs in StyleId order. Style 0 doubles as the single cellStyleXfs entry, and every
// apply flag is measured against it. Kept namespaces, attributes and elements are put back through
// KeptEmitter around dxfs and tableStyles.
class Pool {
public:
  int intern(std::string xml) {
    // The new id is the item count before insertion, so interning A, B, A returns 0, 1, 0.
    auto [it, added] = ids_.emplace(xml, static_cast<int>(items_.size()));
    if (added) items_.push_back(std::move(xml));
    return it->second;
  }
  const std::vector<std::string>& items() const { return items_; }

private:
  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> items_;
};

void color(XmlOut& x, std::string_view element, const Color& c) {
  // An automatic colour writes no element at all, so its absence is what means automatic, and no
  // tint is written for it.
  switch (c.kind) {
    case Color::Kind::Auto:
      return;
    case Color::Kind::Indexed:
      x.raw('<').raw(element).attr("indexed", indexedAttributeOf(c.index));
      break;
    case Color::Kind::Rgb: {
      char argb[9];
      // Only the low 24 bits are used and alpha is always FF, so 0x12ABCDEF becomes "FFABCDEF".
      std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(c.rgb & 0xffffff));
      x.raw('<').raw(element).attr("rgb", argb);
      break;
    }
    case Color::Kind::Theme:
      x.raw('<').raw(element).attr("theme", c.index);
      break;
  }
  if (c.tint != 0) x.attrNumber("tint", c.tint);
  x.raw("/>");
}

std::string font(const Font& f) {
  XmlOut x;
  x.raw("<font>");
  if (f.bold) x.raw("<b/>");
  if (f.italic) x.raw("<i/>");
  if (f.underline) x.raw("<u/>");
  // Size and name are always written, even when they equal the defaults.
  x.raw("<sz").attrNumber("val", f.size).raw("/>");
  color(x, "color", f.color);
  x.raw("<name").attr("val", f.name).raw("/>");
  x.raw("</font>");
  return x.take();
}

std::string fill(const Fill& f) {
  XmlOut x;
  x.raw("<fill><patternFill").attr("patternType", patternName(f.pattern));
  // With both colours automatic, patternFill closes without children.
  if (f.foreground.kind == Color::Kind::Auto && f.background.kind == Color::Kind::Auto) {
    x.raw("/></fill>");
  } else {
    x.raw('>');
    color(x, "fgColor", f.foreground);
    color(x, "bgColor", f.background);
    x.raw("</patternFill></fill>");
  }
  return x.take();
}

void borderSide(XmlOut& x, std::string_view element, const BorderSide& s) {
  // A side with neither style nor colour becomes an empty element, while a style-less side with a
  // colour still writes the colour.
  if (s.style == BorderStyle::None && s.color.kind == Color::Kind::Auto) {
    x.raw('<').raw(element).raw("/>");
    return;
  }
  x.raw('<').raw(element);
  if (s.style != BorderStyle::None) x.attr("style", borderStyleName(s.style));
  x.raw('>');
  color(x, "color", s.color);
  x.raw("</").raw(element).raw('>');
}

std::string border(const Borders& b) {
  XmlOut x;
  x.raw("<border>");
  borderSide(x, "left", b.left);
  borderSide(x, "right", b.right);
  borderSide(x, "top", b.top);
  borderSide(x, "bottom", b.bottom);
  x.raw("<diagonal/></border>");
  return x.take();
}

// Holds pool indexes plus a pointer into the StyleTable, which must outlive the Xf.
struct Xf {
  int numFmt, font, fill, border;
  const Style* style;
};

void xf(XmlOut& x, const Xf& f, const Xf& base) {
  const Style& s = *f.style;
  bool alignment = !(s.alignment == Alignment{});
  // Protection is written only when it differs from the reader's defaults, locked and not hidden.
  bool protection = !s.locked || s.formulaHidden;
  x.raw("<xf")
      .attr("numFmtId", f.numFmt)
      .attr("fontId", f.font)
      .attr("fillId", f.fill)
      .attr("borderId", f.border)
      .attr("xfId", 0);
  // Apply flags mark only differences from style 0, so style 0 itself gets none.
  if (f.numFmt != base.numFmt) x.attr("applyNumberFormat", 1);
  if (f.font != base.font) x.attr("applyFont", 1);
  if (f.fill != base.fill) x.attr("applyFill", 1);
  if (f.border != base.border) x.attr("applyBorder", 1);
  if (alignment) x.attr("applyAlignment", 1);
  if (protection) x.attr("applyProtection", 1);
  // Without alignment or protection children, the xf closes itself.
  if (!alignment && !protection) {
    x.raw("/>");
    return;
  }
  x.raw('>');
  if (alignment) {
    x.raw("<alignment");
    // With rotated text, readers take a missing horizontal alignment for "left".
    if (s.alignment.horizontal != HAlign::General || s.alignment.rotation)
      x.attr("horizontal", hAlignName(s.alignment.horizontal));
    // Attributes equal to the reader's defaults (bottom, no wrap, zero rotation or indent) are
    // omitted.
    if (s.alignment.vertical != VAlign::Bottom) x.attr("vertical", vAlignName(s.alignment.vertical));
    if (s.alignment.wrap) x.attr("wrapText", 1);
    if (s.alignment.rotation) x.attr("textRotation", s.alignment.rotation);
    if (s.alignment.indent) x.attr("indent", s.alignment.indent);
    if (s.alignment.shrinkToFit) x.attr("shrinkToFit", 1);
    x.raw("/>");
  }
  if (protection) {
    x.raw("<protection");
    if (!s.locked) x.attr("locked", 0);
    if (s.formulaHidden) x.attr("hidden", 1);
    x.raw("/>");
  }
  x.raw("</xf>");
}

void list(XmlOut& x, std::string_view element, const std::vector<std::string>& items) {
  x.raw('<').raw(element).attr("count", static_cast<long long>(items.size())).raw('>');
  for (const std::string& i : items) x.raw(i);
  x.raw("</").raw(element).raw('>');
}

}  // namespace

std::string writeStylesPart(const StyleTable& styles, const KeptBook* kept) {
  Pool fonts, fills, borders;
  // The two fills every reader expects first.
  fills.intern(fill(Fill{}));
  fills.intern(fill(Fill{Pattern::Gray125, {}, {}}));
  // Custom ids count up from kFirstCustomNumberFormat, so the first new code gets that id and the
  // second gets one more.
  std::map<std::string, int> customFormats;  // code -> id, ids in order of first use
  std::vector<std::pair<int, std::string>> customOrder;

  std::vector<Xf> xfs;
  xfs.reserve(styles.size());
  for (StyleId id = 0; id < styles.size(); ++id) {
    const Style& s = styles.get(id);
    Xf f{};
    f.style = &s;
    // Codes the read remembered with their file id are matched first, so they keep that id.
    // Without kept, the iterator is unused.
    auto fromFile = kept ? std::find_if(kept->builtinFormats.begin(), kept->builtinFormats.end(),
                                        [&](const auto& b) { return b.first == s.numberFormat; })
                         : std::vector<std::pair<std::string, int>>::const_iterator();
    if (kept && fromFile != kept->builtinFormats.end()) {
      f.numFmt = fromFile->second;
    } else if (auto builtin = builtinNumberFormatId(s.numberFormat)) {
      f.numFmt = *builtin;
    } else {
      // The map size before insertion is the next free id, and customOrder keeps the codes in id
      // order for numFmts.
      auto [it, added] = customFormats.emplace(
          s.numberFormat, kFirstCustomNumberFormat + static_cast<int>(customFormats.size()));
      if (added) customOrder.emplace_back(it->second, s.numberFormat);
      f.numFmt = it->second;
    }
    f.font = fonts.intern(font(s.font));
    f.fill = fills.intern(fill(s.fill));
    f.border = borders.intern(border(s.borders));
    xfs.push_back(f);
  }

  XmlOut x;
  x.raw(kXmlDeclaration).raw("<styleSheet").attr("xmlns", kMainNamespace);
  if (kept) x.raw(keptNamespaces(kept->stylesNamespaces)).raw(kept->stylesAttributes);
  x.raw('>');
  // numFmts is omitted when every format is built in.
  if (!customOrder.empty()) {
    x.raw("<numFmts").attr("count", static_cast<long long>(customOrder.size())).raw('>');
    for (const auto& [id, code] : customOrder)
      x.raw("<numFmt").attr("numFmtId", id).attr("formatCode", code).raw("/>");
    x.raw("</numFmts>");
  }
  list(x, "fonts", fonts.items());
  list(x, "fills", fills.items());
  list(x, "borders", borders.items());
  // Style 0 serves as the cellStyleXfs base that every cellXfs entry names with xfId 0.
  const Xf& base = xfs.front();
  x.raw("<cellStyleXfs count=\"1\"><xf")
      .attr("numFmtId", base.numFmt)
      .attr("fontId", base.font)
      .attr("fillId", base.fill)
      .attr("borderId", base.border)
      .raw("/></cellStyleXfs>");
  x.raw("<cellXfs").attr("count", static_cast<long long>(xfs.size())).raw('>');
  for (const Xf& f : xfs) xf(x, f, base);
  x.raw("</cellXfs>");
  x.raw("<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>");
  // Differential formats and table styles of the file, which its conditional formats and
  // tables name by index.
  KeptEmitter k(x, KeptParent::StyleSheet, kept ? &kept->styleElements : nullptr);
  // Tells whether the read kept an element of this name.
  auto keeps = [&](std::string_view name) {
    return kept && std::any_of(kept->styleElements.begin(), kept->styleElements.end(),
                               [&](const KeptElement& e) { return e.name == name; });
  };
  k.before("dxfs");
  // When dxfs was kept, the empty placeholder is skipped so the file's own list, and its indexes,
  // are written instead.
  if (!keeps("dxfs")) x.raw("<dxfs count=\"0\"/>");
  k.before("tableStyles");
  if (!keeps("tableStyles")) x.raw("<tableStyles count=\"0\"/>");
  // Emits any kept elements still unwritten, before the stylesheet closes.
  k.rest();
  x.raw("</styleSheet>");
  return x.take();
}

}  // namespace engine::xlsx
