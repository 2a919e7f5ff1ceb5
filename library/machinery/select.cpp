#include <string>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "library/papers/start_number.h"
#include "platform/ui/prompter.h"

namespace machinery {

using core::ignoreFailure;

// "选中底稿": asks for the start number, then numbers every filled row, marks it and writes its
// valuation formulas. Failing steps of the command are skipped; the row pass stops at its
// first failure, and the user is told where and why.
core::Outcome selectPapers() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);

  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToSelect, texts::kReadHelpSelect);
  ignoreFailure([&] { parameters().select(); });

  // A start number that is no number is refused before anything is written.
  std::string startNumber;
  if (auto refused = papers::askStartNumber(startNumber)) return std::move(*refused);
  ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
  ignoreFailure([&] { parameters().range(kStartNumberCell).setFormula(startNumber); });

  const papers::RowPassEnd pass = runRowPass(app);

  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  if (pass.failed())
    ui::messageBox(papers::passStopped(pass, kSelectionPass), papers::kExclamationStyle, texts::kNoticeTitle);
  return papers::passOutcome(pass);
}

// The row pass alone, on whatever sheet is active. It has no trap: a failure inside the pass
// is returned to the caller, saying at which row and why.
core::Outcome runSelectionPass() {
  host::Application& app = host::attach();
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) throw host::worded(papers::passStopped(pass, kSelectionPass));
  return papers::passOutcome(pass);
}

}  // namespace machinery
