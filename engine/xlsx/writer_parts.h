#pragma once
// The writer's parts, one function per part; save.cpp puts them into the package.
// Everything here reads the model and returns XML text; nothing touches the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/kept_parts.h"
#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

class PieceSink;

inline constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The shared string table, filled while sheets are written. Keys view the model's own text,
// which outlives the save.
class SharedStringsOut {
public:
  std::uint32_t add(const std::string& text);
  const std::vector<const std::string*>& strings() const { return list_; }
  std::uint64_t references() const { return references_; }

private:
  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<const std::string*> list_;
  std::uint64_t references_ = 0;
};

// `kept` (may be null) is what the file held beyond the model, written back in place.
std::string writeStylesPart(const StyleTable& styles, const KeptBook* kept = nullptr);
// `cellsMoved`: rows were deleted since the load, so kept elements naming cells are left out.
// With `spill`, the text goes there a piece at a time and only its end is returned.
std::string writeSheetPart(const Worksheet& sheet, bool tabSelected, SharedStringsOut& strings,
                           const KeptSheet* kept = nullptr, bool cellsMoved = false,
                           PieceSink* spill = nullptr);
std::string writeSharedStringsPart(const SharedStringsOut& strings);
// The relationship ids of the workbook's own parts, chosen around those of kept parts.
struct WorkbookIds {
  std::vector<std::string> sheets;
  std::string styles, sharedStrings;
};
WorkbookIds workbookIds(std::size_t sheetCount, const KeptBook* kept);
// `recalculate`: formulas were kept uncomputed, so the next application recalculates.
std::string writeWorkbookPart(const Workbook& book, const WorkbookIds& ids, const KeptBook* kept = nullptr,
                              bool recalculate = false);
std::string writeContentTypesPart(std::size_t sheetCount, ContentKind kind, const KeptBook* kept = nullptr);
std::string writePackageRelationshipsPart(const KeptBook* kept = nullptr);
std::string writeWorkbookRelationshipsPart(const WorkbookIds& ids, const KeptBook* kept = nullptr);
// The relationships part of a sheet written as `sheetPart`, "" when it has none.
std::string writeSheetRelationshipsPart(const std::string& sheetPart, const KeptSheet& kept);
// Namespace declarations kept from a root element, less those the writer declares itself.
std::string keptNamespaces(std::string_view declarations);
std::string writeCorePropertiesPart(const DocumentProperties& props);
std::string writeAppPropertiesPart(const Workbook& book);

// Part names of the package we write.
std::string sheetPartName(std::size_t index);  // "xl/worksheets/sheet1.xml" for index 0

}  // namespace engine::xlsx
