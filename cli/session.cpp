#include "cli/session.h"

#include <iostream>

#include "cli/arguments.h"

namespace cli {

host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw CommandFailed(command + ": " + file.string() + ": no such workbook file");
  auto& app = host::embedded::processApplication();
  host::Workbook* book = nullptr;
  try {
    book = &app.open(file);
  } catch (const host::Error& e) {
    throw CommandFailed(command + ": " + e.what());
  }
  if (book->path().empty()) {
    book->close();
    throw CommandFailed(command + ": " + file.string() +
                        " is a template; make a workbook from it with `papergen new BOOK.xlsx`");
  }
  return *book;
}

bool saveIfChanged(const std::string& command, host::Workbook& book) {
  if (book.saved()) return false;
  try {
    book.saveAs(book.path());
  } catch (const host::Error& e) {
    throw CommandFailed(command + ": cannot save " + book.path().string() + ": " + e.what());
  }
  // What the file held that the saved workbook does not: never lost in silence.
  auto& app = host::embedded::processApplication();
  for (const auto* lines : {&app.openWarnings(), &app.saveWarnings()})
    for (const std::string& line : *lines) std::cerr << "papergen: " << command << ": warning: " << line << "\n";
  return true;
}

}  // namespace cli
