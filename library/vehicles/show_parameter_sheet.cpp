#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "library/papers/welcome.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/vehicles.h"

namespace vehicles {

using core::ignoreFailure;

// Shows the parameter sheet, records vehicles as the current type and greets the user with
// how to fill it. Every failing step is skipped. Unlike the other types, it leaves the
// workbook structure unprotected.
core::Outcome showParameterSheet() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);

  ignoreFailure([&] { app.setScreenUpdating(false); });

  papers::recordCurrentType(app, kTypeCode);

  // The structure and the sheet active now opened; the vehicle sheet shown, active, on C4.
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { parameters().setVisible(true); });
  ignoreFailure([&] { parameters().select(); });
  ignoreFailure([&] { app.range(kCursorCell).select(); });
  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });

  ignoreFailure([&] { app.setScreenUpdating(true); });

  papers::welcomeToParameterSheet();
  return core::Outcome::done();
}

}  // namespace vehicles
