#include <iostream>

#include "cli/arguments.h"
#include "cli/language.h"
#include "cli/subcommands.h"
#include "engine/model/dump.h"
#include "engine/xlsx/xlsx.h"

namespace cli {

// papergen dump BOOK.xlsx [--sheet S] [--range R] [--formulas] [--formats] | [--sheets]
void dumpBook(const Args& args) {
  const Arguments a = parseArguments(
      "dump", args, {{"--sheet", true}, {"--range", true}, {"--formulas"}, {"--formats"}, {"--sheets"}}, 1,
      1);
  if (a.has("--sheets") &&
      (a.has("--sheet") || a.has("--range") || a.has("--formulas") || a.has("--formats")))
    throw UsageError(_("dump: --sheets lists the sheets and takes no other option"));
  engine::DumpOptions options;
  options.sheet = a.value("--sheet");
  options.formulas = a.has("--formulas");
  options.formats = a.has("--formats");
  if (auto r = a.value("--range")) {
    options.range = engine::parseA1Range(*r);
    if (!options.range) throw UsageError(subst(_("dump: \"%1\" is not a range like A1:L26"), {*r}));
  }
  engine::xlsx::LoadResult loaded;
  try {
    loaded = engine::xlsx::load(a.operands[0]);
  } catch (const std::exception& e) {
    throw CommandFailed(subst(_("dump: %1"), {e.what()}));
  }
  if (options.sheet && !loaded.workbook->findSheet(*options.sheet))
    throw CommandFailed(subst(_("dump: %1 has no sheet '%2'"), {a.operands[0], *options.sheet}));
  // The names alone, for the shell's completion and for scripts: no warnings, nothing else.
  if (a.has("--sheets")) {
    engine::listSheets(*loaded.workbook, std::cout);
    return;
  }
  for (const auto& w : loaded.warnings) std::cerr << subst(_("papergen: dump: %1\n"), {w});
  engine::dumpWorkbook(*loaded.workbook, options, std::cout);
}

}  // namespace cli
