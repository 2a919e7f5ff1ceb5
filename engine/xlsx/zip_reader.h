#pragma once
// Reads the zip container of a package held in memory: the central directory, then each
// entry on demand, inflated and checked against its CRC. Every size is checked against
// xlsx::Limits before any memory is given to it, so a hostile archive costs nothing; entries
// whose bytes overlap (one stream counted once in the limits but inflated for each) are refused.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

struct ZipEntry {
  std::string name;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint64_t localHeaderOffset = 0;
};

// An entry's bytes. Not zero-filled before inflating: the buffer of a large sheet is written
// once, by the inflater, rather than twice.
class ZipData {
public:
  ZipData() = default;
  explicit ZipData(std::size_t size) : data_(new char[size == 0 ? 1 : size]), size_(size) {}
  char* data() { return data_.get(); }
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }

private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

class ZipReader {
public:
  // `bytes` must outlive the reader. `file` names the package in errors.
  ZipReader(std::string_view bytes, std::string file, const Limits& limits);

  const std::vector<ZipEntry>& entries() const { return entries_; }
  // Part names are case-insensitive in a package; a leading "/" is ignored.
  const ZipEntry* find(std::string_view name) const;
  // The entry's bytes, inflated and CRC-checked.
  ZipData read(const ZipEntry& entry) const;
  // The same in pieces of about a megabyte, for a large entry that need never be whole in
  // memory: `consume` sees each piece as it is inflated and returns false to stop early.
  // Size and CRC are checked at the end, so a consumer may have seen bad bytes before the
  // entry is refused; it must not act on them before this returns.
  void readInPieces(const ZipEntry& entry, const std::function<bool(std::string_view)>& consume) const;
  // The entry's bytes as stored, not inflated (nor checked against its CRC): for copying it
  // into another archive as it is.
  std::string_view compressedData(const ZipEntry& entry) const;

private:
  [[noreturn]] void fail(const std::string& part, const std::string& what) const;
  void refuseSharedBytes() const;
  void checkCrc(const ZipEntry& entry, std::uint32_t crc) const;
  std::string_view bytes_;
  std::string file_;
  Limits limits_;
  std::vector<ZipEntry> entries_;
  std::unordered_map<std::string, std::size_t> byName_;  // normalised name -> entry
};

}  // namespace engine::xlsx
