#include "library/core/prologue.h"
#include "library/host/attach.h"
#include "library/imported/imported.h"
#include "library/imported/parameter_sheet.h"
#include "library/imported/row_pass.h"
#include "library/imported/texts.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "library/papers/start_number.h"
#include "platform/ui/prompter.h"

namespace imported {

// "选中底稿": asks for the start number, then numbers every filled row, marks it and writes its
// four valuation formulas. Nothing is skipped: the first failing step ends the command and
// reaches the caller; a row pass that stops on a failure says at which row and why.
core::Outcome selectPapers() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();

  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToSelect);
  host::Worksheet& parameters = app.worksheets(kParameterSheet);
  parameters.select();

  // A start number that is no number is refused before anything is written.
  std::string startNumber;
  if (auto refused = papers::askStartNumber(startNumber)) return std::move(*refused);
  papers::unprotect(parameters);
  parameters.range(kStartNumberCell).setFormula(startNumber);

  // A Cancel in the missing-date question ends only the pass; a failure ends the command.
  const papers::RowPassEnd pass = runRowPass(app);
  if (pass.failed()) throw host::worded(papers::passStopped(pass, kSelectionPass));

  papers::protectFull(parameters);
  return papers::passOutcome(pass);
}

}  // namespace imported
