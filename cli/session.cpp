#include "cli/session.h"

#include "cli/arguments.h"
#include "library/host/embedded/workbook_file.h"

namespace cli {

host::Workbook& openWorkbook(const std::string& command, const std::filesystem::path& file) {
  try {
    return host::embedded::openWorkbookFile(file);
  } catch (const host::Error& e) {
    std::string why = command + ": " + e.what();
    if (std::string_view(e.what()).ends_with("is a template, not a workbook"))
      why += "; make a workbook from it with `papergen new BOOK.xlsx`";
    throw CommandFailed(why);
  }
}

bool saveIfChanged(const std::string& command, host::Workbook& book) {
  try {
    return host::embedded::saveIfChanged(book);
  } catch (const host::Error& e) {
    throw CommandFailed(command + ": " + e.what());
  }
}

}  // namespace cli
