#pragma once
// What the launcher offers and which position of Class1 each offer calls: the toolbar buttons
// (key, tool tip, icon, position) and the main menu (captions, separators, submenus). The window
// builds its toolbar and menu from these tables and nothing else.

#include <span>
#include <string_view>

namespace launcher {

// What a toolbar button or menu item does besides calling a position of Class1.
enum class Action { CallMethod, PopUpMenu, OpenHelp, ShowAbout, Exit };

struct ToolButton {
  std::string_view key;  // what the click handler compares, as exact text
  std::string_view tip;
  std::string_view icon;  // the icon key, which names the SVG file
  Action action;
  int position;  // of Class1, for CallMethod
};

// The toolbar from left to right; an entry with an empty key is a separator.
std::span<const ToolButton> toolButtons();

struct MenuEntry {
  enum class Kind { Item, Separator, SubMenu, EndSubMenu };
  Kind kind;
  std::string_view caption;
  Action action;
  int position;
};

// The main menu in order; a SubMenu entry opens a submenu that an EndSubMenu entry closes.
std::span<const MenuEntry> mainMenu();

// The button of a toolbar key, or nullptr: a click with any other key does nothing.
const ToolButton* findToolButton(std::string_view key);

}  // namespace launcher
