// papergen pdf BOOK OUT.pdf [--sheet NAME]...
// papergen print BOOK [--sheet NAME]... [--printer NAME] [--copies N]
// The named sheets, or every visible paper sheet in the order of the home sheet's directory,
// through the page renderer. The workbook is only read.

#include <algorithm>
#include <iostream>

#include "cli/arguments.h"
#include "cli/output_file.h"
#include "cli/subcommands.h"
#include "desktop/print/devices.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/core/workbook_model.h"

namespace cli {

namespace {

// Passes each load warning to stderr as a line naming the command. Any load failure becomes
// CommandFailed, so it exits with status 1.
std::unique_ptr<engine::Workbook> loadBook(const std::string& command, const std::string& file) {
  try {
    auto loaded = engine::xlsx::load(file);
    for (const auto& w : loaded.warnings) std::cerr << "papergen: " << command << ": " << w << "\n";
    return std::move(loaded.workbook);
  } catch (const std::exception& e) {
    throw CommandFailed(command + ": " + e.what());
  }
}

// The visible sheets the directory of "首页" lists (rows 6 to the row in cs B3), in its order;
// a workbook without a directory gives its visible sheets in their own order.
std::vector<engine::Worksheet*> directorySheets(engine::Workbook& book) {
  std::vector<engine::Worksheet*> sheets;
  engine::Worksheet* home = book.findSheet(core::model::kHomeSheet);
  engine::Worksheet* settings = book.findSheet(core::model::kSettingsSheet);
  if (!home || !settings) {
    for (std::size_t i = 0; i < book.sheetCount(); ++i)
      if (book.sheet(i).visibility() == engine::Visibility::Visible) sheets.push_back(&book.sheet(i));
    return sheets;
  }
  // The settings cell holds the directory's last row. Anything but a number gives 0, so no row is
  // read, the list comes back empty and chosenSheets refuses it.
  const engine::Value last = settings->value(*engine::parseA1Cell(core::model::kLastDirectoryRowCell));
  const int lastRow = last.isNumber() ? static_cast<int>(last.asNumber()) : 0;
  const int nameColumn = core::model::kDirectoryNameColumn - 'A' + 1;
  // The bound is clamped to the engine's row limit, so a huge stored number cannot run the loop
  // past the last possible row.
  for (int row = core::model::kFirstDirectoryRow; row <= std::min(lastRow, engine::kMaxRows); ++row) {
    const engine::Value name = home->value({row, nameColumn});
    // Non-text entries are skipped. A sheet named twice is kept once, at its first place, and
    // listed names that are missing or not visible are left out.
    if (!name.isText()) continue;
    engine::Worksheet* sheet = book.findSheet(name.asText());
    if (sheet && sheet->visibility() == engine::Visibility::Visible &&
        std::find(sheets.begin(), sheets.end(), sheet) == sheets.end())
      sheets.push_back(sheet);
  }
  return sheets;
}

std::vector<engine::Worksheet*> chosenSheets(const std::string& command, engine::Workbook& book,
                                             const std::vector<std::string>& names) {
  // Without --sheet, the directory's order is used and an empty result is refused. Named sheets
  // are taken as given, hidden ones and repeats included, and an unknown name stops the command
  // before anything is rendered.
  if (names.empty()) {
    auto sheets = directorySheets(book);
    if (sheets.empty()) throw CommandFailed(command + ": no paper sheet is shown; name one with --sheet");
    return sheets;
  }
  std::vector<engine::Worksheet*> sheets;
  for (const std::string& name : names) {
    engine::Worksheet* sheet = book.findSheet(name);
    if (!sheet) throw CommandFailed(command + ": the workbook has no sheet '" + name + "'");
    sheets.push_back(sheet);
  }
  return sheets;
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void exportPdf(const Args& args) {
  const Arguments a = parseArguments("pdf", args, {{"--sheet", true, true}}, 2, 2);
  // The check runs before loading, so naming a folder or the workbook itself as OUT.pdf fails
  // before any work is done.
  checkOutput("pdf", a.operands[1], {a.operands[0]});
  auto book = loadBook("pdf", a.operands[0]);
  const auto sheets = chosenSheets("pdf", *book, a.values("--sheet"));
  try {
    const int pages = print::writePdf(sheets, fileName(a.operands[0]), a.operands[1]);
    std::cerr << "papergen: pdf: " << pages << " pages written to " << a.operands[1] << "\n";
  } catch (const std::exception& e) {
    throw CommandFailed("pdf: " + std::string(e.what()));
  }
}

void printBook(const Args& args) {
  const Arguments a =
      parseArguments("print", args, {{"--sheet", true, true}, {"--printer", true}, {"--copies", true}}, 1, 1);
  print::PrinterOptions options;
  // An empty name is what the message below reports as "the default printer".
  options.printer = a.value("--printer").value_or("");
  if (auto copies = a.value("--copies")) {
    try {
      std::size_t used = 0;
      // The whole text must be the number, from 1 to 999. For "3x", stoi uses 1 character and the
      // count is refused, and "0" is out of range. Both become a usage error with status 2, raised
      // before the workbook is loaded.
      options.copies = std::stoi(*copies, &used);
      if (used != copies->size() || options.copies < 1 || options.copies > 999)
        throw std::invalid_argument(*copies);
    } catch (const std::exception&) {
      throw UsageError("print: --copies takes a number from 1 to 999, not \"" + *copies + "\"");
    }
  }
  auto book = loadBook("print", a.operands[0]);
  const auto sheets = chosenSheets("print", *book, a.values("--sheet"));
  try {
    // Only the workbook's file name, without its folders, goes to the renderer alongside the
    // sheets.
    const int pages = print::printSheets(sheets, fileName(a.operands[0]), options);
    std::cerr << "papergen: print: " << pages << " pages sent to "
              << (options.printer.empty() ? std::string("the default printer") : options.printer) << "\n";
  } catch (const std::exception& e) {
    throw CommandFailed("print: " + std::string(e.what()));
  }
}

}  // namespace cli
