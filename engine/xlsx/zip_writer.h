#pragma once
// Writes a zip container into memory: entries in the order added, deflated with libdeflate,
// every timestamp fixed at 1980-01-01 so the same parts always give the same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // Appends the central directory; returns the whole archive.
  std::string finish();

private:
  struct Central {
    std::string name;
    std::uint32_t crc;
    std::uint32_t compressedSize, uncompressedSize, offset;
    std::uint16_t method;
  };
  libdeflate_compressor* compressor_;
  std::unique_ptr<char[]> scratch_;  // compressed output, not zero-filled, reused across entries
  std::size_t scratchSize_ = 0;
  std::string out_;
  std::vector<Central> central_;
};

}  // namespace engine::xlsx
