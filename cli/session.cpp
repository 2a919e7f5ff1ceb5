#include "cli/session.h"

#include <cstdlib>
#include <iostream>

#include "cli/arguments.h"
#include "library/host/attach.h"

namespace cli {

namespace {
// The workbook this command opened itself, and whether it works on the host's active one.
host::Workbook* openedHere = nullptr;
bool onActive = false;

bool embeddedHost() {
  const char* setting = std::getenv("PAPERGEN_HOST");
  return !setting || !*setting || std::string(setting) == "embedded";
}
}  // namespace

host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file) {
  if (file == kActiveWorkbook) {
    try {
      host::Application& app = host::attach();
      if (!app.hasActiveWorkbook())
        throw CommandFailed(command + ": no workbook is open in the host (\"-\" names the active workbook)");
      onActive = true;
      return app.activeWorkbook();
    } catch (const host::Error& e) {
      throw CommandFailed(command + ": " + e.what());
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw CommandFailed(command + ": " + file.string() + ": no such workbook file");
  host::Workbook* book = nullptr;
  std::size_t before = 0;
  try {
    host::Application& app = host::attach();
    before = app.workbookCount();
    book = &app.open(file);
    if (app.workbookCount() > before) openedHere = book;
  } catch (const host::Error& e) {
    throw CommandFailed(command + ": " + e.what());
  }
  if (book->path().empty()) {
    book->close();
    openedHere = nullptr;
    throw CommandFailed(command + ": " + file.string() +
                        " is a template; make a workbook from it with `papergen new BOOK.xlsx`");
  }
  return *book;
}

bool saveIfChanged(const std::string& command, host::Workbook& book, bool viewChanged) {
  if (onActive) return false;
  try {
    if (book.saved() && !viewChanged) return false;
    book.saveAs(book.path());
  } catch (const host::Error& e) {
    throw CommandFailed(command + ": cannot save " + book.path().string() + ": " + e.what());
  }
  return true;
}

SessionEnd::~SessionEnd() {
  try {
    // The embedded host ends with the process; an office outlives it and keeps only what the
    // person had open.
    if (openedHere && !embeddedHost()) openedHere->close();
    openedHere = nullptr;
    host::detach();
  } catch (const host::Error& e) {
    std::cerr << "papergen: letting go of the host: " << e.what() << "\n";
  }
}

}  // namespace cli
