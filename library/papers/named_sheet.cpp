#include "library/papers/named_sheet.h"

#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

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

void tellWhenStartedAway(host::Application& app, std::string_view typeCode, std::string_view parameterSheet,
                         std::string_view needsParameterSheet, std::string_view jumpLine,
                         std::string_view readHelpLine) {
  if (startedAwayFrom(app, typeCode, parameterSheet))
    ui::messageBox(compose({needsParameterSheet, LF, LF, jumpLine, LF, LF, readHelpLine}), kInformationStyle,
                   texts::kNoticeTitle);
}

void recordCurrentType(host::Application& app, std::string_view typeCode) {
  NamedSheet settings(app, core::model::kSettingsSheet);
  core::ignoreFailure([&] { unprotect(settings()); });
  core::ignoreFailure(
      [&] { settings().range(core::model::kTypeCodeCell).setValue(host::Variant(typeCode)); });
  core::ignoreFailure([&] { protectPlain(settings()); });
}

void enterParameterSheet(host::Application& app, NamedSheet& parameters, std::string_view cursorCell) {
  core::ignoreFailure([&] { unprotectStructure(app.activeWorkbook()); });
  core::ignoreFailure([&] { parameters().setVisible(true); });
  core::ignoreFailure([&] { parameters().select(); });
  core::ignoreFailure([&] { app.range(cursorCell).select(); });
}

}  // namespace papers
