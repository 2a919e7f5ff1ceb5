#pragma once
// The time spent in calls to the office, by kind of call, for benchmarks and for anyone who
// asks with PAPERGEN_OFFICE_TIMES=1 (printed on stderr when the host lets go of the office).

#include <string>
#include <vector>

namespace host::office {

struct CallTotal {
  std::string what;
  long calls = 0;
  double seconds = 0;
};

// The totals so far, the largest first.
std::vector<CallTotal> callProfile();
void resetCallProfile();

}  // namespace host::office
