#include "cli/arguments.h"
#include "cli/language.h"

#include <algorithm>

namespace cli {

std::optional<std::string> Arguments::value(const std::string& name) const {
  auto it = options.find(name);
  if (it == options.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> Arguments::values(const std::string& name) const {
  auto it = options.find(name);
  return it == options.end() ? std::vector<std::string>{} : it->second;
}

Arguments parseArguments(const std::string& command, const std::vector<std::string>& args,
                         const std::vector<OptionSpec>& allowed, std::size_t minOperands,
                         std::size_t maxOperands) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 2 || a.rfind("--", 0) != 0) {
      parsed.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = a, inlineValue;
    bool hasInline = false;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
      hasInline = true;
    }
    auto option =
        std::find_if(allowed.begin(), allowed.end(), [&](const OptionSpec& s) { return s.name == name; });
    if (option == allowed.end()) throw UsageError(subst(_("%1: unknown option %2"), {command, name}));
    if (parsed.has(name) && !option->repeatable)
      throw UsageError(subst(_("%1: %2 given twice"), {command, name}));
    if (!option->takesValue) {
      if (hasInline) throw UsageError(subst(_("%1: %2 takes no value"), {command, name}));
      parsed.options[name].push_back("");
      continue;
    }
    if (!hasInline) {
      if (i + 1 >= args.size()) throw UsageError(subst(_("%1: %2 needs a value"), {command, name}));
      inlineValue = args[++i];
    }
    parsed.options[name].push_back(inlineValue);
  }
  if (parsed.operands.size() < minOperands)
    throw UsageError(subst(_("%1: missing operand (needs %2)"), {command, std::to_string(minOperands)}));
  if (parsed.operands.size() > maxOperands)
    throw UsageError(subst(_("%1: unexpected operand \"%2\""), {command, parsed.operands[maxOperands]}));
  return parsed;
}

}  // namespace cli
