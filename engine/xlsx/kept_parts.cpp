#include "engine/xlsx/kept_parts.h"

#include <algorithm>
#include <array>

#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

constexpr std::array kWorksheetOrder = {"sheetPr",
                                        "dimension",
                                        "sheetViews",
                                        "sheetFormatPr",
                                        "cols",
                                        "sheetData",
                                        "sheetCalcPr",
                                        "sheetProtection",
                                        "protectedRanges",
                                        "scenarios",
                                        "autoFilter",
                                        "sortState",
                                        "dataConsolidate",
                                        "customSheetViews",
                                        "mergeCells",
                                        "phoneticPr",
                                        "conditionalFormatting",
                                        "dataValidations",
                                        "hyperlinks",
                                        "printOptions",
                                        "pageMargins",
                                        "pageSetup",
                                        "headerFooter",
                                        "rowBreaks",
                                        "colBreaks",
                                        "customProperties",
                                        "cellWatches",
                                        "ignoredErrors",
                                        "smartTags",
                                        "drawing",
                                        "legacyDrawing",
                                        "legacyDrawingHF",
                                        "drawingHF",
                                        "picture",
                                        "oleObjects",
                                        "controls",
                                        "webPublishItems",
                                        "tableParts",
                                        "extLst"};

constexpr std::array kWorkbookOrder = {"fileVersion",    "fileSharing",
                                       "workbookPr",     "workbookProtection",
                                       "bookViews",      "sheets",
                                       "functionGroups", "externalReferences",
                                       "definedNames",   "calcPr",
                                       "oleSize",        "customWorkbookViews",
                                       "pivotCaches",    "smartTagPr",
                                       "smartTagTypes",  "webPublishing",
                                       "fileRecoveryPr", "webPublishObjects",
                                       "extLst"};

constexpr std::array kStyleSheetOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                         "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                         "tableStyles",  "colors",  "extLst"};

template <std::size_t N>
int slotIn(const std::array<const char*, N>& order, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == order[i]) return static_cast<int>(i) * 2;
  return -1;
}

}  // namespace

int schemaSlot(KeptParent parent, std::string_view name) {
  switch (parent) {
    case KeptParent::Worksheet:
      return slotIn(kWorksheetOrder, name);
    case KeptParent::Workbook:
      return slotIn(kWorkbookOrder, name);
    case KeptParent::StyleSheet:
      return slotIn(kStyleSheetOrder, name);
  }
  return -1;
}

bool refersToCells(std::string_view e) {
  return e.empty() || e == "protectedRanges" || e == "scenarios" || e == "autoFilter" || e == "sortState" ||
         e == "dataConsolidate" || e == "conditionalFormatting" || e == "dataValidations" ||
         e == "hyperlinks" || e == "cellWatches" || e == "ignoredErrors" || e == "smartTags" || e == "extLst";
}

std::string attributesText(const XmlAttrs& attrs) {
  std::string out;
  for (const char** a = attrs.raw(); a && *a; a += 2) {
    out += ' ';
    out += qualifiedName(a[0]);
    out += "=\"";
    appendXmlEscaped(out, a[1], true);
    out += '"';
  }
  return out;
}

void KeptEmitter::emitBelow(int slot) {
  if (!elements_) return;
  while (next_ < elements_->size() && (*elements_)[next_].slot < slot) {
    const KeptElement& e = (*elements_)[next_++];
    if (!skip_ || !skip_(e)) x_.raw(e.xml);
  }
}

void KeptEmitter::before(std::string_view ownElement) { emitBelow(schemaSlot(parent_, ownElement)); }

void KeptEmitter::rest() { emitBelow(1 << 30); }

RelationshipIds::RelationshipIds(const std::vector<Relationship>* kept) : kept_(kept) {}

std::string RelationshipIds::next() {
  for (;;) {
    std::string id = "rId" + std::to_string(++n_);
    if (!kept_ ||
        std::none_of(kept_->begin(), kept_->end(), [&](const Relationship& r) { return r.id == id; }))
      return id;
  }
}

std::string withoutAttribute(std::string xml, std::string_view name) {
  std::size_t close = xml.find('>');
  std::string key = " " + std::string(name) + "=\"";
  std::size_t at = xml.find(key);
  if (at == std::string::npos || at > close) return xml;
  std::size_t end = xml.find('"', at + key.size());
  if (end != std::string::npos) xml.erase(at, end + 1 - at);
  return xml;
}

std::string withAttribute(std::string xml, std::string_view name, std::string_view value) {
  xml = withoutAttribute(std::move(xml), name);
  std::size_t at = xml.find_first_of(" />", 1);
  if (at == std::string::npos) return xml;
  std::string a = " " + std::string(name) + "=\"";
  appendXmlEscaped(a, value, true);
  a += '"';
  xml.insert(at, a);
  return xml;
}

std::string relativeTarget(std::string_view sourcePart, std::string_view part) {
  std::size_t slash = sourcePart.rfind('/');
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : sourcePart.substr(0, slash + 1);
  std::string up;
  while (!folder.empty() && part.substr(0, folder.size()) != folder) {
    folder.remove_suffix(1);
    std::size_t s = folder.rfind('/');
    folder = s == std::string_view::npos ? std::string_view() : folder.substr(0, s + 1);
    up += "../";
  }
  return up + std::string(part.substr(folder.size()));
}

}  // namespace engine::xlsx
