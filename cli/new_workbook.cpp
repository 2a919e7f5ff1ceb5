#include <iostream>

#include "cli/arguments.h"
#include "cli/language.h"
#include "cli/subcommands.h"
#include "library/commands/class1.h"
#include "library/commands/exports.h"
#include "library/commands/method_table.h"
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "platform/com/create_object.h"
#include "platform/com/error_info.h"

namespace cli {

// papergen new BOOK.xlsx: runs `xinjian` and saves the new workbook it made as BOOK.xlsx.
// The workbook is a file made from the template file, so papergen's own engine makes it
// whatever host PAPERGEN_HOST names: an office would only be started to be stopped again.
void newWorkbook(const Args& args) {
  const Arguments a = parseArguments("new", args, {}, 1, 1);
  const std::filesystem::path file = a.operands[0];
  std::error_code ec;
  if (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec))
    throw CommandFailed(subst(_("new: %1 already exists; it is left as it is"), {file.string()}));

  auto& app = host::embedded::processApplication();
  host::installHost(&app);
  struct Uninstall {
    ~Uninstall() { host::installHost(nullptr); }
  } uninstall;
  const std::size_t before = app.workbookCount();
  com::ObjectRef object = com::createObject(&DllGetClassObject, commands::kClsid);
  const com::Status status = com::callByPosition(object.get(), commands::findMethod("xinjian")->position);
  if (com::failed(status)) {
    const auto error = com::takeErrorInfo();
    throw CommandFailed(
        subst(_("new: xinjian failed: %1"), {error ? error->description : com::statusText(status)}));
  }
  if (app.workbookCount() == before)
    throw CommandFailed(subst(_("new: no workbook was made: the template %1 is missing or cannot be read"),
                              {core::templatePath().string()}));
  try {
    app.activeWorkbook().saveAs(file);
  } catch (const host::Error& e) {
    throw CommandFailed(subst(_("new: cannot save %1: %2"), {file.string(), e.what()}));
  }
  std::cerr << subst(_("papergen: new workbook %1\n"), {file.string()});
}

}  // namespace cli
