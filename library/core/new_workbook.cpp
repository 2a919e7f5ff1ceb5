#include "library/core/commands.h"
#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/host/host.h"

namespace core {

// A new appraisal workbook from the template beside the library. A missing template makes the
// open fail; that step is skipped and the host is shown all the same, but the caller learns that
// no workbook was made. The new workbook's protections get salts of their own.
Outcome newWorkbook() {
  host::Application& app = host::attach();
  const auto file = templatePath();
  std::string failure;
  try {
    app.open(file);
  } catch (const host::Error& e) {
    failure = e.what();
  }
  if (failure.empty())
    ignoreFailure([&] { app.activeWorkbook().renewSalts(templatePassword(), protectionPassword()); });
  ignoreFailure([&] { app.setVisible(true); });
  if (!failure.empty()) return Outcome::unfinished("no workbook was made: " + failure);
  return Outcome::done();
}

}  // namespace core
