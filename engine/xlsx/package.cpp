/*
 * Reads the package's content-types part and its relationship parts through two XmlHandler
 * subclasses, which gather their results as the shared XML reader reports start tags. It also
 * gives the path helpers that turn part names and relationship targets into the form used
 * everywhere else: no leading "/", with "." and ".." collapsed. parseRelationships resolves each
 * internal target against its source part, so callers can pass the result straight to
 * ContentTypes::typeOf. Content types are keyed in lower case, so lookups ignore case, and an
 * Override for a part wins over the Default for its extension.
 */
#include "engine/xlsx/package.h"

#include <vector>

#include "engine/base/text.h"
#include "engine/xlsx/xml_reader.h"

namespace engine::xlsx {

namespace {

// Part names in the file begin with "/", but map keys and resolved targets do not, so both sides
// are stripped before they are compared.
std::string stripSlash(std::string_view s) {
  if (!s.empty() && s.front() == '/') s.remove_prefix(1);
  return std::string(s);
}

class ContentTypesHandler : public XmlHandler {
public:
  ContentTypes result;
  // Only Default and Override elements count; every other element, the Types root included, passes
  // through without effect.
  void start(std::string_view name, const XmlAttrs& a) override {
    if (name == "Default")
      result.addDefault(std::string(a.get("Extension")), std::string(a.get("ContentType")));
    else if (name == "Override")
      result.addOverride(stripSlash(a.get("PartName")), std::string(a.get("ContentType")));
  }
  void end(std::string_view) override {}
};

class RelationshipsHandler : public XmlHandler {
public:
  explicit RelationshipsHandler(std::string_view source) : source_(source) {}
  std::vector<Relationship> result;
  void start(std::string_view name, const XmlAttrs& a) override {
    if (name != "Relationship") return;
    Relationship r;
    r.id = a.get("Id");
    r.type = a.get("Type");
    r.external = a.get("TargetMode") == "External";
    // Internal targets are resolved against the source part, e.g. source "xl/workbook.xml" with
    // target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"; external targets are kept
    // exactly as written.
    r.target = r.external ? std::string(a.get("Target")) : resolvePartName(source_, a.get("Target"));
    result.push_back(std::move(r));
  }
  void end(std::string_view) override {}

private:
  // A view of the caller's string, so it is valid only while parseRelationships runs.
  std::string_view source_;
};

}  // namespace

std::string_view Relationship::kind() const {
  std::string_view t = type;
  std::size_t slash = t.rfind('/');
  // e.g. ".../relationships/worksheet" gives "worksheet"; a type with no "/" is returned whole.
  return slash == std::string_view::npos ? t : t.substr(slash + 1);
}

void ContentTypes::addDefault(std::string_view extension, std::string type) {
  // emplace keeps the first entry for a key, so a repeated extension keeps its first content type.
  defaults_.emplace(asciiLowered(extension), std::move(type));
}

void ContentTypes::addOverride(std::string_view part, std::string type) {
  overrides_.emplace(asciiLowered(part), std::move(type));
}

std::string ContentTypes::typeOf(std::string_view part) const {
  // The exact override is tried first, then the default for the text after the last dot, e.g.
  // "/xl/Media/IMAGE1.PNG" gives key "xl/media/image1.png" and extension "png"; an empty result
  // means neither matched.
  std::string key = asciiLowered(stripSlash(part));
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  std::size_t dot = key.rfind('.');
  if (dot != std::string::npos) {
    if (auto it = defaults_.find(key.substr(dot + 1)); it != defaults_.end()) return it->second;
  }
  return {};
}

ContentTypes parseContentTypes(std::string_view xml, const XmlSource& src) {
  ContentTypesHandler h;
  parseXml(xml, h, src.file, "[Content_Types].xml", src.maxDepth);
  return std::move(h.result);
}

std::vector<Relationship> parseRelationships(std::string_view xml, std::string_view sourcePart,
                                             const std::string& relsPart, const XmlSource& src) {
  RelationshipsHandler h(sourcePart);
  parseXml(xml, h, src.file, relsPart, src.maxDepth);
  return std::move(h.result);
}

// Examples: "xl/workbook.xml" gives folder "xl/" and name "workbook.xml"; "" gives folder "" and
// name "", hence "_rels/.rels".
std::string relationshipsPartOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

std::string resolvePartName(std::string_view sourcePart, std::string_view target) {
  std::string path;
  // A leading "/" makes the target relative to the package root rather than to the source's
  // folder.
  if (!target.empty() && target.front() == '/') {
    path = std::string(target.substr(1));
  } else {
    std::size_t slash = sourcePart.rfind('/');
    // A source with no "/" (the package itself, "") leaves the target relative to the root.
    path = slash == std::string_view::npos ? std::string() : std::string(sourcePart.substr(0, slash + 1));
    path += target;
  }
  // Collapse "." and ".." segments; ".." above the root stays at the root.
  std::vector<std::string> segments;
  std::size_t at = 0;
  // `<=` lets the text after the last "/" (or the whole path when it has none) be handled as a
  // segment, e.g. "xl/worksheets/../styles.xml" gives segments "xl" and "styles.xml", so the
  // result is "xl/styles.xml"; empty segments from "//" are dropped.
  while (at <= path.size()) {
    std::size_t next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    std::string seg = path.substr(at, next - at);
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(std::move(seg));
    }
    at = next + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

}  // namespace engine::xlsx
