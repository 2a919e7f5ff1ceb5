#include "library/commands/method_table.h"

#include <string>

#include "library/commands/type_dispatch.h"
#include "library/core/commands.h"
#include "library/machinery/machinery.h"
// ---- the modules of the commands, one include each, as they join the table:
#include "library/imported/imported.h"
#include "library/navigation/navigation.h"
#include "library/vehicles/vehicles.h"

namespace commands {

// One line per position. A module joins the table by replacing `notBuilt` with its command.
constexpr std::array<Method, kMethodCount> kMethods = {{
    {7, "", Marker::None, reserved, "", "reserved: does nothing"},
    {8, "qidongshiyincangcanshubiao", Marker::None, core::startUp, "启动时隐藏参数表",
     "hides the three parameter sheets when an appraisal workbook opens"},
    {9, "xinjian", Marker::None, core::newWorkbook, "新建项目",
     "makes a new appraisal workbook from the template"},
    {10, "kuaisutiaozhuan", Marker::Message, navigation::jumpBetweenHomeAndPaper,
     "首页和各个底稿之间快速跳转", "jumps between the home sheet and the paper sheets"},
    {11, "qbxzdg", Marker::Message, navigation::showPaperChooser, "选择底稿",
     "chooses the paper sheets to show or hide, several at once"},
    {12, "xzdg", Marker::Message, navigation::toggleDirectoryPaper, "显示或隐藏底稿",
     "shows or hides the paper sheet of the home sheet's row (Ctrl+D)"},
    {13, "yincanghz", Marker::None, navigation::guardSettingsSheet, "设置表隐藏区保护",
     "keeps the hidden area of the settings sheet out of reach"},
    {14, "sdlk", Marker::Message, navigation::showColumnWidthDialog, "设定列宽",
     "sets column widths, saying why when it cannot"},
    {15, "quxiaobaohao", Marker::Message, navigation::unprotectActiveSheet, "撤销工作表保护",
     "removes the protection of the active sheet"},
    {16, "quxiaobaohao1", Marker::Message, navigation::unprotectWorkbook, "撤销工作簿保护",
     "removes the protection of the workbook's structure"},
    {17, "tddg", Marker::Message, navigation::showPrintDialog, "打印", "prints or previews paper sheets"},
    {18, "tiaozhengliekuan", Marker::Silent, navigation::showColumnWidthDialogQuietly, "调整列宽",
     "sets column widths, silently"},
    {19, "biaogehuanzhi", Marker::Message, navigation::jumpBetweenHomeAndPaper, "表格换置",
     "the same jump between the home sheet and the papers"},
    {20, "", Marker::None, reserved, "", "reserved: does nothing"},
    {21, "baohu", Marker::None, navigation::protectOrUnprotectAllPapers, "保护全部底稿",
     "protects or unprotects all paper sheets"},
    {22, "bzsm", Marker::Message, core::showInstructions, "编制说明", "shows the instructions sheet"},
    {23, "xuanzhongshebeidigao", Marker::Silent, selectForCurrentType, "选中底稿",
     "selects the papers of the current asset type"},
    {24, "shengchengjiqishebeidigao", Marker::Silent, generatePapersForCurrentType, "生成底稿",
     "makes the working papers of the current asset type"},
    {25, "shengchengshebeiyucheliangdigao", Marker::Silent, generateSurveysForCurrentType, "生成调查表",
     "makes the condition surveys of the current asset type"},
    {26, "qingkongjiqishebeidigao", Marker::Silent, clearForCurrentType, "清空底稿",
     "clears the data and papers of the current asset type"},
    {27, "xspapergencs", Marker::Message, machinery::showParameterSheet, "国产设备底稿",
     "shows the machinery parameter sheet; machinery becomes the current type"},
    {28, "xsjksbdgcs", Marker::Message, imported::showParameterSheet, "进口设备底稿",
     "shows the imported equipment parameter sheet; imported becomes the current type"},
    {29, "xsjtdgcs", Marker::Message, vehicles::showParameterSheet, "运输车辆底稿",
     "shows the vehicle parameter sheet; vehicles become the current type"},
    {30, "xzgcsb", Marker::Silent, machinery::selectPapers, "选中国产设备", "selects machinery papers"},
    {31, "xzgcsb1", Marker::None, machinery::runSelectionPass, "国产设备编号",
     "numbers the machinery rows and writes their valuation formulas"},
    {32, "scgcsbdg", Marker::Silent, machinery::generateWorkingPapers, "生成国产设备底稿",
     "makes the machinery working papers"},
    {33, "sczkdcb", Marker::Silent, machinery::generateSurveys, "生成国产设备调查表",
     "makes the domestic equipment condition surveys"},
    {34, "qkgcdg1", Marker::Silent, machinery::clearPapers, "清空国产设备底稿",
     "clears the machinery data and papers"},
    {35, "xzjksbdg", Marker::Silent, imported::selectPapers, "选中进口设备",
     "selects imported equipment papers"},
    {36, "scjksbdg", Marker::Silent, imported::generateWorkingPapers, "生成进口设备底稿",
     "makes the imported equipment working papers"},
    {37, "qkjkdg", Marker::Silent, imported::clearPapers, "清空进口设备底稿",
     "clears the imported equipment data and papers"},
    {38, "xzyssbdg", Marker::Silent, vehicles::selectPapers, "选中运输车辆", "selects vehicle papers"},
    {39, "Ascyssbdg", Marker::Silent, vehicles::generateWorkingPapers, "生成运输车辆底稿",
     "makes the vehicle working papers"},
    {40, "xzcedcb", Marker::None, vehicles::numberSurveys, "车辆调查表编号",
     "numbers the vehicle condition surveys"},
    {41, "Asccldcb", Marker::Silent, vehicles::generateSurveys, "生成运输车辆调查表",
     "makes the vehicle condition surveys"},
    {42, "Aqkjtdg", Marker::Silent, vehicles::clearPapers, "清空运输车辆底稿",
     "clears the vehicle data and papers"},
    {43, "帮助", Marker::None, core::help, "如何生成底稿", "shows how to make the papers, step by step"},
    {44, "", Marker::None, reserved, "", "reserved: does nothing"},
}};

constexpr bool positionsInOrder() {
  for (std::size_t i = 0; i < kMethods.size(); ++i)
    if (kMethods[i].position != kFirstPosition + static_cast<int>(i)) return false;
  return true;
}
static_assert(positionsInOrder(), "every method sits at its own position");

namespace {
constexpr bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A word on the command line names one method only: no two names, no two captions, and no
// caption that is another method's name.
constexpr bool wordsUnique() {
  for (const Method& a : kMethods)
    for (const Method& b : kMethods) {
      if (&a == &b) continue;
      if (!a.name.empty() && sameName(a.name, b.name)) return false;
      if (!a.caption.empty() && (a.caption == b.caption || sameName(a.caption, b.name))) return false;
    }
  return true;
}
static_assert(wordsUnique(), "every name and caption names one method");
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

const Method* findCaption(std::string_view caption) {
  if (caption.empty()) return nullptr;
  for (const Method& m : kMethods)
    if (m.caption == caption) return &m;
  return nullptr;
}

std::string_view markerName(Marker m) {
  switch (m) {
    case Marker::Message:
      return "message";
    case Marker::Silent:
      return "silent";
    case Marker::None:
      return "none";
  }
  return "none";
}

bool worksWithoutWorkbook(const Method& m) { return m.reserved() || m.name == "帮助" || m.name == "xinjian"; }

Outcome run(int position) {
  const Method* m = methodAt(position);
  if (!m) return Outcome::notBuilt("position " + std::to_string(position) + " is no method of Class1");
  Outcome outcome = m->run();
  // The innermost command not available yet is the one to name: a dispatching method passes on
  // the outcome of the per-type command it reached, named already.
  if (outcome == core::Ending::NotBuilt && outcome.reason().empty())
    return Outcome::notBuilt(std::string(m->name) + " (position " + std::to_string(position) +
                             ") is a command not available yet");
  return outcome;
}

Outcome reserved() { return Outcome::done(); }
Outcome notBuilt() { return Outcome::notBuilt(); }

}  // namespace commands
