#pragma once
// The imported-equipment commands: show the parameter sheet, select (number the rows and write
// the four valuation formulas), working papers and clearing. Imported equipment has no
// condition survey. Each attaches to the host itself and works on the active workbook. The
// method table (library/commands) gives them their interface names.

#include "library/core/outcome.h"

namespace imported {

// "xsjksbdgcs": shows "进口设备参数表" and makes imported equipment the current type.
core::Outcome showParameterSheet();
// "xzjksbdg": asks for the start number and runs the row pass. No step is skipped: the first
// failure ends the command and reaches the caller, saying where the pass stopped and why.
core::Outcome selectPapers();
// "scjksbdg": one working paper per row marked "√", stacked down "进口设备底稿".
core::Outcome generateWorkingPapers();
// "qkjkdg": erases the imported rows and every imported working paper.
core::Outcome clearPapers();

}  // namespace imported
