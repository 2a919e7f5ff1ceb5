#pragma once
// The registry: a file of hierarchical keys, each with named string values ("" names a key's
// default value). Registration writes into it; object creation reads from it.
//
// The file is text, one section per key:
//
//   [HKEY_CLASSES_ROOT\papergen.Class1\CLSID]
//   @="{31C04369-805A-404C-9C08-D1E4B2E47375}"
//   "ThreadingModel"="Apartment"
//
// Writes are atomic (a temporary file in the same folder, flushed, renamed over the file) and
// serialised between processes by an exclusive lock on "<file>.lock": update() reads, edits and
// writes under that lock, so two writers never lose each other's changes. Readers need no lock:
// they see the file before or after a write, never half of it.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace com {

class RegistryError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Key and value names compare without regard to ASCII case, as the registry does.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class RegistryKey {
public:
  // Values by name; "" is the default value.
  std::map<std::string, std::string, NoCaseLess> values;
  std::map<std::string, RegistryKey, NoCaseLess> subkeys;

  // Paths are names joined by backslashes: "HKEY_CLASSES_ROOT\\CLSID\\{...}".
  RegistryKey& create(std::string_view path);  // with every missing key on the way
  const RegistryKey* find(std::string_view path) const;
  // Removes the key and everything below it; false when it was not there.
  bool remove(std::string_view path);

  friend bool operator==(const RegistryKey&, const RegistryKey&) = default;
};

class RegistryStore {
public:
  explicit RegistryStore(std::filesystem::path file);

  // PAPERGEN_REGISTRY when set; else $XDG_CONFIG_HOME/papergen/registry, with ~/.config for an
  // unset XDG_CONFIG_HOME.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  // The whole tree as the file holds it now; empty when there is no file yet.
  // Throws RegistryError naming the file and line of a damaged file.
  RegistryKey read() const;
  std::optional<std::string> value(std::string_view keyPath, std::string_view name = "") const;

  // Applies `edit` to the current tree under the lock and writes the result atomically.
  // Nothing is written when `edit` throws.
  void update(const std::function<void(RegistryKey& root)>& edit);

private:
  std::filesystem::path file_;
};

// The text form, and its reader (`origin` names the source in errors).
std::string formatRegistry(const RegistryKey& root);
RegistryKey parseRegistry(std::string_view text, const std::string& origin);

}  // namespace com
