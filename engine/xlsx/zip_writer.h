#pragma once
// Writes a zip container into memory: entries in the order added, deflated with zlib, every
// timestamp fixed at 1980-01-01 so the same parts always give the same bytes. Deflating runs
// on a second thread while the caller makes the next part, or the next piece of a large one:
// a sheet of ten thousand pages is deflated as it is written, and never whole in memory.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {

class ZipWriter : public PieceSink {
public:
  // Level 1..9 of zlib; level 1 is the trade a save wants: on a sheet of 10,000 pages it
  // deflates as fast as the writer makes the XML, for about 10% more bytes than level 3.
  explicit ZipWriter(int level = 1);
  ~ZipWriter() override;
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void add(std::string_view name, std::string_view data) { addOwned(name, std::string(data)); }
  void addOwned(std::string_view name, std::string data);
  // A part made a piece at a time: `begin`, then `take` for every piece but the last, then
  // `end` with the last. The archive holds the same bytes however the part was cut.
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
  struct Job {
    enum class Kind { Begin, Piece, End, Finish } kind;
    std::string text;  // the name for Begin, the data for Piece and End
  };
  void post(Job job);
  void work();
  // On the deflating thread:
  void beginEntry(std::string name);
  void deflatePiece(std::string_view data, bool last);
  void endEntry(std::string_view last);
  void storeWhole(std::string_view data);

  // Shared between the threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<std::string> spare_;  // pieces deflated, handed back so their memory stays warm
  std::exception_ptr error_;
  bool stop_ = false;

  // The deflating thread's own.
  struct Stream;
  Stream* stream_;
  std::string out_;
  std::vector<Central> central_;
  std::size_t entryAt_ = 0;
  std::uint64_t entryIn_ = 0, entryOut_ = 0;
  std::uint32_t entryCrc_ = 0;
  bool entryStreamed_ = false;

  std::thread worker_;
};

}  // namespace engine::xlsx
