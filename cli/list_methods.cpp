#include <iostream>

#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "library/core/method_table.h"

namespace cli {

// papergen methods: the method table of Class1, one line per position.
void listMethods(const Args& args) {
  parseArguments("methods", args, {}, 0, 0);
  for (const core::Method& m : core::kMethods)
    std::cout << m.position << "\t" << (m.reserved() ? std::string_view("reserved") : m.name) << "\t"
              << core::markerName(m.marker) << "\n";
}

}  // namespace cli
