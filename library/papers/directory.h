#pragma once
// The home directory's marks for a generated sheet: the shown mark "√" in column D and the font
// colour of the name in column C. "首页" must be unprotected while they are written; showing or
// hiding the sheet itself is the command's own step.

#include "library/host/host.h"

namespace papers {

// D(row) := "√", font of C(row) red (3): the sheet of that row is listed as shown.
void listAsShown(host::Worksheet& home, int row);

// D := "" and the font of C colour index 0 over rows `firstRow` to `lastRow`: listed as cleared.
void listAsCleared(host::Worksheet& home, int firstRow, int lastRow);

}  // namespace papers
