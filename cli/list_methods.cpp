#include <iostream>

#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "library/commands/method_table.h"

namespace cli {

// papergen methods: the method table of Class1, one line per position, tab-separated: position,
// name, marker check, caption, and what the method does. Scripts and the shell's completion
// read it, so the columns keep their order.
void listMethods(const Args& args) {
  parseArguments("methods", args, {}, 0, 0);
  for (const commands::Method& m : commands::kMethods)
    std::cout << m.position << "\t" << (m.reserved() ? std::string_view("reserved") : m.name) << "\t"
              << commands::markerName(m.marker) << "\t" << m.caption << "\t" << m.summary << "\n";
}

}  // namespace cli
