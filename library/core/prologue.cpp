#include "library/core/prologue.h"

#include "library/core/workbook_model.h"
#include "platform/ui/prompter.h"

namespace core {

bool isSystemWorkbook(host::Application& app) {
  try {
    const host::Variant marker = app.worksheets(model::kSettingsSheet).range(model::kMarkerCell).value();
    return marker.toText() == model::kWorkbookMarker;
  } catch (const host::Error&) {
    return false;
  }
}

bool passesMarkerCheck(host::Application& app, Marker marker) {
  if (marker == Marker::None || isSystemWorkbook(app)) return true;
  if (marker == Marker::Message)
    ui::messageBox(kRefusalText, ui::style::kExclamation + ui::style::kOkOnly, kRefusalTitle);
  return false;
}

Outcome notAppraisalWorkbook() {
  return Outcome::refused("it is not an appraisal workbook (the sheet \"cs\" lacks the workbook marker)");
}

}  // namespace core
