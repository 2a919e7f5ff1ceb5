#include "library/host/embedded/workbook_file.h"

#include <unistd.h>

#include <system_error>

#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"

namespace host::embedded {

std::unique_ptr<engine::xlsx::WorkbookLock> lockWorkbookFile(const std::filesystem::path& file) {
  try {
    return std::make_unique<engine::xlsx::WorkbookLock>(file);
  } catch (const engine::xlsx::LockRefused& e) {
    throw Error(e.what());
  } catch (const std::system_error& e) {
    throw Error(file.string() + " cannot be locked: " + e.what());
  }
}

Workbook& openWorkbookFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw Error(file.string() + ": no such workbook file");
  // The permission bits too: for root, access() grants what the bits deny.
  using std::filesystem::perms;
  const perms writable = perms::owner_write | perms::group_write | perms::others_write;
  if ((std::filesystem::status(file, ec).permissions() & writable) == perms::none ||
      ::access(file.c_str(), W_OK) != 0)
    throw Error(file.string() + " is read-only; it was left as it is");
  Workbook& book = processApplication().open(file);
  if (book.path().empty()) {
    book.close();
    throw Error(file.string() + " is a template, not a workbook");
  }
  return book;
}

bool saveIfChanged(Workbook& book) {
  if (book.saved()) return false;
  try {
    book.saveAs(book.path());
  } catch (const Error& e) {
    throw Error("cannot save " + book.path().string() + ": " + e.what());
  }
  return true;
}

}  // namespace host::embedded
