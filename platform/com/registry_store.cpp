/*
 * Keeps a tree of keys and string values whose names compare without regard to ASCII case,
 * converts it to and from a bracketed text form, and stores it in one file. splitPath turns
 * backslash paths into names for create, find and remove. formatRegistry and parseRegistry escape
 * the same characters, so the text reads back as the same tree. RegistryStore::read parses the
 * whole file on each call. update takes an exclusive lock on a sibling file, then reads, applies
 * the edit, writes a temporary file, syncs it and renames it over the file.
 */
#include "platform/com/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace com {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits on backslashes, so "A\\B" gives {"A", "B"}. Throws on an empty name, which comes from an
// empty path or a leading, trailing or doubled backslash, and on a name holding a bracket or line
// break. A returned list therefore always has at least one name.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('\\', start);
    std::string part(path.substr(start, end == std::string_view::npos ? path.npos : end - start));
    if (part.empty() || part.find_first_of("[]\n\r") != std::string::npos)
      throw RegistryError("bad registry key path \"" + std::string(path) + "\"");
    parts.push_back(std::move(part));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Reads errno at the moment of the call, so it must be built before anything else can change
// errno.
std::string systemError(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Closes a descriptor when the scope ends, whichever way it ends.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Escapes exactly the five characters that readQuoted in parseRegistry decodes, so written values
// read back unchanged.
std::string quote(std::string_view s) {
  std::string r = "\"";
  for (char c : s) {
    switch (c) {
      case '\\':
        r += "\\\\";
        break;
      case '"':
        r += "\\\"";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        r += c;
    }
  }
  return r + "\"";
}

// Writes a section only for keys below the root, so values set on the root itself are never
// written. Subkeys follow in NoCaseLess order, each parent before its children, and the default
// value "" is written as @.
void formatKey(const RegistryKey& key, const std::string& path, std::string& out) {
  if (!path.empty()) {
    out += "\n[" + path + "]\n";
    for (const auto& [name, value] : key.values)
      out += (name.empty() ? std::string("@") : quote(name)) + "=" + quote(value) + "\n";
  }
  for (const auto& [name, sub] : key.subkeys) formatKey(sub, path.empty() ? name : path + "\\" + name, out);
}

}  // namespace

// Folds only A–Z and compares bytes as unsigned, so non-ASCII names sort after ASCII ones; a
// prefix sorts first, so "Ab" < "abc". Names that differ only in ASCII case become one map entry.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

RegistryKey& RegistryKey::create(std::string_view path) {
  RegistryKey* key = this;
  // operator[] inserts an empty key for each missing name. An existing name spelled in another
  // case is reused and keeps its first spelling.
  for (auto& part : splitPath(path)) key = &key->subkeys[part];
  return *key;
}

const RegistryKey* RegistryKey::find(std::string_view path) const {
  const RegistryKey* key = this;
  for (auto& part : splitPath(path)) {
    auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) return nullptr;
    key = &it->second;
  }
  return key;
}

bool RegistryKey::remove(std::string_view path) {
  auto parts = splitPath(path);
  // back() is defined because splitPath never returns an empty list. Only the last name is erased,
  // and its whole subtree goes with it.
  const std::string last = parts.back();
  parts.pop_back();
  RegistryKey* key = this;
  for (auto& part : parts) {
    auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) return false;
    key = &it->second;
  }
  return key->subkeys.erase(last) > 0;
}

std::string formatRegistry(const RegistryKey& root) {
  std::string out = "; papergen registry: keys in brackets, then their values; @ is the default value.\n";
  formatKey(root, "", out);
  return out;
}

RegistryKey parseRegistry(std::string_view text, const std::string& origin) {
  RegistryKey root;
  RegistryKey* current = nullptr;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& what) -> RegistryError {
      return RegistryError(origin + ":" + std::to_string(lineNo) + ": " + what);
    };
    // A comment needs ';' as its very first character; a line with leading spaces is parsed as a
    // value and fails.
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') throw fail("a key line must end with ']'");
      try {
        // A repeated key line, even in another case, returns the existing key, so its values merge
        // with the earlier section's.
        current = &root.create(line.substr(1, line.size() - 2));
      } catch (const RegistryError& e) {
        // Rethrows path errors with the file and line added.
        throw fail(e.what());
      }
      continue;
    }
    // Values may appear only after a key line, so the root never receives values from the text.
    if (!current) throw fail("a value before the first key");
    // Reads a quoted string starting at line[i]; leaves i after the closing quote.
    std::size_t i = 0;
    auto readQuoted = [&]() {
      if (i >= line.size() || line[i] != '"') throw fail("expected a quoted string");
      std::string s;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
          s += line[i];
          continue;
        }
        // A backslash at the end of the line ends the loop, and the check below then reports the
        // string as unterminated.
        if (++i >= line.size()) break;
        switch (line[i]) {
          case '\\':
            s += '\\';
            break;
          case '"':
            s += '"';
            break;
          case 'n':
            s += '\n';
            break;
          case 'r':
            s += '\r';
            break;
          case 't':
            s += '\t';
            break;
          default:
            throw fail(std::string("unknown escape \\") + line[i]);
        }
      }
      if (i >= line.size()) throw fail("unterminated string");
      ++i;
      return s;
    };
    std::string name;
    // @ names the default value, stored under the empty name: @="x" sets values[""].
    if (line.front() == '@') i = 1;
    else name = readQuoted();
    if (i >= line.size() || line[i] != '=') throw fail("expected '=' after the value name");
    ++i;
    std::string value = readQuoted();
    // The closing quote of the value must be the last character on the line; trailing spaces or
    // comments are rejected.
    if (i != line.size()) throw fail("unexpected text after the value");
    // A later line for the same name, in any case, overwrites the earlier value.
    current->values[name] = std::move(value);
  }
  return root;
}

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path RegistryStore::defaultFile() {
  // An empty variable counts as unset, here and for the two variables below.
  if (const char* f = std::getenv("PAPERGEN_REGISTRY"); f && *f) return f;
  std::filesystem::path config;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) config = x;
  else if (const char* h = std::getenv("HOME"); h && *h) config = std::filesystem::path(h) / ".config";
  else throw RegistryError("cannot place the registry: set PAPERGEN_REGISTRY, XDG_CONFIG_HOME or HOME");
  return config / "papergen" / "registry";
}

RegistryKey RegistryStore::read() const {
  std::error_code ec;
  // An error while checking is treated as "no file", so the result is an empty tree.
  if (!std::filesystem::exists(file_, ec)) return {};
  std::ifstream in(file_, std::ios::binary);
  if (!in) throw RegistryError(systemError("cannot read the registry", file_));
  std::ostringstream text;
  text << in.rdbuf();
  return parseRegistry(text.str(), file_.string());
}

std::optional<std::string> RegistryStore::value(std::string_view keyPath, std::string_view name) const {
  // Rereads and parses the whole file on every call; a caller that needs many values should call
  // read once instead.
  const RegistryKey root = read();
  const RegistryKey* key = root.find(keyPath);
  if (!key) return std::nullopt;
  auto it = key->values.find(std::string(name));
  if (it == key->values.end()) return std::nullopt;
  return it->second;
}

void RegistryStore::update(const std::function<void(RegistryKey& root)>& edit) {
  // For a bare file name, the folder is the current one.
  const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw RegistryError("cannot create the folder " + folder.string() + ": " + ec.message());

  // Locking a separate file matters because the registry file is replaced by rename. A lock held
  // on the registry file itself would stay on the replaced file, and the next writer would lock
  // the new one without waiting.
  Fd lock{::open((file_.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
  if (lock.fd < 0) throw RegistryError(systemError("cannot open the lock file of", file_));
  // Retries when a signal interrupts the wait.
  while (::flock(lock.fd, LOCK_EX) != 0)
    if (errno != EINTR) throw RegistryError(systemError("cannot lock", file_));
  // The lock goes with the descriptor when this function returns or throws.

  RegistryKey root = read();
  // If edit throws, nothing has been written, and Fd's destructor closes the descriptor, which
  // releases the lock.
  edit(root);
  const std::string text = formatRegistry(root);

  // mkstemp replaces XXXXXX in place with a unique suffix, so temp then holds the real name.
  // Creating it beside the file keeps the rename within one filesystem.
  std::string temp = file_.string() + ".XXXXXX";
  Fd out{::mkstemp(temp.data())};
  if (out.fd < 0) throw RegistryError(systemError("cannot write beside", file_));
  // Until the rename succeeds, any throw removes the temporary file. Afterwards the name refers to
  // the registry itself and must be kept.
  bool renamed = false;
  struct RemoveTemp {
    const std::string& path;
    const bool& done;
    ~RemoveTemp() {
      if (!done) ::unlink(path.c_str());
    }
  } removeTemp{temp, renamed};
  ::fchmod(out.fd, 0644);
  // write may store fewer bytes than asked, so the loop repeats until all are written. It retries
  // on EINTR and treats a zero-byte write as failure.
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(out.fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw RegistryError(systemError("cannot write", temp));
    written += static_cast<std::size_t>(n);
  }
  // The data reaches the disk before the rename makes it visible, so a crash leaves either the old
  // file or the complete new one.
  if (::fsync(out.fd) != 0) throw RegistryError(systemError("cannot flush", temp));
  if (::rename(temp.c_str(), file_.c_str()) != 0) throw RegistryError(systemError("cannot replace", file_));
  renamed = true;
  // The rename itself is durable only once the folder is flushed.
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // A folder that cannot be opened is skipped; the rename has already taken effect either way.
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace com
