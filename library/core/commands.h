#pragma once
// The commands of the core: new workbook, start-up, the instructions and help. Each attaches to
// the host itself. The method table (library/commands) gives them their interface names.

#include "library/core/outcome.h"

namespace core {

// "xinjian": a new appraisal workbook from the template.
Outcome newWorkbook();
// "qidongshiyincangcanshubiao": start-up of a system workbook, the parameter sheets hidden.
Outcome startUp();
// "bzsm": shows the instructions sheet.
Outcome showInstructions();
// "帮助": help.
Outcome help();

}  // namespace core
