#pragma once
// Workbook files in OOXML spreadsheet form: read, write, detect templates.
// This is the only door between the model and the disk; commands never see it.
//
// Reading never crashes on a damaged or hostile file: it throws FileError naming the file,
// the part inside the package and, for XML, the line. Parts the model does not hold
// (charts, drawings, comments, macros, pivot tables, ...) are kept for the next save.
// Writing is atomic: a temporary file in the target's folder, flushed, then renamed over the
// target; on any failure the previous file is untouched and the temporary file is gone.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/deflater.h"

namespace engine::xlsx {

class FileError : public std::runtime_error {
public:
  FileError(std::string file, std::string part, int line, const std::string& what)
      : FileError(std::move(file), std::move(part), line, 0, what) {}
  FileError(std::string file, std::string part, int line, int column, const std::string& what);
  const std::string& file() const { return file_; }
  const std::string& part() const { return part_; }  // "" when the package itself is wrong
  int line() const { return line_; }                 // 0 when not about an XML line
  int column() const { return column_; }             // 0 when not known
private:
  std::string file_, part_;
  int line_, column_;
};

// Limits against hostile files. Every size is checked against the zip directory before any
// memory is given to an entry, and an entry that inflates to more than it declared is refused.
struct Limits {
  // The package is read whole before its directory is looked at. The largest workbooks of this
  // system are about 50 MiB; a file twenty times that is no workbook of ours, and a sparse file
  // of gigabytes must be refused before its bytes are read, not after.
  std::uint64_t maxFileBytes = 1ull << 30;
  // Workbooks of this system are tens of megabytes of XML; 4 GiB leaves a hundredfold margin
  // and still fits a machine's memory.
  std::uint64_t maxTotalUncompressed = 4ull << 30;  // all entries together, each read counted
  std::uint64_t maxEntryUncompressed = 2ull << 30;  // one entry (entries are inflated one at a time)
  // Sheet XML deflates 10-50:1; deflate itself cannot exceed about 1032:1, so this refuses
  // only the degenerate streams of a bomb. Entries under 1 MiB are not checked.
  double maxCompressionRatio = 1000;  // uncompressed / compressed, per entry
  std::size_t maxEntries = 10000;     // a workbook of 1000 sheets has ~3000
  // Every sheet costs a model sheet before its first cell, whatever its part holds.
  std::size_t maxSheets = 4096;
  // Cells and rows with settings of their own, all sheets together. The model needs about
  // 60 bytes a cell, so this is about 600 MiB; a batch of 10,000 working papers holds about 3 million cells.
  // Empty rows cost nothing, however high the rows that hold something.
  std::uint64_t maxCells = 10'000'000;
  int maxXmlDepth = 256;      // OOXML nests about 10 deep
  int maxFormulaDepth = 256;  // desktop spreadsheets allow 64 levels
};

enum class ContentKind { Workbook, Template };

struct LoadResult {
  std::unique_ptr<Workbook> workbook;
  ContentKind kind = ContentKind::Workbook;
  std::vector<std::string> warnings;  // one line per kind of content not kept
};

// Reads a workbook or template file; the format is told from the bytes, never the name.
// The workbook's name and path are left to the caller, which knows whether it is new.
LoadResult load(const std::filesystem::path& file, const Limits& limits = {});
// The same for a package already in memory; `name` stands for the file in errors.
LoadResult loadBytes(std::string_view bytes, const std::string& name, const Limits& limits = {});

// Writes `book` atomically. Formulas out of date are computed first, so cached results are
// current. The same workbook always gives the same bytes (document timestamps aside).
// What the file held beyond the model is written back; returns one line per kind of it that
// could not be (a count and the first place), empty when nothing was lost. `deflate` is for
// benchmarks that compare the libraries; every other caller takes the default.
std::vector<std::string> save(Workbook& book, const std::filesystem::path& file,
                              ContentKind kind = ContentKind::Workbook, const DeflateOptions& deflate = {});

}  // namespace engine::xlsx
