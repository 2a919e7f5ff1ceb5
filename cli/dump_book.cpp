#include <iostream>

#include "cli/arguments.h"
#include "cli/subcommands.h"
#include "engine/model/dump.h"
#include "engine/xlsx/xlsx.h"

namespace cli {

// papergen dump BOOK.xlsx [--sheet S] [--range R] [--formulas] [--formats]
void dumpBook(const Args& args) {
  const Arguments a = parseArguments(
      "dump", args, {{"--sheet", true}, {"--range", true}, {"--formulas"}, {"--formats"}}, 1, 1);
  engine::DumpOptions options;
  options.sheet = a.value("--sheet");
  options.formulas = a.has("--formulas");
  options.formats = a.has("--formats");
  if (auto r = a.value("--range")) {
    options.range = engine::parseA1Range(*r);
    if (!options.range) throw UsageError("dump: \"" + *r + "\" is not a range like A1:L26");
  }
  engine::xlsx::LoadResult loaded;
  try {
    loaded = engine::xlsx::load(a.operands[0]);
  } catch (const std::exception& e) {
    throw CommandFailed("dump: " + std::string(e.what()));
  }
  if (options.sheet && !loaded.workbook->findSheet(*options.sheet))
    throw CommandFailed("dump: " + a.operands[0] + " has no sheet '" + *options.sheet + "'");
  for (const auto& w : loaded.warnings) std::cerr << "papergen: dump: " << w << "\n";
  engine::dumpWorkbook(*loaded.workbook, options, std::cout);
}

}  // namespace cli
