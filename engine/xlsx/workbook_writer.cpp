// The package around the sheets: content types, relationships, xl/workbook.xml and the
// document properties. Part names are fixed (sheetN in sheet order), so the same workbook
// always gives the same package.
#include <cstdio>

#include "engine/xlsx/package.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

std::string hex4(std::uint16_t v) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

void workbookProtection(XmlOut& x, const WorkbookProtection& p) {
  if (!p.structure && !p.windows && p.password.empty()) return;
  const PasswordHash& h = p.password;
  x.raw("<workbookProtection");
  if (h.legacy) x.attr("workbookPassword", hex4(*h.legacy));
  if (!h.hashValue.empty())
    x.attr("workbookAlgorithmName", h.algorithm).attr("workbookHashValue", h.hashValue)
        .attr("workbookSaltValue", h.saltValue)
        .attr("workbookSpinCount", static_cast<long long>(h.spinCount));
  if (p.structure) x.attr("lockStructure", 1);
  if (p.windows) x.attr("lockWindows", 1);
  x.raw("/>");
}

void sheets(XmlOut& x, const Workbook& book) {
  x.raw("<sheets>");
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    const Worksheet& ws = book.sheet(i);
    auto n = static_cast<long long>(i + 1);
    x.raw("<sheet").attr("name", ws.name()).attr("sheetId", n);
    if (ws.visibility() == Visibility::Hidden) x.attr("state", "hidden");
    if (ws.visibility() == Visibility::VeryHidden) x.attr("state", "veryHidden");
    x.attr("r:id", "rId" + std::to_string(n)).raw("/>");
  }
  x.raw("</sheets>");
}

void override(XmlOut& x, std::string_view part, std::string_view type) {
  x.raw("<Override").attr("PartName", "/" + std::string(part)).attr("ContentType", type).raw("/>");
}

void relationship(XmlOut& x, std::string_view id, std::string_view type, std::string_view target) {
  x.raw("<Relationship").attr("Id", id).attr("Type", type).attr("Target", target).raw("/>");
}

constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

}  // namespace

std::string sheetPartName(std::size_t index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string writeWorkbookPart(const Workbook& book) {
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<workbook").attr("xmlns", kMainNamespace)
      .attr("xmlns:r", kRelationshipsNamespace).raw('>');
  workbookProtection(x, book.protection());
  x.raw("<bookViews><workbookView")
      .attr("activeTab", static_cast<long long>(book.activeSheetIndex())).raw("/></bookViews>");
  sheets(x, book);
  x.raw("</workbook>");
  return x.take();
}

std::string writeContentTypesPart(std::size_t sheetCount, ContentKind kind) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
  x.raw("<Default").attr("Extension", "rels").attr("ContentType", contenttype::kRelationships).raw("/>");
  x.raw("<Default").attr("Extension", "xml").attr("ContentType", "application/xml").raw("/>");
  override(x, "xl/workbook.xml",
           kind == ContentKind::Template ? contenttype::kTemplate : contenttype::kWorkbook);
  for (std::size_t i = 0; i < sheetCount; ++i) override(x, sheetPartName(i), contenttype::kWorksheet);
  override(x, "xl/styles.xml", contenttype::kStyles);
  override(x, "xl/sharedStrings.xml", contenttype::kSharedStrings);
  override(x, "docProps/core.xml", contenttype::kCoreProperties);
  override(x, "docProps/app.xml", contenttype::kExtendedProperties);
  x.raw("</Types>");
  return x.take();
}

std::string writePackageRelationshipsPart() {
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kPackageRelationshipsNamespace).raw('>');
  relationship(x, "rId1", reltype::kOfficeDocument, "xl/workbook.xml");
  relationship(x, "rId2", reltype::kCoreProperties, "docProps/core.xml");
  relationship(x, "rId3", reltype::kExtendedProperties, "docProps/app.xml");
  x.raw("</Relationships>");
  return x.take();
}

std::string writeWorkbookRelationshipsPart(std::size_t sheetCount) {
  XmlOut x;
  x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kPackageRelationshipsNamespace).raw('>');
  for (std::size_t i = 0; i < sheetCount; ++i)
    relationship(x, "rId" + std::to_string(i + 1), reltype::kWorksheet,
                 "worksheets/sheet" + std::to_string(i + 1) + ".xml");
  relationship(x, "rId" + std::to_string(sheetCount + 1), reltype::kStyles, "styles.xml");
  relationship(x, "rId" + std::to_string(sheetCount + 2), reltype::kSharedStrings, "sharedStrings.xml");
  x.raw("</Relationships>");
  return x.take();
}

// No dates: the model keeps none, and a save's bytes then depend on the workbook alone.
std::string writeCorePropertiesPart(const DocumentProperties& p) {
  XmlOut x;
  x.raw(kXmlDeclaration)
      .raw("<cp:coreProperties"
           " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
           " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\""
           " xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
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
      .raw("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\""
           " xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">");
  x.raw("<Application>papergen</Application>");
  if (!book.properties().company.empty()) x.raw("<Company>").text(book.properties().company).raw("</Company>");
  x.raw("</Properties>");
  return x.take();
}

}  // namespace engine::xlsx
