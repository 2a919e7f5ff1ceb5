#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/navigation/navigation.h"
#include "library/papers/protection.h"

namespace navigation {

using core::ignoreFailure;

// Lifts the protection of the active sheet; no message follows. A sheet protected with another
// password stays protected.
core::Outcome unprotectActiveSheet() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  return core::Outcome::done();
}

// Lifts the protection of the workbook structure; no message follows.
core::Outcome unprotectWorkbook() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  return core::Outcome::done();
}

}  // namespace navigation
