// xl/workbook.xml, the shared strings and the document properties.
#include <algorithm>
#include <array>
#include <charconv>

#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/xml_reader.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

namespace {

// Builds a WorkbookPart from start and end events, using depth_ to tell where each element sits.
// At depth 1, the root, the namespaces in scope are saved, along with only those attributes whose
// raw name contains '\x01'. At depth 2, children the model does not hold go whole to keepElement.
// At depth 3, each definedName is kept as text. Sheets, the first view and protection fill the
// model's fields.
class WorkbookHandler : public XmlHandler {
public:
  WorkbookPart result;
  void start(std::string_view name, const XmlAttrs& a) override {
    ++depth_;
    if (depth_ == 1) {
      result.namespaces = namespacesInScope();
      for (const char** p = a.raw(); p && *p; p += 2)
        if (std::string_view(p[0]).find('\x01') != std::string_view::npos)
          result.attributes +=
              attributesText(XmlAttrs(std::array<const char*, 3>{p[0], p[1], nullptr}.data()));
    } else if (depth_ == 2 && keptElement(name)) {
      // A kept element's whole subtree was taken by keepElement, so nothing below is checked for
      // it.
      return;
    } else if (depth_ == 3 && name == "definedName") {
      // The depth is taken back, as keptElement does for the elements it hands over, because this
      // element goes whole to keepElement.
      --depth_;
      // The name is stored with its localSheetId, or -1 when the attribute is absent (a name of
      // the whole workbook); keepElement fills in its XML text.
      auto& [sheet, xml] = result.definedNames.emplace_back(a.integer("localSheetId", -1), std::string());
      (void)sheet;
      keepElement(xml);
      return;
    }
    if (name == "sheet") {
      SheetEntry s;
      s.name = a.get("name");
      std::string_view state = a.get("state", "visible");
      // Any other value, including a missing or unknown state, reads as Visible.
      s.visibility = state == "hidden"       ? Visibility::Hidden
                     : state == "veryHidden" ? Visibility::VeryHidden
                                             : Visibility::Visible;
      s.relationshipId = a.get("id");  // r:id
      // The whole element is kept as written, so attributes the model does not read survive a
      // save.
      s.xml = "<sheet" + attributesText(a) + "/>";
      result.sheets.push_back(std::move(s));
    } else if (name == "workbookView" && !sawView_) {
      sawView_ = true;
      long long tab = a.integer("activeTab", 0);
      result.activeTab = tab < 0 ? 0 : static_cast<std::size_t>(tab);
    } else if (name == "workbookProtection") {
      result.hasProtection = true;
      result.protection.structure = a.flag("lockStructure", false);
      result.protection.windows = a.flag("lockWindows", false);
      // With the prefix "workbook", this reads workbookHashValue, workbookSaltValue and the like,
      // and takes the 16-bit hash from workbookPassword.
      result.protection.password = readPasswordHash(a, "workbook", "workbookPassword");
    }
  }
  void end(std::string_view) override { --depth_; }

private:
  // Children of <workbook> the model does not hold are kept whole; definedNames is opened
  // so that each name can follow its sheet.
  bool keptElement(std::string_view name) {
    // A known element records its schema slot. An unknown one gets the slot after the last known
    // element seen: after a child in slot 3, it gets 4, so it is written back in the same place.
    int slot = schemaSlot(KeptParent::Workbook, name);
    if (slot >= 0) lastSlot_ = slot;
    // These four are read into the model, or opened for their children, rather than kept.
    if (name == "workbookProtection" || name == "bookViews" || name == "sheets" || name == "definedNames")
      return false;
    --depth_;
    KeptElement& e = result.elements.emplace_back();
    e.slot = slot >= 0 ? slot : lastSlot_ + 1;
    // Only known elements carry a name; unknown ones are placed by slot alone.
    if (slot >= 0) e.name = name;
    keepElement(e.xml);
    return true;
  }

  int depth_ = 0, lastSlot_ = 0;
  bool sawView_ = false;
};

// Each <si> becomes one Value, in order, so a cell's shared-string index is its position in
// result. The item's text is all its <t> elements joined, which includes every run of a rich
// string. Phonetic <rPh> text is left out.
class SharedStringsHandler : public XmlHandler {
public:
  std::vector<Value> result;
  void start(std::string_view name, const XmlAttrs& a) override {
    if (name == "sst") {
      // A count is a hint for reserving, never trusted beyond what a part can hold.
      long long n = a.integer("uniqueCount", 0);
      // Counts of 16777216 (1 << 24) or more, zero or negative are ignored; the vector still grows
      // as items come.
      if (n > 0 && n < (1 << 24)) result.reserve(static_cast<std::size_t>(n));
    } else if (name == "si") {
      item_.clear();
    } else if (name == "t" && !inPhonetic_) {
      collect_ = true;
    } else if (name == "rPh") {
      inPhonetic_ = true;
    } else if (name == "rPr") {
      // An rPr marks the current item as having formatted runs.
      sawRun_ = true;
    }
  }
  void end(std::string_view name) override {
    // Collecting stops at the end of each <t>, so whitespace between runs is not added.
    if (name == "t") collect_ = false;
    else if (name == "rPh") inPhonetic_ = false;
    else if (name == "si") {
      unescapeOoxml(item_);
      result.push_back(Value::text(item_));
      // Only the first rich item records its index. With items 0 plain, 1 rich and 2 rich, rich_
      // is 2 and richFirst_ is 1.
      if (sawRun_ && rich_++ == 0) richFirst_ = static_cast<long long>(result.size()) - 1;
      sawRun_ = false;
    }
  }
  // Shared strings with formatted runs, read as their plain text; the first one's index.
  long long richCount() const { return rich_; }
  long long firstRich() const { return richFirst_; }
  void text(std::string_view t) override {
    if (collect_) item_.append(t);
  }

private:
  std::string item_;
  bool collect_ = false, inPhonetic_ = false, sawRun_ = false;
  // richFirst_ stays -1 while no item has runs.
  long long rich_ = 0, richFirst_ = -1;
};

// Collects the text of the named elements of a properties part.
class PropertiesHandler : public XmlHandler {
public:
  // Each pair maps an element name to the string that receives its text. When two pairs have the
  // same name, the later one wins.
  explicit PropertiesHandler(std::vector<std::pair<std::string_view, std::string*>> fields)
      : fields_(std::move(fields)) {}
  void start(std::string_view name, const XmlAttrs&) override {
    depth_++;
    // The target is dropped at every start, so text inside a child element of a field, or after
    // such a child, is not collected.
    target_ = nullptr;
    if (depth_ != 2) return;
    for (auto& [n, field] : fields_)
      if (n == name) {
        target_ = field;
        // The field is cleared only when its element appears, so a field whose element is absent
        // keeps the caller's value, and a repeated element keeps its last text.
        target_->clear();
      }
  }
  void end(std::string_view) override {
    depth_--;
    if (target_) unescapeOoxml(*target_);
    target_ = nullptr;
  }
  void text(std::string_view t) override {
    if (target_) target_->append(t);
  }

private:
  std::vector<std::pair<std::string_view, std::string*>> fields_;
  std::string* target_ = nullptr;
  int depth_ = 0;
};

}  // namespace

// Builds the attribute names by adding the prefix and capitalising the first letter, so "workbook"
// with "hashValue" gives "workbookHashValue"; an empty prefix uses the name unchanged.
PasswordHash readPasswordHash(const XmlAttrs& a, std::string_view prefix, std::string_view legacyName) {
  auto name = [&](std::string_view n) {
    if (prefix.empty()) return std::string(n);
    std::string s(prefix);
    s += static_cast<char>(n[0] - 'a' + 'A');
    s += n.substr(1);
    return s;
  };
  PasswordHash h;
  std::string_view legacy = a.get(legacyName);
  unsigned value = 0;
  auto r = std::from_chars(legacy.data(), legacy.data() + legacy.size(), value, 16);
  // The legacy hash is kept only when the whole string is hex and at most 0xffff. "CC1A" gives
  // 0xCC1A; "12345" or "zz" is dropped.
  if (!legacy.empty() && r.ec == std::errc() && r.ptr == legacy.data() + legacy.size() && value <= 0xffff)
    h.legacy = static_cast<std::uint16_t>(value);
  h.hashValue = a.get(name("hashValue"));
  // The algorithm, salt and spin count are read only alongside a hash value.
  if (!h.hashValue.empty()) {
    h.algorithm = a.get(name("algorithmName"));
    h.saltValue = a.get(name("saltValue"));
    // Every check of the password pays the spin count; more than desktop spreadsheets write
    // only makes each command hang, so such a file is taken as damaged.
    const long long spins = a.integer(name("spinCount"), 0);
    // A missing spinCount reads as 0 and is accepted.
    if (spins < 0 || spins > kMaxSpinCount)
      throw BadContent("the protection's " + name("spinCount") + " " + std::to_string(spins) +
                       " is above the " + std::to_string(kMaxSpinCount) + " desktop spreadsheets write");
    h.spinCount = static_cast<std::uint32_t>(spins);
  }
  return h;
}

WorkbookPart readWorkbookPart(std::string_view xml, const std::string& part, const ReadContext& ctx) {
  WorkbookHandler h;
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
  return std::move(h.result);
}

std::vector<Value> readSharedStringsPart(std::string_view xml, const std::string& part,
                                         const ReadContext& ctx) {
  SharedStringsHandler h;
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
  // All rich items are reported in one warning, giving the count and the index of the first.
  if (h.richCount() > 0)
    ctx.warnings.push_back(part + ": formatted runs of text (rich text): " + std::to_string(h.richCount()) +
                           " kept as plain text, the first in shared string " +
                           std::to_string(h.firstRich()));
  return std::move(h.result);
}

// Only the four fields named here are touched.
void readCorePropertiesPart(std::string_view xml, const std::string& part, DocumentProperties& p,
                            const ReadContext& ctx) {
  PropertiesHandler h({{"title", &p.title},
                       {"subject", &p.subject},
                       {"creator", &p.creator},
                       {"description", &p.description}});
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
}

void readAppPropertiesPart(std::string_view xml, const std::string& part, DocumentProperties& p,
                           const ReadContext& ctx) {
  // Company is the only field read from the app properties.
  PropertiesHandler h({{"Company", &p.company}});
  parseXml(xml, h, ctx.file, part, ctx.limits.maxXmlDepth);
}

}  // namespace engine::xlsx
