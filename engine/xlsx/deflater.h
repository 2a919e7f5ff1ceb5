#pragma once
// How the zip writer deflates a piece of a part: primed with the 32 KiB before it in its part
// and ended on a byte boundary (or with the stream's end for the part's last piece), so the
// pieces joined make one deflate stream. The writer knows this interface alone; which library
// does the work is an option, ISA-L unless a benchmark asks for another.

#include <memory>
#include <string>
#include <string_view>

namespace engine::xlsx {

enum class DeflateBackend {
  // The default. Its level 1 deflates a sheet of 10,000 pages (166 MB of XML) in 0.2 s of one
  // core where zlib's level 1 takes 0.7 s, and into fewer bytes.
  Isal,
  // The plain way beside it, for a benchmark to compare with.
  Zlib,
};

struct DeflateOptions {
  DeflateBackend backend = DeflateBackend::Isal;
  // ISA-L: 1 to 3; zlib: 1 to 9. Level 1 is the trade a save wants: on that sheet ISA-L's
  // level 3 gives about 6% fewer bytes for several times the time.
  int level = 1;
};

// One piece at a time, on one thread; the zip writer gives each of its workers its own.
class Deflater {
public:
  virtual ~Deflater() = default;
  // Appends to `out` the deflated `data`, primed with `primer` (empty at a part's start); a
  // `last` piece ends the stream. Throws std::runtime_error when the library fails.
  virtual void deflate(std::string_view primer, std::string_view data, bool last, std::string& out) = 0;
};

// Throws std::invalid_argument for a level the backend does not have.
std::unique_ptr<Deflater> makeDeflater(const DeflateOptions& options);

}  // namespace engine::xlsx
