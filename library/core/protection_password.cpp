#include "library/core/protection_password.h"

#include <cstdlib>

namespace core {

namespace {
// The workbooks made from earlier templates are protected with this value.
constexpr const char* kDefaultProtectionPassword = "tlov!rdm$qaf2749";
}  // namespace

std::string protectionPassword() {
  const char* set = std::getenv("PAPERGEN_PROTECTION_PASSWORD");
  return set && *set ? set : kDefaultProtectionPassword;
}

std::string templatePassword() { return kDefaultProtectionPassword; }

}  // namespace core
