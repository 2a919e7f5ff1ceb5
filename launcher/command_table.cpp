/*
 * Holds the launcher's toolbar and main menu as two constant tables and hands them out as spans,
 * so the window reads both in order and builds nothing else. A toolbar click is routed through
 * findToolButton by its key text; the entry found gives the action, and for CallMethod the
 * position of Class1 to call.
 */
#include "launcher/command_table.h"

namespace launcher {

namespace {

using A = Action;
// Left to right; the two empty entries are separators. Only the PopUpMenu button carries an action
// besides CallMethod, and its position 0 is never called.
constexpr ToolButton kToolButtons[] = {
    {"xj", "新建设备底稿", "New", A::CallMethod, 9},
    {"dk", "多项隐藏或显示设备底稿表格", "tb10", A::CallMethod, 11},
    {"", "", "", A::CallMethod, 0},
    {"xzdg", "选中底稿", "tcxh", A::CallMethod, 23},
    {"xzm", "生成底稿", "Copy", A::CallMethod, 24},
    {"dcm", "生成调查表", "kstz1", A::CallMethod, 25},
    {"Cut", "清空底稿", "scxj", A::CallMethod, 26},
    {"", "", "", A::CallMethod, 0},
    {"zhuyaogongneng", "主菜单(单击打开)", "han", A::PopUpMenu, 0},
    {"kstz", "首页和各个底稿之间快速跳转", "tb5", A::CallMethod, 10},
};

using K = MenuEntry::Kind;
// The three SubMenu entries are each closed by an EndSubMenu before the next opens. Separators and
// submenu headers fill action and position only to complete the entry. Help, About and Exit are
// told by their action, not a position.
constexpr MenuEntry kMainMenu[] = {
    {K::SubMenu, "项目", A::CallMethod, 0},
    {K::Item, "新建项目", A::CallMethod, 9},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "选择底稿", A::CallMethod, 11},
    {K::EndSubMenu, "", A::CallMethod, 0},
    {K::Separator, "-", A::CallMethod, 0},
    {K::SubMenu, "批量编制底稿", A::CallMethod, 0},
    {K::Item, "国产设备底稿", A::CallMethod, 27},
    {K::Item, "进口设备底稿", A::CallMethod, 28},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "运输车辆底稿", A::CallMethod, 29},
    {K::EndSubMenu, "", A::CallMethod, 0},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "调整列宽", A::CallMethod, 18},
    {K::Separator, "-", A::CallMethod, 0},
    {K::SubMenu, "保护", A::CallMethod, 0},
    {K::Item, "撤销工作表保护", A::CallMethod, 15},
    {K::Item, "撤销工作簿保护", A::CallMethod, 16},
    {K::EndSubMenu, "", A::CallMethod, 0},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "打印", A::CallMethod, 17},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "帮助            ", A::OpenHelp, 0},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "关于......", A::ShowAbout, 0},
    {K::Separator, "-", A::CallMethod, 0},
    {K::Item, "退出", A::Exit, 0},
};

}  // namespace

std::span<const ToolButton> toolButtons() { return kToolButtons; }

std::span<const MenuEntry> mainMenu() { return kMainMenu; }

const ToolButton* findToolButton(std::string_view key) {
  // The non-empty test keeps an empty key from matching a separator. The first match wins, so a
  // key must be unique to reach its own button.
  for (const ToolButton& b : toolButtons())
    if (!b.key.empty() && b.key == key) return &b;
  return nullptr;
}

}  // namespace launcher
