/*
 * Holds at most one pending error per thread; taking it leaves the slot empty.
 */
#include "platform/com/error_info.h"

namespace com {

namespace {
thread_local std::optional<ErrorInfo> lastError;
}

void setErrorInfo(ErrorInfo info) { lastError = std::move(info); }

std::optional<ErrorInfo> takeErrorInfo() {
  auto e = std::move(lastError);
  // A moved-from optional stays engaged, so without this reset a second take would still return a
  // value instead of nullopt.
  lastError.reset();
  return e;
}

}  // namespace com
