#pragma once
// Protection of sheets and of the workbook structure. A password is never kept: only its
// hash, in OOXML's salted SHA-512 form with a spin count (what current desktop spreadsheets
// write), or the legacy 16-bit hash when a file brought one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PasswordHash {
  // Salted, spun form. Base64 texts exactly as the file stores them.
  std::string algorithm;  // "SHA-512" when set
  std::string hashValue;
  std::string saltValue;
  std::uint32_t spinCount = 0;
  // Legacy form: the 16-bit hash (OOXML's "password" attribute, 4 hex digits).
  std::optional<std::uint16_t> legacy;

  bool empty() const { return hashValue.empty() && !legacy; }
  friend bool operator==(const PasswordHash&, const PasswordHash&) = default;
};

// The spin count desktop spreadsheets write, and the most a hash may ask for: every check of a
// password pays it, so a command costs at most one such hash.
inline constexpr std::uint32_t kMaxSpinCount = 100000;

// Hashes a password in the salted SHA-512 form (spin count 100000) with a salt from the
// system's random source. An empty password gives an empty hash: protection without a
// password. Repeated calls with the same password in one process return the same salt and
// hash (or one just verified) without paying the spin count again.
PasswordHash hashPassword(std::string_view password);

// The same with a salt drawn now, never one remembered: for a workbook that must not share
// its salts with the template it was made from.
PasswordHash newPasswordHash(std::string_view password);

// For build tools that must write the same bytes on every run (the delivered template): from
// now on, salts are derived from `context` alone, never from a password, so they say nothing
// about it. Commands never call this; workbooks made from the template get salts of their own.
void deriveSaltsFrom(std::string_view context);

// Whether `password` matches; an empty hash matches only the empty password, and a hash that
// asks for more than kMaxSpinCount spins matches nothing. Results are cached per (hash,
// password) so unprotecting again with the same password is cheap.
bool verifyPassword(const PasswordHash& hash, std::string_view password);

// The legacy 16-bit hash of a password, as older files store it.
std::uint16_t legacyPasswordHash(std::string_view password);

// Sheet protection options. The first three say what is protected; the allow* flags say
// what stays permitted on a protected sheet. Plain protection (a password alone) is the
// default-constructed value: objects, contents and scenarios protected, no formatting allowed.
struct ProtectionOptions {
  bool drawingObjects = true;
  bool contents = true;
  bool scenarios = true;
  bool allowFormattingCells = false;
  bool allowFormattingColumns = false;
  bool allowFormattingRows = false;
  bool allowInsertingColumns = false;
  bool allowInsertingRows = false;
  bool allowInsertingHyperlinks = false;
  bool allowDeletingColumns = false;
  bool allowDeletingRows = false;
  bool allowSorting = false;
  bool allowFiltering = false;
  bool allowUsingPivotTables = false;
  bool selectLockedCells = true;
  bool selectUnlockedCells = true;
  friend bool operator==(const ProtectionOptions&, const ProtectionOptions&) = default;
};

struct SheetProtection {
  bool enabled = false;
  PasswordHash password;
  ProtectionOptions options;
  friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

struct WorkbookProtection {
  bool structure = false;
  bool windows = false;
  PasswordHash password;
  friend bool operator==(const WorkbookProtection&, const WorkbookProtection&) = default;
};

}  // namespace engine
