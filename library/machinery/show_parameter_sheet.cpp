#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/machinery/machinery.h"
#include "library/machinery/parameter_sheet.h"
#include "library/machinery/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace machinery {

using core::skipFailure;
using papers::compose;
using papers::LF;

// Shows the parameter sheet, records machinery as the current type and greets the user with
// how to fill it. Every failing step is skipped.
core::Outcome xspapergencs() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::Outcome::Done;
  papers::NamedSheet settings(app, core::model::kSettingsSheet);
  papers::NamedSheet parameters(app, kParameterSheet);

  skipFailure([&] { app.setScreenUpdating(false); });

  // The type code, between unprotecting and protecting the settings sheet.
  skipFailure([&] { papers::unprotect(settings()); });
  skipFailure([&] { settings().range(core::model::kTypeCodeCell).setValue(host::Variant(kTypeCode)); });
  skipFailure([&] { papers::protectPlain(settings()); });

  // The sheet shown and active, the cursor on C4, everything protected again.
  skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  skipFailure([&] { parameters().setVisible(true); });
  skipFailure([&] { parameters().select(); });
  skipFailure([&] { app.range(kCursorCell).select(); });
  skipFailure([&] { papers::protectFull(app.activeSheet()); });
  skipFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  skipFailure([&] { app.setScreenUpdating(true); });

  ui::messageBox(compose({texts::kWelcome1, LF, LF, texts::kWelcome2, LF, LF, texts::kWelcome3, LF,
                          LF, texts::kWelcome4, LF, LF, texts::kWelcome5}),
                 papers::kQuestionStyle43, texts::kWelcomeTitle);
  return core::Outcome::Done;
}

}  // namespace machinery
