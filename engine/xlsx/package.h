#pragma once
// The packaging layer of OOXML (Open Packaging Conventions): the content types part and
// relationship parts, which say what each part is and where the workbook starts. The kind
// of document is told from here, never from the file's name.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::xlsx {

namespace contenttype {
inline constexpr std::string_view kWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kTemplate =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr std::string_view kMacroWorkbook = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
inline constexpr std::string_view kMacroTemplate = "application/vnd.ms-excel.template.macroEnabled.main+xml";
inline constexpr std::string_view kWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr std::string_view kStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr std::string_view kSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr std::string_view kRelationships = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr std::string_view kCoreProperties =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr std::string_view kExtendedProperties =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
}  // namespace contenttype

// Relationship types as written; readers compare only the last path segment, which is what
// transitional and strict OOXML share ("worksheet", "styles", "officeDocument", ...).
namespace reltype {
inline constexpr std::string_view kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr std::string_view kStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view kExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
}  // namespace reltype

struct Relationship {
  std::string id;
  std::string type;    // full URI as the file has it
  std::string target;  // resolved to a part name without leading "/"; raw when external
  bool external = false;
  // The last segment of the type: "worksheet", "officeDocument", ...
  std::string_view kind() const;
};

class ContentTypes {
public:
  void addDefault(std::string_view extension, std::string type);
  void addOverride(std::string_view part, std::string type);
  // The content type of `part` (no leading "/"), "" when the package does not say.
  std::string typeOf(std::string_view part) const;
  // Extension (lower case) -> content type, as the package declares them.
  const std::unordered_map<std::string, std::string>& defaults() const { return defaults_; }

private:
  std::unordered_map<std::string, std::string> defaults_;   // lower-case extension
  std::unordered_map<std::string, std::string> overrides_;  // lower-case part name
};

struct XmlSource {
  const std::string& file;
  int maxDepth;
};

ContentTypes parseContentTypes(std::string_view xml, const XmlSource& src);
// Reads the relationships of `sourcePart` ("" for the package) from `xml`.
std::vector<Relationship> parseRelationships(std::string_view xml, std::string_view sourcePart,
                                             const std::string& relsPart, const XmlSource& src);

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels".
std::string relationshipsPartOf(std::string_view part);
// Resolves a relationship target against the folder of its source part.
std::string resolvePartName(std::string_view sourcePart, std::string_view target);

}  // namespace engine::xlsx
