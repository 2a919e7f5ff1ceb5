#include "library/papers/named_sheet.h"

#include "library/core/workbook_model.h"

namespace papers {

host::Worksheet& NamedSheet::operator()() {
  if (!sheet_) sheet_ = &app_.worksheets(name_);
  return *sheet_;
}

bool startedAwayFrom(host::Application& app, std::string_view typeCode, std::string_view parameterSheet) {
  try {
    const host::Variant code =
        app.worksheets(core::model::kSettingsSheet).range(core::model::kTypeCodeCell).value();
    return code == host::Variant(typeCode) && app.activeSheet().name() != parameterSheet;
  } catch (const host::Error&) {
    return false;
  }
}

}  // namespace papers
