#include <string>
#include <vector>

#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/directory_rows.h"
#include "library/navigation/navigation.h"
#include "library/navigation/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/protection.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;
using papers::compose;
using papers::LF;

namespace {

// The names in "首页" C6 to C(last), in directory order; an empty C cell gives "".
std::vector<std::string> directoryNames(host::Application& app, int last) {
  std::vector<std::string> names;
  for (int row = model::kFirstDirectoryRow; row <= last; ++row) {
    std::string name;
    ignoreFailure([&] { name = app.worksheets(model::kHomeSheet).range(nameCell(row)).value().toText(); });
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

// The protection wizard. The workbook marker is not checked. Each paper is selected in turn and
// the active sheet protected or unprotected, so a paper that cannot be selected (hidden, or not
// in the workbook) leaves the sheet before it treated once more and keeps its own protection.
// The names of the directory that no sheet bears are told at the end.
core::Outcome protectOrUnprotectAllPapers() {
  host::Application& app = host::attach();
  int last = 0;
  ignoreFailure([&] { last = wholeRow(lastDirectoryRowValue(app)).value_or(0); });

  const bool protect = papers::confirmed(compose({texts::kProtectAll1, LF, LF, texts::kProtectAll2, LF}),
                                         texts::kProtectAllTitle);

  std::vector<std::string> missing;
  for (const std::string& name : directoryNames(app, last)) {
    const bool selected = ignoreFailure([&] { app.worksheets(name).select(); });
    if (!selected && !name.empty()) {
      bool exists = true;
      ignoreFailure([&] { exists = app.activeWorkbook().hasWorksheet(name); });
      if (!exists) missing.push_back(name);
    }
    if (protect) {
      ignoreFailure([&] { papers::protectFull(app.activeSheet()); });
      ignoreFailure([&] { papers::protectStructure(app.activeWorkbook()); });
      ignoreFailure([&] { app.setScreenUpdating(true); });
    } else {
      ignoreFailure([&] { app.setScreenUpdating(false); });
      ignoreFailure([&] { papers::unprotect(app.activeSheet()); });
      ignoreFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
    }
  }
  // The unprotect pass leaves the screen off after every row; it is given back here.
  ignoreFailure([&] { app.setScreenUpdating(true); });

  if (!missing.empty()) {
    std::string text(protect ? texts::kMissingProtected : texts::kMissingUnprotected);
    for (const std::string& name : missing) text += std::string(LF) + name;
    ui::messageBox(text, papers::kExclamationStyle, texts::kProtectAllTitle);
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return core::Outcome::doneWithWarnings(
        {"the directory names sheets the workbook does not have: " + names});
  }
  return core::Outcome::done();
}

}  // namespace navigation
