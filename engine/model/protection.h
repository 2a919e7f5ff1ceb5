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
  std::string algorithm;   // "SHA-512" when set
  std::string hashValue;
  std::string saltValue;
  std::uint32_t spinCount = 0;
  // Legacy form: the 16-bit hash (OOXML's "password" attribute, 4 hex digits).
  std::optional<std::uint16_t> legacy;

  bool empty() const { return hashValue.empty() && !legacy; }
  friend bool operator==(const PasswordHash&, const PasswordHash&) = default;
};

// Hashes a password in the salted SHA-512 form (spin count 100000). An empty password gives
// an empty hash: protection without a password. Repeated calls with the same password in one
// process return the same salt and hash without paying the spin count again.
PasswordHash hashPassword(std::string_view password);

// For build tools that must write the same bytes on every run (the delivered template): from
// now on, salts are derived from `context` and the password instead of drawn at random. Only
// for files whose password is a shared setting anyway; commands never call this.
void deriveSaltsFrom(std::string_view context);

// Whether `password` matches; an empty hash matches only the empty password. Results are
// cached per (hash, password) so unprotecting again with the same password is cheap.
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
