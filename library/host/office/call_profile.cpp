#include "library/host/office/call_profile.h"

#include <algorithm>
#include <map>

#include "library/host/office/uno.h"

namespace host::office {

namespace {
std::map<std::string, CallTotal, std::less<>>& totals() {
  static std::map<std::string, CallTotal, std::less<>> t;
  return t;
}
}  // namespace

void recordCall(std::string_view what, double seconds) {
  const auto key = what.substr(0, what.find('\''));
  auto it = totals().find(key);
  if (it == totals().end()) it = totals().emplace(std::string(key), CallTotal{std::string(key)}).first;
  ++it->second.calls;
  it->second.seconds += seconds;
}

std::vector<CallTotal> callProfile() {
  std::vector<CallTotal> list;
  for (const auto& [key, total] : totals()) list.push_back(total);
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
  return list;
}

void resetCallProfile() { totals().clear(); }

}  // namespace host::office
