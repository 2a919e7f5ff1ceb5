#include "library/core/outcome.h"

namespace core {

Outcome Outcome::doneWithWarnings(std::vector<std::string> warnings) {
  if (warnings.empty()) return done();
  Outcome o(Ending::DoneWithWarnings, {});
  o.warnings_ = std::move(warnings);
  return o;
}

std::string_view endingName(Ending e) {
  switch (e) {
    case Ending::Done:
      return "done";
    case Ending::DoneWithWarnings:
      return "done with warnings";
    case Ending::Cancelled:
      return "cancelled";
    case Ending::Unfinished:
      return "unfinished";
    case Ending::Refused:
      return "refused";
    case Ending::NotBuilt:
      return "not built";
  }
  return "unknown";
}

std::ostream& operator<<(std::ostream& os, Ending e) { return os << endingName(e); }

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.ending();
  if (!o.reason().empty()) os << ": " << o.reason();
  for (const std::string& w : o.warnings()) os << "; warning: " << w;
  return os;
}

}  // namespace core
