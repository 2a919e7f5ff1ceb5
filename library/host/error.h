#pragma once
// The one failure of a host call. Every operation of the host interface may throw it; the
// message says in English what was refused and where, for logs and the command line. Its kind
// and places (library/host/refusal.h) let refusalText word it in Chinese for a message box.
// Whether a command skips a failing step or stops there is decided at that step, in the command.

#include <stdexcept>
#include <string>
#include <utility>

#include "library/host/refusal.h"

namespace host {

class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  Error(Refusal kind, Places places, const std::string& message)
      : std::runtime_error(message), kind_(kind), places_(std::move(places)) {}

  Refusal kind() const { return kind_; }
  const Places& places() const { return places_; }

private:
  Refusal kind_ = Refusal::Unclassified;
  Places places_;
};

// A command's own refusal, already in the words a person reads.
inline Error worded(const std::string& text) { return Error(Refusal::Worded, {}, text); }

// The refusal as a message box says it: the Chinese wording of its kind, naming its sheet and
// cells. No English message of a host or of the engine reaches a box through it.
std::string refusalText(const Error& e);

}  // namespace host
