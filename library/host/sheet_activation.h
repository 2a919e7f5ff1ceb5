#pragma once
// A sheet became the active sheet of its workbook: the event a desktop spreadsheet raises as a
// sheet's Activate. Every host raises it wherever it makes another sheet active, whoever asked
// (a command, a front end, a person at the desktop); the command library answers it, as the
// template's own sheet events would. One answer per process.
// No engine and no Qt header may be included here.

namespace host {

class Application;
class Worksheet;

using SheetActivated = void (*)(Application& app, Worksheet& sheet);

// Installs the answer (nullptr removes it).
void onSheetActivated(SheetActivated answer);

// Called by a host right after `sheet` became active. The answer runs at once on the caller's
// thread. An activation raised while the answer runs is not answered again, and a failing host
// call inside the answer never reaches the code whose step made the sheet active.
void raiseSheetActivated(Application& app, Worksheet& sheet);

}  // namespace host
