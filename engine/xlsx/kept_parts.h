#pragma once
// What a file held beyond the model, kept from the load for the next save: parts of the
// package the model does not read (charts, drawings, images, comments, tables, pivot tables,
// external links, the theme, macros, custom XML, anything unknown), byte for byte with their
// relationships and content types; and the elements of the workbook, sheet and styles parts
// the model does not hold, as XML text, each written back at its place in the schema order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/kept_content.h"
#include "engine/xlsx/package.h"
#include "engine/xlsx/xml_reader.h"

namespace engine::xlsx {

class XmlOut;

struct KeptElement {
  int slot = 0;      // twice its index in the schema order of its parent; odd: just after
  std::string name;  // local name, "" for another vocabulary's (mc:AlternateContent, ...)
  std::string xml;
};

struct KeptSheet final : KeptContent {
  std::string rootNamespaces;     // ` xmlns:p="..."` of the root element
  std::string rootAttributes;     // ` mc:Ignorable="..."` and the like
  std::string sheetPrAttributes;  // codeName, filterMode, ...
  std::string sheetPrChildren;    // tabColor, outlinePr
  std::vector<KeptElement> elements;
  std::vector<Relationship> relationships;  // of the sheet's part, targets resolved
  unsigned structureEdits = 0;              // of the sheet when it was read
  bool hasKeptFormulas = false;             // formulas kept uncomputed: the next application recalculates
  bool defaultHeightCustom = false;         // the file fixed its default row height (else rows are fitted)
};

struct KeptDefinedName {
  std::string xml;    // the element, its localSheetId left out
  std::string sheet;  // the sheet it is local to, "" for the workbook
};

// A sheet of another kind than a worksheet (a chart sheet, a dialog): its <sheet> element
// and the worksheet it followed ("" when first).
struct ForeignSheet {
  std::string xml;
  std::string after;
};

// A part as the file stored it, never inflated: the next save copies these bytes as they are,
// so an unused part of a gigabyte costs what it takes in the file, not what it unpacks to.
struct KeptPart {
  std::string name;  // part name without leading "/"
  std::string contentType;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t crc = 0;     // of the inflated bytes, as the file recorded it
  std::uint64_t size = 0;    // inflated
  std::string compressed;
};

struct KeptBook final : KeptContent {
  std::string mainContentType;                                // macro-enabled kept
  std::vector<std::pair<std::string, std::string>> defaults;  // extension, content type
  std::vector<KeptPart> parts;
  std::vector<Relationship> packageRelationships, workbookRelationships;
  std::string workbookNamespaces, workbookAttributes;
  std::vector<KeptElement> workbookElements;
  std::vector<KeptDefinedName> definedNames;
  std::vector<ForeignSheet> foreignSheets;
  std::string stylesNamespaces, stylesAttributes;
  std::vector<KeptElement> styleElements;
  // Formats the file named by a built-in id whose text depends on the reader's locale (the
  // short date, ...): written back by that id, so they still follow the reader's locale.
  std::vector<std::pair<std::string, int>> builtinFormats;
};

// The schema order of the children of <worksheet>, <workbook> and <styleSheet>.
enum class KeptParent { Worksheet, Workbook, StyleSheet };
int schemaSlot(KeptParent parent, std::string_view localName);  // -1 when not in the schema
// Whether the element names cells, so that it no longer fits once rows were deleted.
bool refersToCells(std::string_view sheetElement);

// ` name="value"` for every attribute, for elements the writer redoes but must not thin out.
std::string attributesText(const XmlAttrs& attrs);

// Writes the kept elements of a part in order with the writer's own: before(slot) writes
// every kept element that comes before the writer's element at `slot`, rest() what remains.
class KeptEmitter {
public:
  KeptEmitter(XmlOut& x, KeptParent parent, const std::vector<KeptElement>* elements)
      : x_(x), parent_(parent), elements_(elements) {}
  void before(std::string_view ownElement);
  void rest();
  // Leaves out the elements `skip` says no, e.g. those naming cells that moved.
  template <class F>
  void skipIf(F skip) {
    skip_ = [skip](const KeptElement& e) { return skip(e); };
  }

private:
  void emitBelow(int slot);
  XmlOut& x_;
  KeptParent parent_;
  const std::vector<KeptElement>* elements_;
  std::size_t next_ = 0;
  std::function<bool(const KeptElement&)> skip_;
};

// Relationship ids of the writer's own that no kept relationship uses: "rId<n>" counting on
// from `from`.
class RelationshipIds {
public:
  explicit RelationshipIds(const std::vector<Relationship>* kept);
  std::string next();

private:
  const std::vector<Relationship>* kept_;
  std::size_t n_ = 0;
};

// The start tag of `xml` without attribute `name`, or with it set to `value`.
std::string withoutAttribute(std::string xml, std::string_view name);
std::string withAttribute(std::string xml, std::string_view name, std::string_view value);

// A relationship target for `part`, relative to the folder of `sourcePart`.
std::string relativeTarget(std::string_view sourcePart, std::string_view part);

}  // namespace engine::xlsx
