#include "library/core/unfinished.h"

#include <utility>

namespace core {

namespace {
thread_local std::optional<std::string> unfinished;
}

void reportUnfinished(std::string why) {
  if (!unfinished) unfinished = std::move(why);
}

std::optional<std::string> takeUnfinished() { return std::exchange(unfinished, std::nullopt); }

}  // namespace core
