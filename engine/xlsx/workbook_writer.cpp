// The package around the sheets: content types, relationships, xl/workbook.xml and the
// document properties. Part names are fixed (sheetN in sheet order), so the same workbook
// always gives the same package.
#include <cstdio>
#include <vector>

#include "engine/xlsx/package.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// Gives four upper-case hex digits, zero-padded, so 0xA1 becomes "00A1"; the buffer holds the four
// digits and the terminator.
std::string hex4(std::uint16_t v) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

void workbookProtection(XmlOut& x, const WorkbookProtection& p) {
  // With no lock and no password, no element is written at all.
  if (!p.structure && !p.windows && p.password.empty()) return;
  const PasswordHash& h = p.password;
  x.raw("<workbookProtection");
  // The attribute names mirror the ones readPasswordHash reads with the "workbook" prefix, so a
  // hash that is loaded is written back the same.
  if (h.legacy) x.attr("workbookPassword", hex4(*h.legacy));
  if (!h.hashValue.empty())
    x.attr("workbookAlgorithmName", h.algorithm)
        .attr("workbookHashValue", h.hashValue)
        .attr("workbookSaltValue", h.saltValue)
        .attr("workbookSpinCount", static_cast<long long>(h.spinCount));
  if (p.structure) x.attr("lockStructure", 1);
  if (p.windows) x.attr("lockWindows", 1);
  x.raw("/>");
}

// The tabs in the order they are written: the model's worksheets (index >= 0) and the kept
// sheets of other kinds (index -1 - k), each after the worksheet it followed.
std::vector<long> tabOrder(const Workbook& book, const KeptBook* kept) {
  // Foreign sheets whose `after` is empty come first. Each worksheet is then followed by the
  // foreign sheets that followed it, and those whose sheet is gone go last. With worksheets A and
  // B, and foreign X after "", Y after "A" and Z after "C", the order is X, A, Y, B, Z, stored as
  // -1, 0, -2, 1, -3. placed stops a sheet being listed twice.
  std::vector<long> order;
  std::size_t nForeign = kept ? kept->foreignSheets.size() : 0;
  std::vector<bool> placed(nForeign, false);
  auto placeAfter = [&](const std::string& name) {
    for (std::size_t k = 0; k < nForeign; ++k)
      if (!placed[k] && kept->foreignSheets[k].after == name)
        placed[k] = true, order.push_back(-1 - static_cast<long>(k));
  };
  placeAfter("");
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    order.push_back(static_cast<long>(i));
    placeAfter(book.sheet(i).name());
  }
  for (std::size_t k = 0; k < nForeign; ++k)
    if (!placed[k]) order.push_back(-1 - static_cast<long>(k));
  return order;
}

void sheets(XmlOut& x, const Workbook& book, const std::vector<long>& order, const WorkbookIds& ids,
            const KeptBook* kept) {
  x.raw("<sheets>");
  // sheetIds are renumbered 1, 2, ... in tab order, for the kept sheets too, so the ids stay
  // unique and in order.
  long long sheetId = 0;
  for (long tab : order) {
    ++sheetId;
    if (tab < 0) {
      x.raw(withAttribute(kept->foreignSheets[static_cast<std::size_t>(-1 - tab)].xml, "sheetId",
                          std::to_string(sheetId)));
      continue;
    }
    const Worksheet& ws = book.sheet(static_cast<std::size_t>(tab));
    x.raw("<sheet").attr("name", ws.name()).attr("sheetId", sheetId);
    if (ws.visibility() == Visibility::Hidden) x.attr("state", "hidden");
    if (ws.visibility() == Visibility::VeryHidden) x.attr("state", "veryHidden");
    // The relationship id is looked up by worksheet index, not by tab position.
    x.attr("r:id", ids.sheets[static_cast<std::size_t>(tab)]).raw("/>");
  }
  x.raw("</sheets>");
}

// Defined names follow their sheet to its new position; a name whose sheet is gone goes too.
void definedNames(XmlOut& x, const Workbook& book, const std::vector<long>& order, const KeptBook& kept) {
  // With no defined names, no empty <definedNames> element is written.
  if (kept.definedNames.empty()) return;
  // Returns the tab position, which is what localSheetId counts. A kept sheet is matched by
  // looking for name="..." in its raw XML text, so the name must appear there exactly as written.
  auto tabOf = [&](const std::string& name) -> long {
    for (std::size_t t = 0; t < order.size(); ++t) {
      long tab = order[t];
      const std::string& xml =
          tab < 0 ? kept.foreignSheets[static_cast<std::size_t>(-1 - tab)].xml : std::string();
      if (tab >= 0 ? book.sheet(static_cast<std::size_t>(tab)).name() == name
                   : xml.find("name=\"" + name + "\"") != std::string::npos)
        return static_cast<long>(t);
    }
    return -1;
  };
  x.raw("<definedNames>");
  for (const KeptDefinedName& n : kept.definedNames) {
    // A name with no sheet applies to the whole workbook and is written unchanged.
    if (n.sheet.empty()) {
      x.raw(n.xml);
    } else if (long t = tabOf(n.sheet); t >= 0) {
      // A name on sheet "B" that now sits at tab 3 gets localSheetId="3".
      x.raw(withAttribute(n.xml, "localSheetId", std::to_string(t)));
    }
  }
  x.raw("</definedNames>");
}

// The file's calculation properties, told to recalculate fully on load when formulas were
// kept uncomputed: their cached values may be stale once a command changed what they read.
void calcPr(XmlOut& x, const KeptElement* kept, bool recalculate) {
  // With no kept calcPr and no need to recalculate, no element is written.
  if (!kept && !recalculate) return;
  if (!kept) {
    x.raw("<calcPr fullCalcOnLoad=\"1\"/>");
    return;
  }
  x.raw(recalculate ? withAttribute(kept->xml, "fullCalcOnLoad", "1") : kept->xml);
}

void override(XmlOut& x, std::string_view part, std::string_view type) {
  // The PartName carries a leading "/", so "xl/workbook.xml" becomes "/xl/workbook.xml".
  x.raw("<Override").attr("PartName", "/" + std::string(part)).attr("ContentType", type).raw("/>");
}

void relationship(XmlOut& x, std::string_view id, std::string_view type, std::string_view target) {
  x.raw("<Relationship").attr("Id", id).attr("Type", type).attr("Target", target).raw("/>");
}

constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

}  // namespace

// The index counts from 0 and the file number from 1.
std::string sheetPartName(std::size_t index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

// Ids are drawn from RelationshipIds, seeded with the kept workbook relationships: first one per
// sheet, then styles, then shared strings. writeWorkbookPart and writeWorkbookRelationshipsPart
// must use the same WorkbookIds so each r:id matches its relationship.
WorkbookIds workbookIds(std::size_t sheetCount, const KeptBook* kept) {
  RelationshipIds next(kept ? &kept->workbookRelationships : nullptr);
  WorkbookIds ids;
  for (std::size_t i = 0; i < sheetCount; ++i) ids.sheets.push_back(next.next());
  ids.styles = next.next();
  ids.sharedStrings = next.next();
  return ids;
}

std::string keptNamespaces(std::string_view declarations) {
  // Declarations are ` xmlns="..."` or ` xmlns:p="..."`, values escaped, so no quote inside.
  std::string out;
  // Each declaration runs from " xmlns" to the second quote after it. The default and r:
  // declarations are dropped because the writer declares both itself, so ` xmlns="a"
  // xmlns:x14ac="b"` leaves ` xmlns:x14ac="b"`.
  for (std::size_t at = 0; (at = declarations.find(" xmlns", at)) != std::string_view::npos;) {
    std::size_t end = declarations.find('"', declarations.find('"', at) + 1);
    // A declaration with no closing quote ends the scan.
    if (end == std::string_view::npos) break;
    std::string_view d = declarations.substr(at, end + 1 - at);
    if (!d.starts_with(" xmlns=\"") && !d.starts_with(" xmlns:r=\"")) out += d;
    at = end + 1;
  }
  return out;
}

std::string writeWorkbookPart(const Workbook& book, const WorkbookIds& ids, const KeptBook* kept,
                              bool recalculate) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw("<workbook")
      .attr("xmlns", kMainNamespace)
      .attr("xmlns:r", kRelationshipsNamespace);
  if (kept) x.raw(keptNamespaces(kept->workbookNamespaces)).raw(kept->workbookAttributes);
  x.raw('>');
  // The children go in the order protection, bookViews, sheets, definedNames, calcPr. Before each,
  // the KeptEmitter is given that element's name, so the kept children are placed around the ones
  // the writer makes.
  std::vector<long> order = tabOrder(book, kept);
  long active = 0;
  // activeTab counts tabs, kept sheets included. With order X, A, Y, B and B as the active
  // worksheet (index 1), activeTab is 3. It stays 0 if the index is not found.
  for (std::size_t t = 0; t < order.size(); ++t)
    if (order[t] == static_cast<long>(book.activeSheetIndex())) active = static_cast<long>(t);
  KeptEmitter k(x, KeptParent::Workbook, kept ? &kept->workbookElements : nullptr);
  const KeptElement* keptCalcPr = nullptr;
  // If several calcPr elements were kept, the last one is used.
  if (kept)
    for (const KeptElement& e : kept->workbookElements)
      if (e.name == "calcPr") keptCalcPr = &e;
  // The kept calcPr is written by calcPr() below, possibly with fullCalcOnLoad added, so the
  // emitter must not write it as well.
  k.skipIf([](const KeptElement& e) { return e.name == "calcPr"; });
  k.before("workbookProtection");
  workbookProtection(x, book.protection());
  k.before("bookViews");
  // Only activeTab is written for the view; any other attributes of the file's first view are not
  // kept.
  x.raw("<bookViews><workbookView").attr("activeTab", static_cast<long long>(active)).raw("/></bookViews>");
  sheets(x, book, order, ids, kept);
  k.before("definedNames");
  if (kept) definedNames(x, book, order, *kept);
  k.before("calcPr");
  calcPr(x, keptCalcPr, recalculate);
  k.rest();
  x.raw("</workbook>");
  return x.take();
}

std::string writeContentTypesPart(std::size_t sheetCount, ContentKind kind, const KeptBook* kept) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
  x.raw("<Default").attr("Extension", "rels").attr("ContentType", contenttype::kRelationships).raw("/>");
  x.raw("<Default").attr("Extension", "xml").attr("ContentType", "application/xml").raw("/>");
  if (kept)
    for (const auto& [extension, type] : kept->defaults)
      x.raw("<Default").attr("Extension", extension).attr("ContentType", type).raw("/>");
  // A macro-enabled file stays one: its macros are among the kept parts.
  bool macros = kept && (kept->mainContentType == contenttype::kMacroWorkbook ||
                         kept->mainContentType == contenttype::kMacroTemplate);
  // A template stays a template and a macro-enabled file keeps its macro type, which gives four
  // possible main content types.
  override(x, "xl/workbook.xml",
           kind == ContentKind::Template ? (macros ? contenttype::kMacroTemplate : contenttype::kTemplate)
                                         : (macros ? contenttype::kMacroWorkbook : contenttype::kWorkbook));
  for (std::size_t i = 0; i < sheetCount; ++i) override(x, sheetPartName(i), contenttype::kWorksheet);
  override(x, "xl/styles.xml", contenttype::kStyles);
  override(x, "xl/sharedStrings.xml", contenttype::kSharedStrings);
  override(x, "docProps/core.xml", contenttype::kCoreProperties);
  override(x, "docProps/app.xml", contenttype::kExtendedProperties);
  // Kept relationship parts need no override because the "rels" default covers them, and parts
  // without a content type get none. A name of five characters or fewer is compared whole.
  if (kept)
    for (const KeptPart& p : kept->parts)
      if (!p.contentType.empty() && p.name.substr(p.name.size() > 5 ? p.name.size() - 5 : 0) != ".rels")
        override(x, p.name, p.contentType);
  x.raw("</Types>");
  return x.take();
}

namespace {
// Internal targets are made relative to sourcePart, while external ones are written as stored,
// with TargetMode="External".
void keptRelationships(XmlOut& x, const std::vector<Relationship>& rels, std::string_view sourcePart) {
  for (const Relationship& r : rels) {
    x.raw("<Relationship")
        .attr("Id", r.id)
        .attr("Type", r.type)
        .attr("Target", r.external ? r.target : relativeTarget(sourcePart, r.target));
    if (r.external) x.attr("TargetMode", "External");
    x.raw("/>");
  }
}
}  // namespace

// The three fixed relationships take ids that avoid the kept ones; the kept relationships are then
// written with the package root as their source.
std::string writePackageRelationshipsPart(const KeptBook* kept) {
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kPackageRelationshipsNamespace).raw('>');
  RelationshipIds ids(kept ? &kept->packageRelationships : nullptr);
  relationship(x, ids.next(), reltype::kOfficeDocument, "xl/workbook.xml");
  relationship(x, ids.next(), reltype::kCoreProperties, "docProps/core.xml");
  relationship(x, ids.next(), reltype::kExtendedProperties, "docProps/app.xml");
  if (kept) keptRelationships(x, kept->packageRelationships, "");
  x.raw("</Relationships>");
  return x.take();
}

std::string writeWorkbookRelationshipsPart(const WorkbookIds& ids, const KeptBook* kept) {
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kPackageRelationshipsNamespace).raw('>');
  for (std::size_t i = 0; i < ids.sheets.size(); ++i)
    relationship(x, ids.sheets[i], reltype::kWorksheet, "worksheets/sheet" + std::to_string(i + 1) + ".xml");
  relationship(x, ids.styles, reltype::kStyles, "styles.xml");
  relationship(x, ids.sharedStrings, reltype::kSharedStrings, "sharedStrings.xml");
  if (kept) keptRelationships(x, kept->workbookRelationships, "xl/workbook.xml");
  x.raw("</Relationships>");
  return x.take();
}

std::string writeSheetRelationshipsPart(const std::string& sheetPart, const KeptSheet& kept) {
  // An empty string tells the caller that this sheet has no relationships part to write.
  if (kept.relationships.empty()) return {};
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kPackageRelationshipsNamespace).raw('>');
  keptRelationships(x, kept.relationships, sheetPart);
  x.raw("</Relationships>");
  return x.take();
}

// No dates: the model keeps none, and a save's bytes then depend on the workbook alone.
std::string writeCorePropertiesPart(const DocumentProperties& p) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw(
          "<cp:coreProperties"
          " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
          " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\""
          " xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\""
          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
  // Empty fields are left out, so an empty model gives an empty coreProperties element.
  auto element = [&](std::string_view name, const std::string& value) {
    if (!value.empty()) x.raw('<').raw(name).raw('>').text(value).raw("</").raw(name).raw('>');
  };
  element("dc:title", p.title);
  element("dc:subject", p.subject);
  element("dc:creator", p.creator);
  element("dc:description", p.description);
  x.raw("</cp:coreProperties>");
  return x.take();
}

std::string writeAppPropertiesPart(const Workbook& book) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw(
          "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\""
          " xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">");
  // The Application is always papergen; Company is written only when it is set.
  x.raw("<Application>papergen</Application>");
  if (!book.properties().company.empty())
    x.raw("<Company>").text(book.properties().company).raw("</Company>");
  x.raw("</Properties>");
  return x.take();
}

}  // namespace engine::xlsx
