#pragma once
// The vehicle row pass and the survey numbering over "交通车辆参数表": they number the entered
// rows and mark them selected; the row pass also writes the four valuation formulas.

#include "library/host/host.h"
#include "library/papers/batch_report.h"
#include "library/papers/row_pass.h"
#include "library/vehicles/parameter_sheet.h"

namespace vehicles {

// How the row pass is named in a message, and the formulas it writes.
inline constexpr papers::PassWords kSelectionPass = papers::selectionPass(kFormulas);

// From the start number in A1, over rows 5 to the value of B1 plus 500: every entered row gets
// its number in A, "√" in B and the formulas in AD, AG, AE and AF. A row without a date of
// manufacture asks first; Cancel ends the pass there. Only a pass that visited every row up to
// the last protects the active sheet (plainly). The unprotect before the rows and the
// selections act on the active sheet.
papers::RowPassEnd runRowPass(host::Application& app);

// The survey row pass: from the survey start number in A3, every entered row up to row 10000
// numbered and marked, without formulas, without the date question and without moving
// the cursor. The protection at its end follows the pass's own end: plain after a full visit.
papers::RowPassEnd numberSurveyRows(host::Application& app);

}  // namespace vehicles
