#pragma once
// Writes a zip container into memory: entries in the order added, deflated with libdeflate,
// every timestamp fixed at 1980-01-01 so the same parts always give the same bytes. A part
// handed over whole is deflated on a second thread while the caller makes the next one.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct libdeflate_compressor;

namespace engine::xlsx {

class ZipWriter {
public:
  // Level 1..12 of libdeflate; low levels are several times faster than zlib's default
  // for a few percent of size, which is the trade a save wants. Level 1 halves the time of
  // level 4 on a sheet of 10,000 pages for about 12% more bytes.
  explicit ZipWriter(int level = 1);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void add(std::string_view name, std::string_view data);
  // The same, but deflated on a second thread until the next add or finish, which also
  // rethrow what the deflating threw. The archive holds the same bytes either way.
  void addOwned(std::string_view name, std::string data);
  // Appends the central directory; returns the whole archive.
  std::string finish();

private:
  struct Central {
    std::string name;
    std::uint32_t crc;
    std::uint32_t compressedSize, uncompressedSize, offset;
    std::uint16_t method;
  };
  struct Deflated {
    std::uint32_t crc = 0;
    std::size_t size = 0;  // in scratch_; 0: stored as it is
  };
  Deflated deflate(std::string_view data);
  void append(std::string_view name, std::string_view data, const Deflated& deflated);
  // Waits for the part on the second thread and appends it.
  void settle();

  libdeflate_compressor* compressor_;
  std::thread worker_;
  std::string pendingName_, pendingData_;
  Deflated pendingDeflated_;
  std::exception_ptr pendingError_;
  std::unique_ptr<char[]> scratch_;  // compressed output, not zero-filled, reused across entries
  std::size_t scratchSize_ = 0;
  std::string out_;
  std::vector<Central> central_;
};

}  // namespace engine::xlsx
