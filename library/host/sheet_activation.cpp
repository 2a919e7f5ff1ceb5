#include "library/host/sheet_activation.h"

#include "library/host/error.h"

namespace host {

namespace {
SheetActivated installedAnswer = nullptr;
thread_local bool answering = false;
}  // namespace

void onSheetActivated(SheetActivated answer) { installedAnswer = answer; }

void raiseSheetActivated(Application& app, Worksheet& sheet) {
  if (!installedAnswer || answering) return;
  answering = true;
  struct Done {
    ~Done() { answering = false; }
  } done;
  try {
    installedAnswer(app, sheet);
  } catch (const Error&) {
    // An event's failure stays with the event, as in the desktop host.
  }
}

}  // namespace host
