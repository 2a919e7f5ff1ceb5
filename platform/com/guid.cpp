/*
 * Converts identifiers between the binary Guid and the 38-character braced text form at run time.
 * Parsing checks the whole shape before decoding any field, so the field decoder can assume every
 * character it reads is a hex digit.
 */
#include "platform/com/guid.h"

#include <cctype>
#include <cstdio>

namespace com {

std::string toString(const Guid& g) {
  char buf[40];
  // Every field prints at full width with leading zeros, so the text is always 38 characters plus
  // the terminator, which fits in buf.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2),
                static_cast<unsigned>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                g.data4[5], g.data4[6], g.data4[7]);
  return buf;
}

std::optional<Guid> parseGuid(std::string_view t) {
  if (t.size() != 38 || t.front() != '{' || t.back() != '}') return std::nullopt;
  for (std::size_t i = 1; i < 37; ++i) {
    // Braces sit at 0 and 37 and dashes at 9, 14, 19 and 24; every other position must be a hex
    // digit.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
  }
  auto field = [&](std::size_t from, std::size_t count) {
    unsigned long long v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
      // Upper-casing first lets one formula serve both cases: 'b' becomes 'B', and 'B' - 'A' + 10
      // = 11.
      v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return v;
  };
  Guid g;
  g.data1 = static_cast<std::uint32_t>(field(1, 8));
  g.data2 = static_cast<std::uint16_t>(field(10, 4));
  g.data3 = static_cast<std::uint16_t>(field(15, 4));
  g.data4[0] = static_cast<std::uint8_t>(field(20, 2));
  g.data4[1] = static_cast<std::uint8_t>(field(22, 2));
  // The last six bytes follow the dash at 24, two digits each, starting at offsets 25, 27, …, 35.
  for (std::size_t i = 0; i < 6; ++i) g.data4[2 + i] = static_cast<std::uint8_t>(field(25 + 2 * i, 2));
  return g;
}

}  // namespace com
