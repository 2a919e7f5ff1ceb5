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
using core::ignoreFailure;

// From a directory row of "首页" to its paper when the paper is shown, from anywhere else back
// to "首页". The sheet left and the sheet reached end under full sheet protection. Every
// failing step is skipped: a paper that cannot be selected leaves the cursor on "首页".
core::Outcome jumpBetweenHomeAndPaper() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();

  std::string activeName;
  ignoreFailure([&] { activeName = app.activeSheet().name(); });
  if (activeName == model::kHomeSheet) {
    int row = 0;
    host::Variant last;
    ignoreFailure([&] { row = app.activeCell().row(); });
    ignoreFailure([&] { last = lastDirectoryRowValue(app); });
    const auto lastRow = last.toNumber();
    if (row < model::kFirstDirectoryRow || !lastRow || row > *lastRow) {
      ui::messageBox(papers::compose({texts::kJumpOutOfRange1, last, texts::kJumpOutOfRange2}),
                     ui::style::kExclamation + ui::style::kOkOnly, texts::kNoticeTitle);
      return core::Outcome::refused("the cursor is on row " + std::to_string(row) +
                                    " of the home sheet, outside the directory");
    }
    bool shown = false;
    ignoreFailure([&] { shown = markedShown(app.worksheets(model::kHomeSheet), row); });
    if (shown) {
      std::string name;
      ignoreFailure([&] { name = app.worksheets(model::kHomeSheet).range(nameCell(row)).value().toText(); });
      ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
      ignoreFailure([&] { app.worksheets(name).select(); });
      ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
    }
  } else {
    ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
    ignoreFailure([&] { app.worksheets(model::kHomeSheet).select(); });
  }
  ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
  return core::Outcome::done();
}

}  // namespace navigation
