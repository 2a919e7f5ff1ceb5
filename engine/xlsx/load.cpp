// Reading a package: content types and relationships say which part is what; the kind of
// document (workbook or template) comes from the main part's content type, never the name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "engine/base/text.h"
#include "engine/model/errors.h"
#include "engine/xlsx/package.h"
#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/zip_reader.h"

namespace engine::xlsx {

namespace {

// The package's bytes, read once (not mapped: a file truncated under a mapping would kill
// the process where a read only fails).
// Only a regular file is read: opening a FIFO without O_NONBLOCK would wait for a writer.
ZipData readWholeFile(const std::filesystem::path& file, const Limits& limits) {
  std::string name = file.string();
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FileError(name, "", 0, std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(name, "", 0, "not a regular file (a folder, a FIFO or a device is no workbook)");
  }
  if (static_cast<std::uint64_t>(st.st_size) > limits.maxFileBytes) {
    ::close(fd);
    throw FileError(name, "", 0,
                    "the file is " + std::to_string(st.st_size) + " bytes, more than the " +
                        std::to_string(limits.maxFileBytes) + " a workbook may have here; it was not read");
  }

  auto size = static_cast<std::size_t>(st.st_size);
  ZipData bytes(size);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = errno;
      ::close(fd);
      throw FileError(name, "", 0,
                      std::string("cannot read: ") + (n == 0 ? "the file shrank" : std::strerror(err)));
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

const Relationship* findByKind(const std::vector<Relationship>& rels, std::string_view kind) {
  for (const Relationship& r : rels)
    if (!r.external && r.kind() == kind) return &r;
  return nullptr;
}

const Relationship* findById(const std::vector<Relationship>& rels, std::string_view id) {
  for (const Relationship& r : rels)
    if (r.id == id) return &r;
  return nullptr;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

class Loader {
public:
  Loader(std::string_view bytes, std::string name, const Limits& limits)
      : name_(std::move(name)),
        zip_(bytes, name_, limits),
        ctx_{name_, limits, result_.warnings, &budget_},
        src_{name_, limits.maxXmlDepth} {}

  LoadResult run() {
    ContentTypes types = parseContentTypes(
        requirePart("[Content_Types].xml",
                    "the package has no content types part, so it is not an OOXML workbook"),
        src_);
    auto packageRels =
        relationships("", "the package has no relationships part, so it is not an OOXML workbook");
    const Relationship* main = findByKind(packageRels, "officeDocument");
    if (!main) throw FileError(name_, "_rels/.rels", 0, "the package names no workbook part");
    std::string workbookPart = main->target;
    std::string mainType = types.typeOf(workbookPart);
    kept_->mainContentType = mainType;
    if (mainType == contenttype::kWorkbook || mainType == contenttype::kMacroWorkbook)
      result_.kind = ContentKind::Workbook;
    else if (mainType == contenttype::kTemplate || mainType == contenttype::kMacroTemplate)
      result_.kind = ContentKind::Template;
    else if (!zip_.find(workbookPart))
      throw FileError(name_, workbookPart, 0, "the workbook part is missing");
    else
      throw FileError(
          name_, workbookPart, 0,
          "the main part is not a spreadsheet workbook or template (content type \"" + mainType + "\")");

    ZipData xml = requirePart(workbookPart, "the workbook part is missing");
    WorkbookPart wb = readWorkbookPart(xml, workbookPart, ctx_);
    auto bookRels = relationships(workbookPart, "the workbook's relationships part is missing");

    std::vector<StyleId> styles{kDefaultStyle};
    auto book = std::make_unique<Workbook>();
    if (const Relationship* r = findByKind(bookRels, "styles"))
      styles = readStylesPart(requirePart(r->target, "the styles part is missing"), r->target, book->styles(),
                              ctx_, *kept_);
    std::vector<Value> strings;
    if (const Relationship* r = findByKind(bookRels, "sharedStrings"))
      strings = readSharedStringsPart(requirePart(r->target, "the shared strings part is missing"), r->target,
                                      ctx_);

    if (wb.sheets.size() > ctx_.limits.maxSheets)
      throw FileError(name_, workbookPart, 0,
                      "the workbook lists " + std::to_string(wb.sheets.size()) + " sheets, more than the " +
                          std::to_string(ctx_.limits.maxSheets) + " a workbook may have here");
    std::vector<std::pair<std::size_t, Visibility>> visibility;  // model index, state
    std::vector<long> modelIndexOfTab(wb.sheets.size(), -1);
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
      const SheetEntry& s = wb.sheets[i];
      const Relationship* r = findById(bookRels, s.relationshipId);
      if (!r) throw FileError(name_, workbookPart, 0, "sheet \"" + s.name + "\" has no part");
      if (r->kind() != "worksheet") {
        // Kept with its part, after the worksheet it followed.
        kept_->foreignSheets.push_back(
            {withoutAttribute(s.xml, "sheetId"),
             book->sheetCount() ? book->sheet(book->sheetCount() - 1).name() : ""});
        continue;
      }
      Worksheet* ws = nullptr;
      try {
        ws = &book->addSheet(s.name);
      } catch (const Refused& e) {
        throw FileError(name_, workbookPart, 0, e.what());
      }
      const ZipEntry* entry = zip_.find(r->target);
      if (!entry) throw FileError(name_, r->target, 0, "the part of sheet \"" + s.name + "\" is missing");
      used_.insert(asciiLowered(r->target));
      // A part is one sheet's: sheets sharing one would each hold all of it, so that a small
      // file could ask for as many copies as it names sheets.
      if (auto [owner, fresh] = sheetOfPart_.emplace(asciiLowered(r->target), s.name); !fresh)
        throw FileError(name_, workbookPart, 0,
                        "sheets \"" + owner->second + "\" and \"" + s.name + "\" both name the part " +
                            r->target + "; each sheet needs a part of its own");
      inflated_ += entry->uncompressedSize;
      if (inflated_ > ctx_.limits.maxTotalUncompressed)
        throw FileError(name_, r->target, 0,
                        "reading sheet \"" + s.name + "\" would inflate more than " +
                            std::to_string(ctx_.limits.maxTotalUncompressed) + " bytes in all");
      auto keptSheet = readSheetPart(
          [&](const std::function<bool(std::string_view)>& feed) { zip_.readInPieces(*entry, feed); },
          entry->uncompressedSize, r->target, *ws, strings, styles, ctx_);
      modelIndexOfTab[i] = static_cast<long>(book->sheetCount() - 1);
      if (s.visibility != Visibility::Visible) visibility.emplace_back(book->sheetCount() - 1, s.visibility);
      if (keptSheet && zip_.find(relationshipsPartOf(r->target)))
        keptSheet->relationships = relationships(r->target, "");
      markRelationshipsUsed(r->target);
    }
    keepWorkbookContent(wb, bookRels, packageRels);
    if (book->sheetCount() == 0) throw FileError(name_, workbookPart, 0, "the workbook has no worksheet");

    activate(*book, wb.activeTab < modelIndexOfTab.size() ? modelIndexOfTab[wb.activeTab] : -1);
    for (auto [index, state] : visibility) {
      try {
        book->setSheetVisibility(book->sheet(index), state);
      } catch (const Refused& e) {
        result_.warnings.push_back(workbookPart + ": sheet \"" + book->sheet(index).name() +
                                   "\" left visible: " + e.what());
      }
    }
    if (wb.hasProtection) book->setProtection(wb.protection);

    if (const Relationship* r = findByKind(packageRels, "core-properties"))
      if (zip_.find(r->target)) readCorePropertiesPart(part(r->target), r->target, book->properties(), ctx_);
    if (const Relationship* r = findByKind(packageRels, "extended-properties"))
      if (zip_.find(r->target)) readAppPropertiesPart(part(r->target), r->target, book->properties(), ctx_);

    keepParts(types);
    book->setKept(std::move(kept_));
    result_.workbook = std::move(book);
    return std::move(result_);
  }

private:
  ZipData part(const std::string& name) {
    used_.insert(asciiLowered(name));
    return zip_.read(*zip_.find(name));
  }

  ZipData requirePart(const std::string& name, const std::string& whyMissing) {
    if (!zip_.find(name)) throw FileError(name_, name, 0, whyMissing);
    return part(name);
  }

  std::vector<Relationship> relationships(const std::string& source, const std::string& whyMissing) {
    std::string relsPart = relationshipsPartOf(source);
    return parseRelationships(requirePart(relsPart, whyMissing), source, relsPart, src_);
  }

  void markRelationshipsUsed(const std::string& source) {
    used_.insert(asciiLowered(relationshipsPartOf(source)));
  }

  // Activated while every sheet is still visible; if the file hides this sheet, hiding it
  // afterwards moves the activation on to the next visible one, as the model does.
  void activate(Workbook& book, long index) {
    book.activateSheet(book.sheet(static_cast<std::size_t>(index < 0 ? 0 : index)));
  }

  // Every part not read and not rebuilt on save is kept byte for byte, as the file stored it;
  // the calculation chain is rebuilt by whoever recalculates.
  void keepParts(const ContentTypes& types) {
    for (const ZipEntry& e : zip_.entries()) {
      std::string name = asciiLowered(e.name);
      if (used_.count(name) || name == "[content_types].xml" || endsWith(name, "/") ||
          endsWith(name, "calcchain.xml"))
        continue;
      kept_->parts.push_back({e.name, types.typeOf(e.name), e.method, e.crc, e.uncompressedSize,
                              std::string(zip_.compressedData(e))});
    }
    for (const auto& [extension, type] : types.defaults())
      if (extension != "xml" && extension != "rels") kept_->defaults.emplace_back(extension, type);
    std::sort(kept_->defaults.begin(), kept_->defaults.end());
  }

  // Relationships of the package and the workbook to parts the model does not hold, the
  // workbook's elements the model does not hold, and its defined names by sheet name.
  void keepWorkbookContent(WorkbookPart& wb, const std::vector<Relationship>& bookRels,
                           const std::vector<Relationship>& packageRels) {
    for (const Relationship& r : packageRels) {
      std::string_view k = r.kind();
      if (k != "officeDocument" && k != "core-properties" && k != "extended-properties")
        kept_->packageRelationships.push_back(r);
    }
    for (const Relationship& r : bookRels) {
      std::string_view k = r.kind();
      if (k != "styles" && k != "sharedStrings" && k != "calcChain" &&
          !(k == "worksheet" && used_.count(asciiLowered(r.target))))
        kept_->workbookRelationships.push_back(r);
    }
    kept_->workbookNamespaces = std::move(wb.namespaces);
    kept_->workbookAttributes = std::move(wb.attributes);
    kept_->workbookElements = std::move(wb.elements);
    std::stable_sort(kept_->workbookElements.begin(), kept_->workbookElements.end(),
                     [](const KeptElement& a, const KeptElement& b) { return a.slot < b.slot; });
    for (auto& [index, xml] : wb.definedNames) {
      KeptDefinedName n;
      if (index >= 0) {
        if (static_cast<std::size_t>(index) >= wb.sheets.size()) continue;  // names a sheet that is not there
        n.sheet = wb.sheets[static_cast<std::size_t>(index)].name;
      }
      n.xml = withoutAttribute(std::move(xml), "localSheetId");
      kept_->definedNames.push_back(std::move(n));
    }
  }

  std::string name_;
  ZipReader zip_;
  LoadResult result_;
  ReadBudget budget_;
  std::uint64_t inflated_ = 0;  // sheet parts inflated so far
  ReadContext ctx_;
  XmlSource src_;
  std::set<std::string> used_;
  std::map<std::string, std::string> sheetOfPart_;  // part (lowered) -> the sheet reading it
  std::shared_ptr<KeptBook> kept_ = std::make_shared<KeptBook>();
};

}  // namespace

LoadResult load(const std::filesystem::path& file, const Limits& limits) {
  ZipData bytes = readWholeFile(file, limits);
  return Loader(bytes.view(), file.string(), limits).run();
}

LoadResult loadBytes(std::string_view bytes, const std::string& name, const Limits& limits) {
  return Loader(bytes, name, limits).run();
}

}  // namespace engine::xlsx
