#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "library/papers/start_number.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/row_pass.h"
#include "library/vehicles/texts.h"
#include "library/vehicles/vehicles.h"
#include "platform/ui/prompter.h"

namespace vehicles {

using core::ignoreFailure;

// "选中底稿" for vehicles: asks for the start number, then numbers every entered row, marks it
// and writes its valuation formulas. Failing steps of the command are skipped; the row pass
// stops at its first failure, and the user is told where and why.
core::Outcome selectPapers() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);

  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToSelect);
  ignoreFailure([&] { parameters().select(); });

  // A start number that is no number is refused before anything is written. The sheet is not
  // unprotected for A1: the template leaves that cell open.
  std::string startNumber;
  if (auto refused = papers::askStartNumber(startNumber)) return std::move(*refused);
  ignoreFailure([&] { parameters().range(kStartNumberCell).setFormula(startNumber); });

  const papers::RowPassEnd pass = runRowPass(app);

  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  if (pass.failed())
    ui::messageBox(papers::passStopped(pass, kSelectionPass), papers::kExclamationStyle, texts::kNoticeTitle);
  return papers::passOutcome(pass);
}

}  // namespace vehicles
