#include "library/core/commands.h"
#include "library/core/protection_password.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/host/host.h"

namespace core {

// Hides the three parameter sheets when a system workbook opens. No step is skipped: the first
// failure ends the method and reaches its caller.
Outcome startUp() {
  host::Application& app = host::attach();
  const std::string password = protectionPassword();
  app.setScreenUpdating(false);
  app.activeWorkbook().unprotect(password);
  for (std::string_view sheet : model::kParameterSheets) app.worksheets(sheet).setVisible(false);
  app.activeWorkbook().protect(password);
  app.setScreenUpdating(true);
  return Outcome::done();
}

}  // namespace core
