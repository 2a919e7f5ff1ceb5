#pragma once
// Refusals of the model: misuse a real spreadsheet would also refuse (writing a locked cell
// of a protected sheet, hiding the last visible sheet, a wrong password, a width out of range).
// The message says what was refused and where, for a person to read.

#include <stdexcept>
#include <string>

namespace engine {

class Refused : public std::runtime_error {
public:
  explicit Refused(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
