#include "library/core/commands.h"
#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "platform/ui/prompter.h"

namespace core {

namespace {

constexpr std::string_view kHelpTitle = "如何生成底稿提示";
constexpr std::string_view kHelpText =
    "       \n"
    "    第一步：按照本表格格式录入拟生成的设备底稿基础参数，这些数据可以从您的评估表中复制粘帖过来，最好使用-->“选择性粘贴”-->“数值”进行粘贴，这样不会改变本页格式。注意：本页已设定好格式，不要轻易改变，例如在录入日期时一定要严格按照标准日期格式，否则将影响底稿中的评估价值。 \n\n"
    "    第二步：录入后即可进入生成底稿，请点击本页表左上角的几个功能按钮，顺序为，-->“选中底稿”-->“生成底稿”或“生成调查表”-->“清空本页”；点击“选中底稿”本表上编号列便会自动生成；点击“生成底稿”系统便会自动执行您录入的信息生成底稿；余下功能以此类推，但需要注意的是，点击“清空本页”会将所有的基本参数和之前已生成的底稿、调查表全部清空，这样方便您重新录入数据，在删除前请谨慎！\n\n"
    "    生成后的底稿完整性完全依赖于您录入本页底稿基础信息，全面详细的基础信息生成的底稿才能更完整。";
// Question icon with button code 11, which names no standard set: shown as an OK box, and the
// answer is not read.
constexpr int kHelpStyle = 43;

}  // namespace

// Brings up the built-in instructions sheet.
Outcome showInstructions() {
  host::Application& app = host::attach();
  if (!passesMarkerCheck(app, Marker::Message)) return notAppraisalWorkbook();
  ignoreFailure([&] { app.worksheets(model::kInstructionsSheet).select(); });
  return Outcome::done();
}

// How papers are made, in one message. Needs no workbook.
Outcome help() {
  ui::messageBox(kHelpText, kHelpStyle, kHelpTitle);
  return Outcome::done();
}

}  // namespace core
