#pragma once
// Workbook files in OOXML spreadsheet form: read, write, detect templates.
// This is the only door between the model and the disk; commands never see it.
//
// Reading never crashes on a damaged or hostile file: it throws FileError naming the file,
// the part inside the package and, for XML, the line. Parts the model does not hold
// (charts, drawings, comments, macros, pivot tables) are skipped with one warning each.
// Writing is atomic: a temporary file in the target's folder, flushed, then renamed over the
// target; on any failure the previous file is untouched and the temporary file is gone.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/workbook.h"

namespace engine::xlsx {

class FileError : public std::runtime_error {
public:
  FileError(std::string file, std::string part, int line, const std::string& what);
  const std::string& file() const { return file_; }
  const std::string& part() const { return part_; }  // "" when the package itself is wrong
  int line() const { return line_; }                 // 0 when not about an XML line
private:
  std::string file_, part_;
  int line_;
};

// Limits against hostile files; each says why it is what it is in xlsx.cpp.
struct Limits {
  std::uint64_t maxTotalUncompressed = 4ull << 30;   // all entries together
  std::uint64_t maxEntryUncompressed = 2ull << 30;   // one entry
  double maxCompressionRatio = 1000;                 // uncompressed / compressed, per entry
  std::size_t maxEntries = 10000;
  int maxXmlDepth = 256;
  int maxFormulaDepth = 512;
};

enum class ContentKind { Workbook, Template };

struct LoadResult {
  std::unique_ptr<Workbook> workbook;
  ContentKind kind = ContentKind::Workbook;
  std::vector<std::string> warnings;  // one line per skipped part
};

// Reads a workbook or template file; the format is told from the bytes, never the name.
LoadResult load(const std::filesystem::path& file, const Limits& limits = {});

// Writes `book` atomically. Formulas out of date are computed first, so cached results are
// current. The same workbook always gives the same bytes (document timestamps aside).
void save(Workbook& book, const std::filesystem::path& file,
          ContentKind kind = ContentKind::Workbook);

}  // namespace engine::xlsx
