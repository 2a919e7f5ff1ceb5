#pragma once
// The commands of the command library's core: new workbook, start-up, instructions, and the
// four methods that dispatch on the type code. Each attaches to the host itself.

#include "library/core/method_table.h"

namespace core {

// Reserved positions: no operation.
Outcome reserved();
// A method whose subsystem is not built yet: returns NotBuilt and does nothing else.
Outcome notBuilt();

Outcome xinjian();
Outcome qidongshiyincangcanshubiao();
Outcome bzsm();
Outcome 帮助();

Outcome xuanzhongshebeidigao();
Outcome shengchengjiqishebeidigao();
Outcome shengchengshebeiyucheliangdigao();
Outcome qingkongjiqishebeidigao();

}  // namespace core
