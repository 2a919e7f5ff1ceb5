#pragma once
// The vehicle commands: show the parameter sheet, select (number the rows and write the
// valuation formulas), working papers, survey numbering, condition surveys and clearing. Each
// attaches to the host itself and works on the active workbook. The method table
// (library/commands) gives them their interface names.

#include "library/core/outcome.h"

namespace vehicles {

// "xsjtdgcs": shows "交通车辆参数表" and makes vehicles the current type.
core::Outcome showParameterSheet();
// "xzyssbdg": asks for the start number and runs the row pass.
core::Outcome selectPapers();
// "Ascyssbdg": one working paper per selected vehicle on "交通车辆底稿".
core::Outcome generateWorkingPapers();
// "xzcedcb": asks for the survey start number and renumbers the rows, without formulas.
core::Outcome numberSurveys();
// "Asccldcb": one condition survey per selected vehicle on "运输车辆状况调查表".
core::Outcome generateSurveys();
// "Aqkjtdg": erases the vehicle rows and both generated sheets. Its first steps set no trap:
// the first failure there ends the command and reaches the caller.
core::Outcome clearPapers();

}  // namespace vehicles
