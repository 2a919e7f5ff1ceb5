#include "library/host/embedded/workbook_file.h"

#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"

namespace host::embedded {

Workbook& openWorkbookFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw Error(file.string() + ": no such workbook file");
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
