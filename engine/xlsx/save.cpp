#include <system_error>

#include "engine/xlsx/atomic_file.h"
#include "engine/xlsx/writer_parts.h"
#include "engine/xlsx/zip_writer.h"

namespace engine::xlsx {

void save(Workbook& book, const std::filesystem::path& file, ContentKind kind) {
  // The format has no workbook without a sheet; every reader refuses one.
  if (book.sheetCount() == 0) throw FileError(file.string(), "", 0, "a workbook without sheets cannot be saved");
  book.recalculateAll();
  std::size_t n = book.sheetCount();
  try {
    ZipWriter zip;
    zip.add("[Content_Types].xml", writeContentTypesPart(n, kind));
    zip.add("_rels/.rels", writePackageRelationshipsPart());
    zip.add("docProps/core.xml", writeCorePropertiesPart(book.properties()));
    zip.add("docProps/app.xml", writeAppPropertiesPart(book));
    zip.add("xl/workbook.xml", writeWorkbookPart(book));
    zip.add("xl/_rels/workbook.xml.rels", writeWorkbookRelationshipsPart(n));
    zip.add("xl/styles.xml", writeStylesPart(book.styles()));
    SharedStringsOut strings;
    for (std::size_t i = 0; i < n; ++i)
      zip.add(sheetPartName(i), writeSheetPart(book.sheet(i), i == book.activeSheetIndex(), strings));
    zip.add("xl/sharedStrings.xml", writeSharedStringsPart(strings));
    writeFileAtomically(file, zip.finish());
  } catch (const std::system_error& e) {
    throw FileError(file.string(), "", 0, e.what());
  } catch (const std::length_error& e) {
    throw FileError(file.string(), "", 0, e.what());
  }
}

}  // namespace engine::xlsx
