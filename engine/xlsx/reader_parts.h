#pragma once
// The reader's parts, one function per part; load.cpp finds the parts through the package's
// relationships and calls these in order. Each throws FileError naming its part (and line).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/kept_parts.h"
#include "engine/xlsx/package.h"
#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

// What the sheets read so far have used of the limits that hold for the workbook as a whole.
struct ReadBudget {
  std::uint64_t cells = 0;  // and rows with settings of their own
};

struct ReadContext {
  const std::string& file;
  const Limits& limits;
  std::vector<std::string>& warnings;
  ReadBudget* budget = nullptr;  // none: each sheet on its own budget
};

struct SheetEntry {
  std::string name;
  Visibility visibility = Visibility::Visible;
  std::string relationshipId;
  std::string xml;  // the <sheet> element, kept for sheets the model does not hold
};

struct WorkbookPart {
  std::vector<SheetEntry> sheets;  // in workbook order, every kind of sheet
  std::size_t activeTab = 0;
  bool hasProtection = false;
  WorkbookProtection protection;
  // What the model does not hold: defined names with the index of their sheet (-1 for the
  // workbook's), and every other element.
  std::vector<std::pair<long long, std::string>> definedNames;
  std::vector<KeptElement> elements;
  std::string namespaces, attributes;
};

WorkbookPart readWorkbookPart(std::string_view xml, const std::string& part, const ReadContext& ctx);

// Interns every cell format of styles.xml into `styles`; returns the StyleId of each xf index.
// The elements the model does not hold (dxfs, tableStyles, colors, extLst) go into `kept`.
std::vector<StyleId> readStylesPart(std::string_view xml, const std::string& part, StyleTable& styles,
                                    const ReadContext& ctx, KeptBook& kept);

std::vector<Value> readSharedStringsPart(std::string_view xml, const std::string& part,
                                         const ReadContext& ctx);

// Fills `sheet` from its part, `size` bytes of XML arriving in pieces; its protection is set
// last, so nothing it protects stops the reading.
// Returns what the sheet held beyond the model, which the sheet keeps too.
std::shared_ptr<KeptSheet> readSheetPart(
    const std::function<void(const std::function<bool(std::string_view)>&)>& xml, std::uint64_t size,
    const std::string& part, Worksheet& sheet, const std::vector<Value>& strings,
    const std::vector<StyleId>& styles, const ReadContext& ctx);

void readCorePropertiesPart(std::string_view xml, const std::string& part, DocumentProperties& props,
                            const ReadContext& ctx);
void readAppPropertiesPart(std::string_view xml, const std::string& part, DocumentProperties& props,
                           const ReadContext& ctx);

// Password attributes of sheetProtection ("") or workbookProtection ("workbook").
PasswordHash readPasswordHash(const class XmlAttrs& attrs, std::string_view prefix,
                              std::string_view legacyName);

}  // namespace engine::xlsx
