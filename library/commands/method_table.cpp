#include "library/commands/method_table.h"

#include <utility>

#include "library/commands/type_dispatch.h"
#include "library/core/commands.h"
#include "library/machinery/machinery.h"
// ---- the modules of the commands, one include each, as they join the table:
#include "library/navigation/navigation.h"
#include "library/imported/imported.h"
#include "library/vehicles/vehicles.h"

namespace commands {

// One line per position. A module joins the table by replacing `notBuilt` with its command.
constexpr std::array<Method, kMethodCount> kMethods = {{
    {7, "", Marker::None, reserved},
    {8, "qidongshiyincangcanshubiao", Marker::None, core::startUp},
    {9, "xinjian", Marker::None, core::newWorkbook},
    {10, "kuaisutiaozhuan", Marker::Message, navigation::jumpBetweenHomeAndPaper},
    {11, "qbxzdg", Marker::Message, navigation::showPaperChooser},
    {12, "xzdg", Marker::Message, navigation::toggleDirectoryPaper},
    {13, "yincanghz", Marker::None, navigation::guardSettingsSheet},
    {14, "sdlk", Marker::Message, navigation::showColumnWidthDialog},
    {15, "quxiaobaohao", Marker::Message, navigation::unprotectActiveSheet},
    {16, "quxiaobaohao1", Marker::Message, navigation::unprotectWorkbook},
    {17, "tddg", Marker::Message, navigation::showPrintDialog},
    {18, "tiaozhengliekuan", Marker::Silent, navigation::showColumnWidthDialogQuietly},
    {19, "biaogehuanzhi", Marker::Message, navigation::jumpBetweenHomeAndPaper},
    {20, "", Marker::None, reserved},
    {21, "baohu", Marker::None, navigation::protectOrUnprotectAllPapers},
    {22, "bzsm", Marker::Message, core::showInstructions},
    {23, "xuanzhongshebeidigao", Marker::Silent, selectForCurrentType},
    {24, "shengchengjiqishebeidigao", Marker::Silent, generatePapersForCurrentType},
    {25, "shengchengshebeiyucheliangdigao", Marker::Silent, generateSurveysForCurrentType},
    {26, "qingkongjiqishebeidigao", Marker::Silent, clearForCurrentType},
    {27, "xspapergencs", Marker::Message, machinery::showParameterSheet},
    {28, "xsjksbdgcs", Marker::Message, imported::showParameterSheet},
    {29, "xsjtdgcs", Marker::Message, vehicles::showParameterSheet},
    {30, "xzgcsb", Marker::Silent, machinery::selectPapers},
    {31, "xzgcsb1", Marker::None, machinery::runSelectionPass},
    {32, "scgcsbdg", Marker::Silent, machinery::generateWorkingPapers},
    {33, "sczkdcb", Marker::Silent, machinery::generateSurveys},
    {34, "qkgcdg1", Marker::Silent, machinery::clearPapers},
    {35, "xzjksbdg", Marker::Silent, imported::selectPapers},
    {36, "scjksbdg", Marker::Silent, imported::generateWorkingPapers},
    {37, "qkjkdg", Marker::Silent, imported::clearPapers},
    {38, "xzyssbdg", Marker::Silent, vehicles::selectPapers},
    {39, "Ascyssbdg", Marker::Silent, vehicles::generateWorkingPapers},
    {40, "xzcedcb", Marker::None, vehicles::numberSurveys},
    {41, "Asccldcb", Marker::Silent, vehicles::generateSurveys},
    {42, "Aqkjtdg", Marker::Silent, vehicles::clearPapers},
    {43, "帮助", Marker::None, core::help},
    {44, "", Marker::None, reserved},
}};

constexpr bool positionsInOrder() {
  for (std::size_t i = 0; i < kMethods.size(); ++i)
    if (kMethods[i].position != kFirstPosition + static_cast<int>(i)) return false;
  return true;
}
static_assert(positionsInOrder(), "every method sits at its own position");

namespace {
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

const Method* methodAt(int position) {
  if (position < kFirstPosition || position > kLastPosition) return nullptr;
  return &kMethods[static_cast<std::size_t>(position - kFirstPosition)];
}

const Method* findMethod(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const Method& m : kMethods)
    if (sameName(m.name, name)) return &m;
  return nullptr;
}

std::string_view markerName(Marker m) {
  switch (m) {
    case Marker::Message: return "message";
    case Marker::Silent: return "silent";
    case Marker::None: return "none";
  }
  return "none";
}

namespace {
thread_local int notBuiltAt = 0;
}

Outcome run(int position) {
  const Method* m = methodAt(position);
  if (!m) return Outcome::NotBuilt;
  const Outcome outcome = m->run();
  // The innermost command not available yet is the one to name.
  if (outcome == Outcome::NotBuilt && notBuiltAt == 0) notBuiltAt = position;
  return outcome;
}

int takeNotBuiltPosition() { return std::exchange(notBuiltAt, 0); }

Outcome reserved() { return Outcome::Done; }
Outcome notBuilt() { return Outcome::NotBuilt; }

}  // namespace commands
