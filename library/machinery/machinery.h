#pragma once
// The machinery commands of Class1: show the parameter sheet, select (number the rows and
// write the valuation formulas), the formulas alone, working papers, condition surveys and
// clearing. Each attaches to the host itself and works on the active workbook.

#include "library/core/method_table.h"

namespace machinery {

// Shows "机器设备参数表" and makes machinery the current type.
core::Outcome xspapergencs();
// Asks for the start number and runs the row pass.
core::Outcome xzgcsb();
// The row pass alone; a failure inside it is returned to the caller.
core::Outcome xzgcsb1();
// One working paper per selected row on "机器设备评估工作底稿".
core::Outcome scgcsbdg();
// One condition survey per selected row on "国产设备状况调查表".
core::Outcome sczkdcb();
// Erases the machinery rows and both generated sheets. No step is skipped but those that
// clear the survey sheet; the first failure ends the command and reaches the caller.
core::Outcome qkgcdg1();

}  // namespace machinery
