#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/directory_rows.h"
#include "library/navigation/navigation.h"
#include "library/navigation/texts.h"
#include "library/papers/named_sheet.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;

namespace {

// The value of cs C1 above this leaves the hot key without effect.
constexpr double kToggleDisabledAbove = 5;

// cs B3 as the last directory row. Read before any step is skipped: a workbook without "cs", or
// a B3 that holds no row number, ends the command here and the failure reaches the caller.
int lastDirectoryRow(host::Application& app) {
  const host::Variant last = lastDirectoryRowValue(app);
  const auto row = wholeRow(last);
  if (!row)
    throw host::Error("cs " + std::string(model::kLastDirectoryRowCell) + " holds \"" + last.toText() +
                      "\", which is no row number for the last directory row");
  return *row;
}

}  // namespace

// Ctrl+D on a directory row: the row's mark and colours flip, and its sheet follows the mark.
core::Outcome toggleDirectoryPaper() {
  host::Application& app = host::attach();
  const int last = lastDirectoryRow(app);

  // From here every failing host call is skipped.
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  std::string activeName;
  ignoreFailure([&] { activeName = app.activeSheet().name(); });
  if (activeName != model::kHomeSheet) {
    ui::messageBox(texts::kReturnHome, ui::style::kExclamation + ui::style::kOkOnly, texts::kNoticeTitle);
    return core::Outcome::refused("the active sheet is not the home sheet " + std::string(model::kHomeSheet));
  }
  bool disabled = false;
  ignoreFailure([&] {
    const auto guard =
        app.worksheets(model::kSettingsSheet).range(model::kShowHideGuardCell).value().toNumber();
    disabled = guard && *guard > kToggleDisabledAbove;
  });
  if (disabled)
    return core::Outcome::refused("showing and hiding papers is switched off (cs " +
                                  std::string(model::kShowHideGuardCell) + " is above 5)");

  int row = 0;
  ignoreFailure([&] { row = app.activeCell().row(); });
  if (row <= model::kFirstDirectoryRow - 1 || row > last) {
    ui::messageBox(texts::kToggleOutOfRange, ui::style::kOkOnly, texts::kNoticeTitle);
    return core::Outcome::refused("the cursor is on row " + std::to_string(row) +
                                  " of the home sheet, outside the directory");
  }

  papers::NamedSheet home(app, model::kHomeSheet);
  ignoreFailure([&] { app.setScreenUpdating(false); });
  ignoreFailure([&] { papers::unprotect(home()); });

  // The mark and the colours flip.
  bool wasShown = false;
  ignoreFailure([&] { wasShown = markedShown(home(), row); });
  if (wasShown) {
    ignoreFailure([&] { home().range(markCell(row)).setValue(host::Variant("")); });
    ignoreFailure([&] { home().range(nameCell(row)).setFontColorIndex(model::kColorHiddenByUser); });
  } else {
    ignoreFailure([&] { home().range(markCell(row)).setValue(host::Variant(model::kShownMark)); });
    ignoreFailure([&] { home().range(nameCell(row)).setFontColorIndex(model::kColorShown); });
    ignoreFailure([&] { home().range(markCell(row)).setFontColorIndex(model::kColorShown); });
  }
  ignoreFailure([&] { papers::protectPlain(home()); });

  // The sheet follows the mark as it now reads, so sheet and mark agree.
  ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  ignoreFailure([&] {
    const bool shown = !home().range(markCell(row)).value().toText().empty();
    app.worksheets(home().range(nameCell(row)).value().toText()).setVisible(shown);
  });

  ignoreFailure([&] { papers::protectPlain(app.activeSheet()); });
  ignoreFailure([&] { papers::protectStructure(app.activeWorkbook()); });
  ignoreFailure([&] { app.setScreenUpdating(true); });
  return core::Outcome::done();
}

}  // namespace navigation
