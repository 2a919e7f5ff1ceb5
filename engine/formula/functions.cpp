#include "engine/formula/functions.h"

#include <algorithm>
#include <vector>

#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

std::vector<FunctionInfo> joinTables() {
  std::vector<FunctionInfo> all;
  for (auto table : {mathFunctions(), aggregateFunctions(), logicFunctions(), textFunctions(),
                     dateFunctions(), lookupFunctions(), financeFunctions()})
    all.insert(all.end(), table.begin(), table.end());
  std::sort(all.begin(), all.end(),
            [](const FunctionInfo& a, const FunctionInfo& b) { return a.name < b.name; });
  return all;
}

const std::vector<FunctionInfo>& table() {
  static const std::vector<FunctionInfo> all = joinTables();
  return all;
}

}  // namespace

std::span<const FunctionInfo> allFunctions() { return table(); }

const FunctionInfo* findFunction(std::string_view upperName) {
  const auto& all = table();
  auto it = std::lower_bound(all.begin(), all.end(), upperName,
                             [](const FunctionInfo& f, std::string_view n) { return f.name < n; });
  return it != all.end() && it->name == upperName ? &*it : nullptr;
}

}  // namespace engine::formula
