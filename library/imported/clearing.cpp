#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/host/attach.h"
#include "library/imported/imported.h"
#include "library/imported/paper_sheet_steps.h"
#include "library/imported/parameter_sheet.h"
#include "library/imported/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_blocks.h"
#include "library/papers/protection.h"
#include "library/papers/skipped_steps.h"
#include "platform/ui/prompter.h"

namespace imported {

using papers::compose;
using papers::LF;

namespace {

// What to say when a step of the clearing failed: the parts that were not cleared, in place of
// the message that everything was.
std::string notAllCleared(const papers::SkippedSteps& steps) {
  const auto skipped = steps.others();
  return compose({"进口设备参数和底稿未能全部清空：共", static_cast<int>(skipped.size()),
                  "个步骤未能完成，第一个是：", skipped.front().reason, LF, LF,
                  "请检查“进口设备参数表”和“进口设备底稿”的保护后重新操作。"});
}

}  // namespace

// "清空本页": erases the imported rows, deletes every imported working paper, leaves the
// placeholder, hides the paper sheet and lists it as cleared. Every failing step is skipped. A
// step that clears, lists or protects is remembered, and the closing message says everything was
// cleared only when it was; a selection or a screen update that fails (a hidden parameter sheet
// cannot be selected) changes nothing of what is cleared, and is passed over.
core::Outcome clearPapers() {
  using core::ignoreFailure;
  host::Application& app = host::attach();
  papers::SkippedSteps steps;
  if (!core::passesMarkerCheck(app, core::Marker::Silent)) return core::notAppraisalWorkbook();
  papers::NamedSheet parameters(app, kParameterSheet);
  papers::NamedSheet paperSheet(app, kPage.generatedSheet);

  papers::tellWhenStartedAway(app, kTypeCode, kParameterSheet, texts::kNeedsParameterSheet,
                              texts::kJumpToClear);
  ignoreFailure([&] { parameters().select(); });
  if (!papers::confirmed(
          compose({texts::kClear1, LF, texts::kClear2, LF, texts::kClear3, LF, LF, texts::kOkToClear, LF}),
          texts::kClearTitle))
    return core::Outcome::cancelled("cancelled at the confirmation; nothing was cleared");

  // The asset rows lose their contents and keep their formats.
  ignoreFailure([&] { app.setScreenUpdating(false); });
  ignoreFailure([&] { parameters().select(); });
  steps.skipFailure([&] { papers::unprotect(parameters()); });
  ignoreFailure([&] { parameters().rows(kAssetRowsToClear).select(); });
  steps.skipFailure([&] { parameters().rows(kAssetRowsToClear).clearContents(); });
  steps.skipFailure([&] { papers::unprotect(parameters()); });

  // The papers go, down to the placeholder; the sheet is shown while it is emptied.
  steps.skipFailure([&] { markImportedPapers(app); });
  ignoreFailure([&] { paperSheet().select(); });
  ignoreFailure([&] { paperSheet().cells().select(); });
  steps.skipFailure([&] { papers::unprotect(paperSheet()); });
  steps.skipFailure([&] { papers::deleteEveryRow(paperSheet()); });
  steps.skipFailure([&] { paperSheet().range(kPage.placeholderCell).setFormula(kPage.placeholder); });
  steps.skipFailure([&] { unmarkImportedPapers(app); });
  ignoreFailure([&] { app.setScreenUpdating(true); });

  ignoreFailure([&] { parameters().select(); });
  steps.skipFailure([&] { papers::protectFull(parameters()); });
  ignoreFailure([&] { app.range(kCursorCell).select(); });

  if (steps.empty()) {
    ui::messageBox(texts::kCleared);
    return core::Outcome::done();
  }
  ui::messageBox(notAllCleared(steps), papers::kExclamationStyle, texts::kNoticeTitle);
  return core::Outcome::unfinished(
      std::to_string(steps.others().size()) +
      " steps of the clearing failed, the first: " + steps.others().front().detail);
}

}  // namespace imported
