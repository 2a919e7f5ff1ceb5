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

}  // namespace navigation::texts
