#include "engine/model/protection.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// What desktop spreadsheets write today; high enough to make guessing slow.
constexpr std::uint32_t kSpinCount = kMaxSpinCount;

std::string base64Encode(const unsigned char* data, std::size_t n) {
  std::string out(4 * ((n + 2) / 3), '\0');
  const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
  out.resize(static_cast<std::size_t>(len));
  return out;
}

std::vector<unsigned char> base64Decode(const std::string& text) {
  std::vector<unsigned char> out(3 * (text.size() / 4) + 3);
  const int len = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
  if (len < 0) return {};
  std::size_t n = static_cast<std::size_t>(len);
  // EVP_DecodeBlock counts padding bytes as data.
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --n;
  out.resize(n);
  return out;
}

// The provider's name of each digest a file may name. Digests are fetched by name once per
// hash: a digest object from EVP_sha512() and friends is looked up again by every init, which
// over 100,000 spins cost a third of the hash.
const char* digestByName(const std::string& algorithm) {
  if (algorithm == "SHA-512") return "SHA512";
  if (algorithm == "SHA-384") return "SHA384";
  if (algorithm == "SHA-256") return "SHA256";
  if (algorithm == "SHA-1") return "SHA1";
  return nullptr;
}

// OOXML's iterated hash: H0 = H(salt + UTF-16LE password); Hn = H(Hn-1 + LE32(n)).
std::string spunHash(const char* digest, const std::vector<unsigned char>& salt, std::string_view password,
                     std::uint32_t spins) {
  std::vector<unsigned char> utf16;
  for (std::size_t i = 0; i < password.size();) {
    // Decode UTF-8 to code points, then to UTF-16 units.
    unsigned char c = static_cast<unsigned char>(password[i]);
    std::uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < password.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(password[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    auto push = [&](std::uint32_t u) {
      utf16.push_back(static_cast<unsigned char>(u & 0xFF));
      utf16.push_back(static_cast<unsigned char>(u >> 8));
    };
    if (cp >= 0x10000) {
      cp -= 0x10000;
      push(0xD800 + (cp >> 10));
      push(0xDC00 + (cp & 0x3FF));
    } else {
      push(cp);
    }
  }
  unsigned char h[EVP_MAX_MD_SIZE];
  unsigned int hlen = 0;
  struct Digest {
    EVP_MD* md;
    EVP_MD_CTX* ctx;
    ~Digest() {
      EVP_MD_CTX_free(ctx);
      EVP_MD_free(md);
    }
  } d{EVP_MD_fetch(nullptr, digest, nullptr), EVP_MD_CTX_new()};
  if (!d.md || !d.ctx || EVP_DigestInit_ex2(d.ctx, d.md, nullptr) != 1)
    throw std::runtime_error(std::string("the digest ") + digest + " is not available");
  EVP_DigestUpdate(d.ctx, salt.data(), salt.size());
  EVP_DigestUpdate(d.ctx, utf16.data(), utf16.size());
  EVP_DigestFinal_ex(d.ctx, h, &hlen);
  for (std::uint32_t n = 0; n < spins; ++n) {
    const unsigned char le[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    // No digest given: the context keeps the one it has, with no lookup.
    EVP_DigestInit_ex2(d.ctx, nullptr, nullptr);
    EVP_DigestUpdate(d.ctx, h, hlen);
    EVP_DigestUpdate(d.ctx, le, 4);
    EVP_DigestFinal_ex(d.ctx, h, &hlen);
  }
  return base64Encode(h, hlen);
}

// Spinning costs tens of milliseconds; commands protect and unprotect around every write,
// so each (hash, password) pair is worked out once per process.
struct Cache {
  std::mutex mutex;
  std::map<std::string, PasswordHash> byPassword;                // password -> hash we wrote
  std::map<std::pair<std::string, std::string>, bool> verdicts;  // (salt+hash, password)
  std::optional<std::string> saltContext;                        // set: salts are derived
};

// Everything that decides the outcome, so a changed spin count is not answered from the cache.
std::string verdictKey(const PasswordHash& h) {
  return h.algorithm + "\n" + std::to_string(h.spinCount) + "\n" + h.saltValue + "\n" + h.hashValue;
}

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

namespace {

// A salt and its spun hash; the cache is locked by the caller.
PasswordHash freshHash(Cache& c, const std::string& password) {
  std::vector<unsigned char> salt(16);
  if (c.saltContext) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(c.saltContext->data(), c.saltContext->size(), digest, &length, EVP_sha512(), nullptr);
    std::copy(digest, digest + salt.size(), salt.begin());
  } else if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
    throw std::runtime_error("no random bytes for a password salt");
  }
  PasswordHash h;
  h.algorithm = "SHA-512";
  h.saltValue = base64Encode(salt.data(), salt.size());
  h.spinCount = kSpinCount;
  h.hashValue = spunHash("SHA512", salt, password, kSpinCount);
  c.byPassword[password] = h;
  c.verdicts[{verdictKey(h), password}] = true;
  return h;
}

}  // namespace

PasswordHash hashPassword(std::string_view password) {
  if (password.empty()) return {};
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  const std::string key(password);
  if (auto it = c.byPassword.find(key); it != c.byPassword.end()) return it->second;
  return freshHash(c, key);
}

PasswordHash newPasswordHash(std::string_view password) {
  if (password.empty()) return {};
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  return freshHash(c, std::string(password));
}

void deriveSaltsFrom(std::string_view context) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  c.saltContext = std::string(context);
  c.byPassword.clear();
}

std::uint16_t legacyPasswordHash(std::string_view password) {
  // The 16-bit hash of old binary files, over the password's bytes (at most 15 count).
  std::uint16_t hash = 0;
  const std::size_t n = password.size() > 15 ? 15 : password.size();
  for (std::size_t i = n; i > 0; --i) {
    hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF));
    hash ^= static_cast<unsigned char>(password[i - 1]);
  }
  hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF));
  hash ^= static_cast<std::uint16_t>(n);
  hash ^= 0xCE4B;
  return hash;
}

bool verifyPassword(const PasswordHash& hash, std::string_view password) {
  if (hash.empty()) return password.empty();
  if (!hash.hashValue.empty()) {
    const char* md = digestByName(hash.algorithm);
    if (!md || hash.spinCount > kMaxSpinCount) return false;
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    const auto key = std::make_pair(verdictKey(hash), std::string(password));
    if (auto it = c.verdicts.find(key); it != c.verdicts.end()) return it->second;
    const bool ok = spunHash(md, base64Decode(hash.saltValue), password, hash.spinCount) == hash.hashValue;
    c.verdicts.emplace(key, ok);
    // Protecting again with a password just verified reuses its hash: no second spin, and a
    // workbook keeps the hashes it came with across saves.
    if (ok && hash.algorithm == "SHA-512" && !c.saltContext)
      c.byPassword.try_emplace(std::string(password), hash);
    return ok;
  }
  return legacyPasswordHash(password) == *hash.legacy;
}

}  // namespace engine
