#pragma once
// The machinery commands: show the parameter sheet, select (number the rows and write the
// valuation formulas), the selection pass alone, working papers, condition surveys and
// clearing. Each attaches to the host itself and works on the active workbook. The method
// table (library/commands) gives them their interface names.

#include "library/core/outcome.h"

namespace machinery {

// "xspapergencs": shows "机器设备参数表" and makes machinery the current type.
core::Outcome showParameterSheet();
// "xzgcsb": asks for the start number and runs the row pass.
core::Outcome selectPapers();
// "xzgcsb1": the row pass alone; a failure inside it is returned to the caller.
core::Outcome runSelectionPass();
// "scgcsbdg": one working paper per selected row on "机器设备评估工作底稿".
core::Outcome generateWorkingPapers();
// "sczkdcb": one condition survey per selected row on "国产设备状况调查表".
core::Outcome generateSurveys();
// "qkgcdg1": erases the machinery rows and both generated sheets. No step is skipped but those
// that clear the survey sheet; the first failure ends the command and reaches the caller.
core::Outcome clearPapers();

}  // namespace machinery
