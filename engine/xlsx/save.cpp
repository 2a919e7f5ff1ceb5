/*
 * Writes a workbook as a zip package and returns warnings about what could not be carried over. It
 * first compares each sheet's kept data with the sheet's current state and records losses. It then
 * writes the package's fixed parts, one part per sheet (with relationships when kept data has
 * any), the shared strings, and last the parts kept from the load, copied byte for byte. Shared
 * strings are gathered while sheets are written, so their part must follow every sheet part. The
 * finished archive replaces the file in one step, and system or length errors come back as
 * FileError.
 */
#include <map>
#include <set>
#include <system_error>

#include "engine/xlsx/atomic_file.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/zip_writer.h"

namespace engine::xlsx {

namespace {

// Null when the sheet has no kept data, or has kept data of another type.
const KeptSheet* keptOf(const Worksheet& ws) { return dynamic_cast<const KeptSheet*>(ws.kept()); }

// One line per kind of loss: how many, and the first place.
class Losses {
public:
  void add(const std::string& kind, const std::string& where) {
    // try_emplace creates an entry (count 0, this place) only for a kind not seen before, so the
    // first place is the one kept; the count grows on every call.
    auto [it, added] = kinds_.try_emplace(kind, 0, where);
    ++it->second.first;
    if (added) order_.push_back(kind);
  }
  // Lines come out in the order kinds were first added, which order_ keeps; the map alone would
  // sort them by name.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& kind : order_) {
      const auto& [count, first] = kinds_.at(kind);
      out.push_back(kind + ": " + std::to_string(count) + " dropped, the first in " + first);
    }
    return out;
  }

private:
  // Kind -> (count, place of the first loss).
  std::map<std::string, std::pair<int, std::string>> kinds_;
  std::vector<std::string> order_;
};

std::string describeKept(const KeptElement& e) {
  return e.name.empty() ? std::string("extension elements") : "<" + e.name + "> elements";
}

}  // namespace

std::vector<std::string> save(Workbook& book, const std::filesystem::path& file, ContentKind kind,
                              const DeflateOptions& deflate) {
  // The format has no workbook without a sheet; every reader refuses one.
  if (book.sheetCount() == 0)
    throw FileError(file.string(), "", 0, "a workbook without sheets cannot be saved");
  book.recalculateAll();
  std::size_t n = book.sheetCount();
  const auto* kept = dynamic_cast<const KeptBook*>(book.kept());
  Losses losses;
  // Set when any sheet holds kept formulas, and passed to writeWorkbookPart.
  bool recalculate = false;
  std::vector<bool> cellsMoved(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const Worksheet& ws = book.sheet(i);
    const KeptSheet* k = keptOf(ws);
    if (!k) continue;
    recalculate = recalculate || k->hasKeptFormulas;
    // Rows deleted since the load: what names cells would name the wrong ones.
    cellsMoved[i] = ws.structureEdits() != k->structureEdits;
    if (cellsMoved[i])
      for (const KeptElement& e : k->elements)
        if (refersToCells(e.name))
          losses.add(describeKept(e) + " (rows were deleted under them)", "sheet \"" + ws.name() + "\"");
  }
  try {
    ZipWriter zip(deflate);
    std::set<std::string> written;
    // Every name written is recorded so that a kept part with the same name is not added a second
    // time.
    auto add = [&](const std::string& part, std::string bytes) {
      written.insert(part);
      zip.addOwned(part, std::move(bytes));
    };
    WorkbookIds ids = workbookIds(n, kept);
    add("[Content_Types].xml", writeContentTypesPart(n, kind, kept));
    add("_rels/.rels", writePackageRelationshipsPart(kept));
    add("docProps/core.xml", writeCorePropertiesPart(book.properties()));
    add("docProps/app.xml", writeAppPropertiesPart(book));
    add("xl/workbook.xml", writeWorkbookPart(book, ids, kept, recalculate));
    add("xl/_rels/workbook.xml.rels", writeWorkbookRelationshipsPart(ids, kept));
    add("xl/styles.xml", writeStylesPart(book.styles(), kept));
    SharedStringsOut strings;
    for (std::size_t i = 0; i < n; ++i) {
      const Worksheet& ws = book.sheet(i);
      const KeptSheet* k = keptOf(ws);
      std::string part = sheetPartName(i);
      written.insert(part);
      // Sheet parts go through begin/end, and the writer itself is passed to writeSheetPart,
      // unlike the parts added whole through add.
      zip.begin(part);
      zip.end(writeSheetPart(ws, i == book.activeSheetIndex(), strings, k, cellsMoved[i], &zip));
      if (k && !k->relationships.empty())
        add(relationshipsPartOf(part), writeSheetRelationshipsPart(part, *k));
    }
    add("xl/sharedStrings.xml", writeSharedStringsPart(strings));
    // Kept parts come after every part the save writes, so the check against `written` sees all of
    // them.
    if (kept) {
      for (const KeptPart& p : kept->parts) {
        // A kept part whose name the save already wrote is dropped and reported instead of
        // entering the archive twice.
        if (written.count(p.name)) {
          losses.add("parts whose names the saved workbook uses itself", p.name);
          continue;
        }
        // Kept parts keep their original compression method, CRC and compressed bytes; nothing is
        // recompressed.
        zip.addCompressed(p.name, p.method, p.crc, p.size, p.compressed);
      }
    }
    // The whole archive is finished before the target file is touched.
    writeFileAtomically(file, zip.finish());
  } catch (const std::system_error& e) {
    throw FileError(file.string(), "", 0, e.what());
  } catch (const std::length_error& e) {
    throw FileError(file.string(), "", 0, e.what());
  }
  return losses.lines();
}

}  // namespace engine::xlsx
