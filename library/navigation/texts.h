#pragma once
// What the navigation and protection commands say, as the user has always read it, spaces
// included.

#include <string_view>

namespace navigation::texts {

inline constexpr std::string_view kNoticeTitle = "提示";

// ---- show or hide one paper
inline constexpr std::string_view kReturnHome =
    "请返回首页并光标选中拟显示或隐藏的底稿名称，再使用本功能或者使用快捷键 Ctrl+D。 ";
inline constexpr std::string_view kToggleOutOfRange =
    "选择超出范围！请先用鼠标选中拟显示的评估底稿文件所在行任一单元格，在使用Ctrl+D。";

// ---- quick jump: the last directory row stands between the two parts
inline constexpr std::string_view kJumpOutOfRange1 = "超出选择范围！请将鼠标定位在行号6至行号";
inline constexpr std::string_view kJumpOutOfRange2 = "之间，在使用本功能。";

// ---- protect or unprotect all papers
inline constexpr std::string_view kProtectAllTitle = "工作表保护向导";
inline constexpr std::string_view kProtectAll1 = "本操作将对所有的底稿进行保护或取消保护。";
inline constexpr std::string_view kProtectAll2 = "点“确定”进行保护，点“取消”取消保护。 ";
// After the pass, the directory rows whose sheet is not in the workbook, one name per line.
inline constexpr std::string_view kMissingProtected = "目录中的下列底稿在本工作簿中不存在，未能保护：";
inline constexpr std::string_view kMissingUnprotected = "目录中的下列底稿在本工作簿中不存在，未能取消保护：";

// ---- settings-sheet guard
inline constexpr std::string_view kGuardTitle = "警告！";
inline constexpr std::string_view kGuardWarning =
    "用户正在试图取消本页隐藏的行或列，点击“确定”后请立即停止这种行为，否则将损坏系统！  ";

// ---- print dialog: no paper shown (cs F5 is 0 or less); one line feed follows the text
inline constexpr std::string_view kNothingShownTitle = "请先选择拟预览或打印的评估底稿文件";
inline constexpr std::string_view kNothingShown =
    "    拟预览或打印的评估底稿被隐藏。请Ctrl + D快捷键进行单选评估底稿或者在本系统提供的菜单“鹿岗评估”下选择“选择评估底稿”选择全部报表或选择部分报表使需要打印或预览的底稿文件得以显示出来，然后再使用本功能。";
// The host's own words on a preview or print it refused, under this title.
inline constexpr std::string_view kPrintRefusedTitle = "打印";

// ---- column width dialog
inline constexpr std::string_view kNotOnHome = "本页无需使用本功能！";
inline constexpr std::string_view kWidthRefusedTitle = "鹿岗设备";
inline constexpr std::string_view kWidthRefused = "列宽范围为0-255个字符.请输入正确的列宽！";

}  // namespace navigation::texts
