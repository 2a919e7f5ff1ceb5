#include "cli/session.h"

#include <unistd.h>

#include <memory>
#include <system_error>

#include "cli/arguments.h"
#include "engine/xlsx/workbook_lock.h"

namespace cli {

namespace {
// The lock of the workbook this process works on; the process holds it to its end.
std::unique_ptr<engine::xlsx::WorkbookLock> heldLock;
}  // namespace

host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file, bool force) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw CommandFailed(command + ": " + file.string() + ": no such workbook file");
  // Refused before any work: the save at the end could only fail, or replace it regardless.
  using std::filesystem::perms;
  const perms writable = perms::owner_write | perms::group_write | perms::others_write;
  if ((std::filesystem::status(file, ec).permissions() & writable) == perms::none || ::access(file.c_str(), W_OK) != 0)
    throw CommandFailed(command + ": " + file.string() + " is read-only; it was left as it is");
  try {
    engine::xlsx::LockOptions options;
    options.force = force;
    heldLock = std::make_unique<engine::xlsx::WorkbookLock>(file, options);
  } catch (const engine::xlsx::LockRefused& e) {
    throw CommandFailed(command + ": " + e.what());
  } catch (const std::system_error& e) {
    throw CommandFailed(command + ": " + file.string() + " cannot be locked: " + e.what());
  }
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
  return true;
}

}  // namespace cli
