#include "cli/session.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <system_error>

#include "cli/arguments.h"
#include "cli/language.h"
#include "engine/model/protection.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/workbook_lock.h"
#include "library/core/protection_password.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/selection/selection.h"

namespace cli {

namespace {
// The workbook this command opened itself, and whether it works on the host's active one.
host::Workbook* openedHere = nullptr;
bool onActive = false;
// The lock of the workbook this process works on; the process holds it to its end.
std::unique_ptr<engine::xlsx::WorkbookLock> heldLock;

bool embeddedHost() {
  const char* setting = std::getenv("PAPERGEN_HOST");
  return !setting || !*setting || std::string(setting) == "embedded";
}

// The commands unprotect the workbook with the password papergen is set to use. Under another
// password every such step fails on its own, and a command that skips a failing step ends as
// if done with its work undone; so the workbook is refused once, here, naming the setting.
void refuseOtherPassword(const std::string& command, const std::filesystem::path& file,
                         host::Workbook& book) {
  const engine::WorkbookProtection& p = host::embedded::processApplication().model(book).protection();
  if (!(p.structure || p.windows) || engine::verifyPassword(p.password, core::protectionPassword())) return;
  throw CommandFailed(
      subst(_("%1: %2 is protected with another password than the one papergen is set to use; "
              "set PAPERGEN_PROTECTION_PASSWORD to the workbook's password. The workbook was "
              "left as it is"),
            {command, file.string()}));
}
}  // namespace

host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file, bool force) {
  if (file == kActiveWorkbook) {
    try {
      host::Application& app = host::attach();
      if (!app.hasActiveWorkbook())
        throw CommandFailed(
            subst(_("%1: no workbook is open in the host (\"-\" names the active workbook)"), {command}));
      onActive = true;
      return app.activeWorkbook();
    } catch (const host::Error& e) {
      throw CommandFailed(command + ": " + e.what());
    }
  }
  std::error_code ec;
  // A FIFO or a device would hang the read, a folder reads as nothing.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
    throw CommandFailed(
        subst(_("%1: %2 is not a regular file, so it is no workbook"), {command, file.string()}));
  if (!std::filesystem::is_regular_file(file, ec))
    throw CommandFailed(subst(_("%1: %2: no such workbook file"), {command, file.string()}));
  // Refused before any work: the save at the end could only fail, or replace it regardless.
  using std::filesystem::perms;
  const perms writable = perms::owner_write | perms::group_write | perms::others_write;
  if ((std::filesystem::status(file, ec).permissions() & writable) == perms::none ||
      ::access(file.c_str(), W_OK) != 0)
    throw CommandFailed(subst(_("%1: %2 is read-only; it was left as it is"), {command, file.string()}));
  // An office opening the file writes the desktop lock itself and refuses a file locked by us,
  // so the lock is ours to take only where the embedded host does the writing.
  if (embeddedHost()) try {
      engine::xlsx::LockOptions options;
      options.force = force;
      heldLock = std::make_unique<engine::xlsx::WorkbookLock>(file, options);
    } catch (const engine::xlsx::LockRefused& e) {
      throw CommandFailed(command + ": " + e.what());
    } catch (const std::system_error& e) {
      throw CommandFailed(subst(_("%1: %2 cannot be locked: %3"), {command, file.string(), e.what()}));
    }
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
    throw CommandFailed(
        subst(_("%1: %2 is a template; make a workbook from it with `papergen new BOOK.xlsx`"),
              {command, file.string()}));
  }
  if (embeddedHost()) refuseOtherPassword(command, file, *book);
  return *book;
}

bool saveIfChanged(const std::string& command, host::Workbook& book, bool viewChanged) {
  if (onActive) return false;
  try {
    if (book.saved() && !viewChanged) return false;
    book.saveAs(book.path());
  } catch (const host::Error& e) {
    throw CommandFailed(subst(_("%1: cannot save %2: %3"), {command, book.path().string(), e.what()}));
  }
  // What the file held that the saved workbook does not: never lost in silence. (An office
  // keeps what it keeps; only the embedded engine reports here.)
  if (embeddedHost()) {
    auto& app = host::embedded::processApplication();
    for (const auto* lines : {&app.openWarnings(), &app.saveWarnings()})
      for (const std::string& line : *lines)
        std::cerr << subst(_("papergen: %1: warning: %2\n"), {command, line});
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
    std::cerr << subst(_("papergen: letting go of the host: %1\n"), {e.what()});
  }
}

}  // namespace cli
