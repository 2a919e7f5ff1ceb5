#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/imported/imported.h"
#include "library/imported/parameter_sheet.h"
#include "library/imported/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace imported {

using core::ignoreFailure;
using papers::compose;
using papers::LF;

// Shows the parameter sheet, records imported equipment as the current type and greets the
// user with how to fill it. Every failing step is skipped.
core::Outcome showParameterSheet() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);

  // Switched off twice, as this command always has.
  ignoreFailure([&] { app.setScreenUpdating(false); });
  ignoreFailure([&] { app.setScreenUpdating(false); });

  papers::recordCurrentType(app, kTypeCode);

  // The sheet shown and active with the cursor on C4; protected again once the screen is back.
  papers::enterParameterSheet(app, parameters, kCursorCell);
  ignoreFailure([&] { app.setScreenUpdating(true); });
  ignoreFailure([&] { papers::protectFull(parameters()); });
  ignoreFailure([&] { papers::protectStructure(app.activeWorkbook()); });

  ui::messageBox(compose({texts::kWelcome1, LF, LF, texts::kWelcome2, LF, LF, texts::kWelcome3, LF, LF,
                          texts::kWelcome4, LF, LF, texts::kWelcome5}),
                 papers::kQuestionStyle43, texts::kWelcomeTitle);
  return core::Outcome::done();
}

}  // namespace imported
