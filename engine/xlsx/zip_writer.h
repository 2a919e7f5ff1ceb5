#pragma once
// Writes a zip container into memory: entries in the order added, deflated (deflater.h), every
// timestamp fixed at 1980-01-01 so the same parts always give the same bytes. Deflating runs
// on worker threads, one per core, while the caller makes the next part or the next piece of
// a large one: a sheet of ten thousand pages is deflated as it is written, never whole in
// memory. Each piece is deflated on its own, primed with the 32 KiB before it, and the pieces
// joined make one deflate stream (as parallel gzip does), so a part deflated in pieces costs
// a few bytes a piece.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/xlsx/deflater.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

class ZipWriter : public PieceSink {
public:
  // Throws std::invalid_argument for a level the backend does not have.
  explicit ZipWriter(const DeflateOptions& deflate = {});
  ~ZipWriter() override;
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void add(std::string_view name, std::string_view data) { addOwned(name, std::string(data)); }
  void addOwned(std::string_view name, std::string data);
  // An entry already compressed elsewhere (method 0 or 8), copied as it is with its CRC and
  // inflated size.
  void addCompressed(std::string_view name, std::uint16_t method, std::uint32_t crc, std::uint64_t size,
                     std::string_view compressed);
  // A part made a piece at a time: `begin`, then `take` for every piece but the last, then
  // `end` with the last. The same pieces always give the same bytes.
  void begin(std::string_view name);
  void take(std::string& piece) override;
  void end(std::string last);
  // Appends the central directory; returns the whole archive. Rethrows what deflating threw.
  std::string finish();

private:
  struct Central {
    std::string name;
    std::uint32_t crc;
    std::uint32_t compressedSize, uncompressedSize, offset;
    std::uint16_t method;
  };
  // One piece to deflate, and then what came of it.
  struct Piece {
    std::string data;
    std::string primer;  // the last 32 KiB before it in its part
    bool last = false;   // ends its part
    bool whole = false;  // the whole part: stored as it is if deflating does not shrink it
    std::string deflated;
    bool done = false;
  };
  void post(std::string data, bool last);
  void work(Deflater& deflater);
  // Appends, in order, the pieces done so far; with `all`, waits for every one.
  void collect(bool all);
  void append(Piece& piece);

  // Shared with the workers, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;  // in the archive's order; the front is the next to append
  std::size_t nextToDeflate_ = 0;
  std::vector<std::string> spare_;  // pieces' memory handed back, so it stays warm
  std::exception_ptr error_;
  bool stop_ = false;
  std::vector<std::thread> workers_;

  // The caller's thread only.
  std::string out_;
  std::vector<Central> central_;
  std::string primer_;  // the tail of the part being written, for its next piece
  bool inPart_ = false, partStreamed_ = false;
  std::size_t entryAt_ = 0;
  std::uint64_t entryIn_ = 0, entryOut_ = 0;
  std::uint32_t entryCrc_ = 0;
};

}  // namespace engine::xlsx
