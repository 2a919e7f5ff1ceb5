#include "library/core/commands.h"
#include "library/core/library_files.h"
#include "library/core/steps.h"
#include "library/host/attach.h"

namespace core {

// A new appraisal workbook from the template beside the library. A missing template makes the
// open fail; that step is skipped and the host is shown all the same.
Outcome newWorkbook() {
  host::Application& app = host::attach();
  const auto file = templatePath();
  ignoreFailure([&] { app.open(file); });
  ignoreFailure([&] { app.setVisible(true); });
  return Outcome::Done;
}

}  // namespace core
