#include "library/navigation/print_dialog.h"

#include <memory>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/navigation/directory_rows.h"
#include "library/navigation/texts.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "platform/ui/prompter.h"

namespace navigation {

namespace model = core::model;
using core::ignoreFailure;

namespace {

// OK and Cancel, exclamation icon, Cancel the default button.
constexpr int kNothingShownStyle =
    ui::style::kOkCancel + ui::style::kExclamation + ui::style::kDefaultButton2;

// The host's words on each preview or print it refused, in one box after the last paper; the
// job fell short when there were any.
core::Outcome tellRefusals(const std::vector<std::string>& refusals) {
  if (refusals.empty()) return core::Outcome::done();
  std::string text;
  for (const std::string& r : refusals) text += (text.empty() ? "" : std::string(papers::LF)) + r;
  ui::messageBox(text, papers::kExclamationStyle, texts::kPrintRefusedTitle);
  return core::Outcome::unfinished(text);
}

}  // namespace

PrintDialog::PrintDialog() {
  host::Application& app = host::attach();
  const int last = wholeRow(lastDirectoryRowValue(app)).value_or(0);
  host::Worksheet& home = app.worksheets(model::kHomeSheet);
  // An empty name cell does not end the scan: a marked row offers its name, even an empty one.
  for (int row = model::kFirstDirectoryRow; row <= last; ++row)
    if (!home.range(markCell(row)).value().toText().empty())
      offered_.push_back(home.range(nameCell(row)).value().toText());
  if (!offered_.empty()) offeredSelected_ = 0;
}

void PrintDialog::select(List list, std::size_t item) {
  if (item >= items(list).size()) return;
  (list == List::Offered ? offeredSelected_ : toPrintSelected_) = item;
  refresh();
}

// The selected item, or the first when none is; the selection stays at its place, so pressing
// again takes the item that followed.
void PrintDialog::moveOne(std::vector<std::string>& from, std::optional<std::size_t>& selected,
                          std::vector<std::string>& to) {
  if (from.empty()) return;
  const std::size_t at = selected && *selected < from.size() ? *selected : 0;
  to.push_back(from[at]);
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
  if (from.empty()) selected.reset();
  else selected = std::min(at, from.size() - 1);
}

void PrintDialog::moveAll(std::vector<std::string>& from, std::optional<std::size_t>& selected,
                          std::vector<std::string>& to) {
  to.insert(to.end(), from.begin(), from.end());
  from.clear();
  selected.reset();
}

void PrintDialog::pressMoveRight() {
  moveOne(offered_, offeredSelected_, toPrint_);
  refresh();
}

void PrintDialog::pressMoveAllRight() {
  moveAll(offered_, offeredSelected_, toPrint_);
  refresh();
}

void PrintDialog::pressMoveLeft() {
  moveOne(toPrint_, toPrintSelected_, offered_);
  refresh();
}

void PrintDialog::pressMoveAllLeft() {
  moveAll(toPrint_, toPrintSelected_, offered_);
  refresh();
}

// A paper that is no longer in the workbook is passed over; a preview the host refuses is told
// after the last one.
core::Outcome PrintDialog::pressPreview() {
  host::Application* found = nullptr;
  if (auto gone = backToItsWorkbook(found, kCaption)) return std::move(*gone);
  host::Application& app = *found;
  hide();
  std::vector<std::string> refusals;
  for (const std::string& name : toPrint_) {
    bool exists = false;
    ignoreFailure([&] { exists = app.activeWorkbook().hasWorksheet(name); });
    if (!exists) continue;
    try {
      app.worksheets(name).printPreview();
    } catch (const host::Error& e) {
      refusals.push_back(e.what());
    }
  }
  show();
  ignoreFailure([&] { app.worksheets(model::kHomeSheet).select(); });
  return tellRefusals(refusals);
}

// A paper that cannot be selected is passed over; a print the host refuses is told after the
// last one.
core::Outcome PrintDialog::pressPrint() {
  host::Application* found = nullptr;
  if (auto gone = backToItsWorkbook(found, kCaption)) {
    unload();
    return std::move(*gone);
  }
  hide();
  std::vector<std::string> refusals;
  ignoreFailure([&] {
    host::Application& app = *found;
    for (const std::string& name : toPrint_) {
      if (!ignoreFailure([&] { app.worksheets(name).select(); })) continue;
      try {
        app.worksheets(name).printOut(1, true);
      } catch (const host::Error& e) {
        refusals.push_back(e.what());
      }
    }
  });
  unload();
  return tellRefusals(refusals);
}

PrintDialog* openPrintDialog() { return openDialogOfThread<PrintDialog>(DialogKind::Print); }

core::Outcome showPrintDialog() {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, core::Marker::Message)) return core::notAppraisalWorkbook();
  const host::Variant shown = app.worksheets(model::kSettingsSheet).range(model::kShownPapersCell).value();
  if (papers::nothingToMake(shown)) {
    ui::messageBox(papers::compose({texts::kNothingShown, papers::LF}), kNothingShownStyle,
                   texts::kNothingShownTitle);
    return core::Outcome::refused("no paper sheet is shown (cs " + std::string(model::kShownPapersCell) +
                                  " counts none), so there is nothing to print");
  }
  showDialogOfThread<PrintDialog>(DialogKind::Print);
  return core::Outcome::done();
}

}  // namespace navigation
