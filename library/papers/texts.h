#pragma once
// What every asset type says in the same words: the welcome of a parameter sheet after its
// first line, the parts of the notice that a command works on its parameter sheet after the
// part that names the sheet, the question about a filled row without its date, the frame of
// the clearing question. Each type keeps the lines that differ in its own texts.

#include <string_view>

namespace papers::texts {

inline constexpr std::string_view kNoticeTitle = "提示";

// ---- showing a parameter sheet: the lines after the first
inline constexpr std::string_view kWelcomeTitle = "欢迎使用批量生成底稿功能!";
inline constexpr std::string_view kWelcome2 = "    1、手工逐一录入";
inline constexpr std::string_view kWelcome3 =
    "    2、从外部评估表中复制并粘贴至本页，建议按列或按几列进行复制粘贴。";
inline constexpr std::string_view kWelcome4 =
    "    粘贴最好使用选择性粘贴中的数值进行粘贴，这样不会破坏本页的结构。  ";
inline constexpr std::string_view kWelcome5 = "    详细信息请参阅本工作薄中的内置说明页！     ";

// ---- started while another sheet was active: after the part that names the sheet
inline constexpr std::string_view kJumpToSelect = "单击“确定”系统将跳转目标参数页并自动选中底稿。";
inline constexpr std::string_view kJumpToGenerate = "单击“确定”系统将跳转目标参数页并自动生成底稿。";
inline constexpr std::string_view kJumpToClear = "单击“确定”系统将跳转目标参数页并自动清空底稿。";
inline constexpr std::string_view kReadHelp = "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”";

// ---- a row pass meets a filled row without its date; the line naming the start-of-use date
// is the one of machinery and imported equipment
inline constexpr std::string_view kMissingDateTitle = "参数不全通知";
inline constexpr std::string_view kMissingStartOfUse =
    "经检查， 被选中拟生成底稿光标所在行启用日期尚未录入，这将影响成新率的准确性。";
inline constexpr std::string_view kMissingDate2 = "建议“取消”返回补充后在使用本功能！是否继续？";
inline constexpr std::string_view kMissingDate3 = "点“确定”忽略继续，点“取消”返回补充（推荐）。 ";

// ---- clearing: the title and the last line of the confirmation
inline constexpr std::string_view kClearTitle = "清空底稿";
inline constexpr std::string_view kOkToClear = "点“确定”删除，点“取消”返回。 ";

}  // namespace papers::texts
