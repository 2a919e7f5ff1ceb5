#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/arguments.h"
#include "cli/csv.h"
#include "cli/language.h"
#include "cli/output_file.h"
#include "cli/session.h"
#include "cli/subcommands.h"
#include "cli/text_encoding.h"

namespace cli {

// papergen fill BOOK.xlsx SHEET CSV [--at REF] [--encoding NAME] [--force]: pastes the values of a CSV file
// from REF (A1) on, each field read as typed input; an empty field empties its cell, as pasting a blank does.
// Any refused cell stops the fill and the file stays as it was.
void fillSheet(const Args& args) {
  const Arguments a = parseArguments("fill", args, {{"--at", true}, {"--encoding", true}, {"--force"}}, 3, 3);
  const std::string& csvFile = a.operands[2];
  // The workbook is what fill writes: read as the CSV, it would be pasted into itself.
  checkOutput("fill", a.operands[0], {csvFile});
  // A folder opens and reads as nothing, a FIFO waits for a writer: neither is a CSV file.
  std::error_code ec;
  if (std::filesystem::exists(csvFile, ec) && !std::filesystem::is_regular_file(csvFile, ec))
    throw CommandFailed(subst(_("fill: %1 is not a regular file; name a CSV file"), {csvFile}));
  std::ifstream in(csvFile, std::ios::binary);
  if (!in) throw CommandFailed(subst(_("fill: cannot read %1"), {csvFile}));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw CommandFailed(subst(_("fill: cannot read %1"), {csvFile}));
  std::vector<CsvRow> rows;
  try {
    rows = parseCsv(decodeText(text.str(), a.value("--encoding"), csvFile), csvFile);
  } catch (const std::runtime_error& e) {
    throw CommandFailed(subst(_("fill: %1"), {e.what()}));
  }

  SessionEnd end;
  host::Workbook& book = openWorkbook("fill", a.operands[0], a.has("--force"));
  const std::string& sheetName = a.operands[1];
  const std::string at = a.value("--at").value_or("A1");
  host::Range start = [&] {
    try {
      return book.worksheet(sheetName).range(at);
    } catch (const host::Error& e) {
      throw CommandFailed(subst(_("fill: %1"), {e.what()}));
    }
  }();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].fields.size(); ++c) {
      std::string where =
          subst(_("(%1 line %2, field %3)"), {csvFile, std::to_string(rows[r].line), std::to_string(c + 1)});
      try {
        const host::Range cell = start.cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
        where = "'" + sheetName + "'!" + cell.address() + " " + where;
        cell.setFormula(rows[r].fields[c]);
      } catch (const host::Error& e) {
        throw CommandFailed(subst(_("fill: %1: %2; nothing was saved"), {where, e.what()}));
      }
    }
  }
  saveIfChanged("fill", book);
}

}  // namespace cli
