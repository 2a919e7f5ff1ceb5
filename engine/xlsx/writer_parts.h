#pragma once
// The writer's parts, one function per part; save.cpp puts them into the package.
// Everything here reads the model and returns XML text; nothing touches the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

inline constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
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

std::string writeStylesPart(const StyleTable& styles);
std::string writeSheetPart(const Worksheet& sheet, bool tabSelected, SharedStringsOut& strings);
std::string writeSharedStringsPart(const SharedStringsOut& strings);
std::string writeWorkbookPart(const Workbook& book);
std::string writeContentTypesPart(std::size_t sheetCount, ContentKind kind);
std::string writePackageRelationshipsPart();
std::string writeWorkbookRelationshipsPart(std::size_t sheetCount);
std::string writeCorePropertiesPart(const DocumentProperties& props);
std::string writeAppPropertiesPart(const Workbook& book);

// Part names of the package we write.
std::string sheetPartName(std::size_t index);  // "xl/worksheets/sheet1.xml" for index 0

}  // namespace engine::xlsx
