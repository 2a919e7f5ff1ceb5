#pragma once
// The imported row pass: it numbers the filled rows of "进口设备参数表", marks them selected and
// writes the four valuation formulas.

#include "library/host/host.h"
#include "library/imported/parameter_sheet.h"
#include "library/papers/batch_report.h"
#include "library/papers/row_pass.h"

namespace imported {

// How the row pass is named in a message, and the formulas it writes.
inline constexpr papers::PassWords kSelectionPass = papers::selectionPass(kFormulas);

// From the start number in A1: every filled row gets its number in A, "√" in B and the formulas
// in AH, AE, AF and AG, in that order (the newness floor of 15 lives in the AF formula). A row
// without a start-of-use date asks first; Cancel ends the pass there. A pass that visits every
// row up to the last puts the sheet under full protection; one that ends early leaves that to
// its command. Cells are addressed on the parameter sheet by name; only the cursor follows the
// pass on the active sheet.
papers::RowPassEnd runRowPass(host::Application& app);

}  // namespace imported
