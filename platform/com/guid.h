#pragma once
// Globally unique identifiers of classes, interfaces and type libraries, in their binary layout
// and their registry text form "{31C04369-805A-404C-9C08-D1E4B2E47375}".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
  friend bool operator==(const Guid&, const Guid&) = default;
};

// Braced, upper-case registry form.
std::string toString(const Guid& g);
// Accepts the braced form, in any case; nullopt for anything else.
std::optional<Guid> parseGuid(std::string_view text);

// For constants: a text that is not a GUID stops the compilation.
consteval Guid guid(std::string_view text);

// The interfaces every object and class factory answers to.
inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The null identifier, passed as the reserved interface argument of name lookup and invoke.
inline constexpr Guid kIidNull{};

// ---- implementation of the constant form

namespace detail {
consteval int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "not a hexadecimal digit";
}
consteval std::uint64_t hexField(std::string_view t, std::size_t from, std::size_t count) {
  std::uint64_t v = 0;
  for (std::size_t i = from; i < from + count; ++i) v = v * 16 + static_cast<unsigned>(hexDigit(t[i]));
  return v;
}
}  // namespace detail

consteval Guid guid(std::string_view t) {
  if (t.size() != 38 || t[0] != '{' || t[9] != '-' || t[14] != '-' || t[19] != '-' || t[24] != '-' ||
      t[37] != '}')
    throw "not a braced GUID";
  Guid g;
  g.data1 = static_cast<std::uint32_t>(detail::hexField(t, 1, 8));
  g.data2 = static_cast<std::uint16_t>(detail::hexField(t, 10, 4));
  g.data3 = static_cast<std::uint16_t>(detail::hexField(t, 15, 4));
  g.data4[0] = static_cast<std::uint8_t>(detail::hexField(t, 20, 2));
  g.data4[1] = static_cast<std::uint8_t>(detail::hexField(t, 22, 2));
  for (std::size_t i = 0; i < 6; ++i)
    g.data4[2 + i] = static_cast<std::uint8_t>(detail::hexField(t, 25 + 2 * i, 2));
  return g;
}

}  // namespace com
