/*
 * Asks the dynamic loader which loaded module maps an address, and returns that module's file as
 * an absolute path.
 */
#include "platform/com/module_path.h"

#include <dlfcn.h>

#include <stdexcept>

namespace com {

std::filesystem::path modulePath(const void* address) {
  Dl_info where{};
  if (::dladdr(address, &where) == 0 || !where.dli_fname || !*where.dli_fname)
    throw std::runtime_error("cannot tell which loaded library holds the running code");
  std::error_code ec;
  auto path = std::filesystem::canonical(where.dli_fname, ec);
  // When the file cannot be resolved, for instance because it no longer exists, falls back to an
  // absolute path with links left unresolved.
  return ec ? std::filesystem::absolute(where.dli_fname) : path;
}

}  // namespace com
