#pragma once
// The machinery row pass and the survey numbering: they number the filled rows of
// "机器设备参数表", mark them selected, and (the row pass only) write the valuation formulas.

#include <string>

#include "library/host/host.h"
#include "library/machinery/parameter_sheet.h"
#include "library/papers/batch_report.h"
#include "library/papers/row_pass.h"

namespace machinery {

// How the row pass is named in a message, and the formulas it writes.
inline constexpr papers::PassWords kSelectionPass = papers::selectionPass(kFormulas);

// From the start number in A1: every filled row gets its number in A, "√" in B and the
// formulas in AI, AJ and AK, the newness rate at least 15. A row without a start-of-use date
// asks first; Cancel ends the pass there. The unprotect before the rows and the selections act
// on the active sheet.
papers::RowPassEnd runRowPass(host::Application& app);

// Survey numbering from `startNumber`: written into A1, then every filled row numbered and
// marked, without formulas and without the date question. A failing call ends it; only the
// protection at its end, after a complete pass, throws.
papers::RowPassEnd numberSurveys(host::Application& app, const std::string& startNumber);

}  // namespace machinery
