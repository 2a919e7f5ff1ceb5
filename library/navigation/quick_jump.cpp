#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/directory_rows.h"
#include "library/navigation/navigation.h"
#include "library/navigation/texts.h"
#include "library/papers/message.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::skipFailure;

// From a directory row of "首页" to its paper when the paper is shown, from anywhere else back
// to "首页". The sheet left and the sheet reached end under full sheet protection. Every
// failing step is skipped: a paper that cannot be selected leaves the cursor on "首页".
core::Outcome jumpBetweenHomeAndPaper() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::Outcome::Done;

  std::string activeName;
  skipFailure([&] { activeName = app.activeSheet().name(); });
  if (activeName == model::kHomeSheet) {
    int row = 0;
    host::Variant last;
    skipFailure([&] { row = app.activeCell().row(); });
    skipFailure([&] { last = lastDirectoryRowValue(app); });
    const auto lastRow = last.toNumber();
    if (row < model::kFirstDirectoryRow || !lastRow || row > *lastRow) {
      ui::messageBox(papers::compose({texts::kJumpOutOfRange1, last, texts::kJumpOutOfRange2}),
                     host::style::kExclamation + host::style::kOkOnly, texts::kNoticeTitle);
      return core::Outcome::Done;
    }
    bool shown = false;
    skipFailure([&] { shown = markedShown(app.worksheets(model::kHomeSheet), row); });
    if (shown) {
      std::string name;
      skipFailure([&] { name = app.worksheets(model::kHomeSheet).range(nameCell(row)).value().toText(); });
      skipFailure([&] { papers::protectFull(app.activeSheet()); });
      skipFailure([&] { app.worksheets(name).select(); });
      skipFailure([&] { papers::protectFull(app.activeSheet()); });
    }
  } else {
    skipFailure([&] { papers::protectFull(app.activeSheet()); });
    skipFailure([&] { app.worksheets(model::kHomeSheet).select(); });
  }
  skipFailure([&] { papers::protectFull(app.activeSheet()); });
  return core::Outcome::Done;
}

}  // namespace navigation
