#pragma once
// The one failure of a host call. Every operation of the host interface may throw it; the
// message says what was refused and where, in words a person can read. Whether a command skips
// a failing step or stops there is decided at that step, in the command.

#include <stdexcept>
#include <string>

namespace host {

class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace host
