#pragma once
// The command line of `papergen`: a subcommand, its operands, and its options. Anything the
// subcommand does not take is a usage error (exit status 2).

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A failed or refused command (exit status 1); the message names what and where.
class CommandFailed : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string name;  // "--sheet"
  bool takesValue = false;
  bool repeatable = false;
};

struct Arguments {
  std::vector<std::string> operands;
  std::map<std::string, std::vector<std::string>> options;  // flags hold one empty value

  bool has(const std::string& name) const { return options.count(name) > 0; }
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;
};

// Parses `args` (after the subcommand) against the options it allows and the number of
// operands it needs. "--" ends the options.
Arguments parseArguments(const std::string& command, const std::vector<std::string>& args,
                         const std::vector<OptionSpec>& allowed, std::size_t minOperands,
                         std::size_t maxOperands);

}  // namespace cli
