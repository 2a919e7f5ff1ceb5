/*
 * The byte readers index without bounds checks, so callers must first make sure that 2 or 4 bytes
 * exist at at. The writers append the lowest byte first.
 */
#pragma once
// Record signatures and little-endian helpers shared by the zip reader and writer.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::xlsx::zipfmt {

inline constexpr std::uint32_t kLocalHeader = 0x04034b50;
inline constexpr std::uint32_t kCentralHeader = 0x02014b50;
inline constexpr std::uint32_t kEndOfCentralDir = 0x06054b50;
inline constexpr std::uint32_t kZip64EndLocator = 0x07064b50;
// These are the fixed parts of each record; the variable-length name, extra and comment fields
// follow them.
inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
inline constexpr std::uint16_t kFlagUtf8 = 0x0800;

// Bytes are widened through unsigned char before the shift, so 0xFF reads as 255 and not as a
// negative value: bytes 0x50 0x4B give 0x4B50.
inline std::uint16_t get16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1])
                                                                            << 8);
}
inline std::uint32_t get32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(get16(s, at)) | static_cast<std::uint32_t>(get16(s, at + 2)) << 16;
}
inline void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
// The low half is written first: 0x11223344 is appended as 44 33 22 11.
inline void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace engine::xlsx::zipfmt
