#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "library/papers/welcome.h"

namespace machinery {

using core::ignoreFailure;

// Shows the parameter sheet, records machinery as the current type and greets the user with
// how to fill it. Every failing step is skipped.
core::Outcome showParameterSheet() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);

  ignoreFailure([&] { app.setScreenUpdating(false); });

  papers::recordCurrentType(app, kTypeCode);

  // The sheet shown and active, the cursor on C4, everything protected again.
  papers::enterParameterSheet(app, parameters, kCursorCell);
  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  ignoreFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  ignoreFailure([&] { app.setScreenUpdating(true); });

  papers::welcomeToParameterSheet();
  return core::Outcome::done();
}

}  // namespace machinery
