#pragma once
// The launcher's only main window `Form2`: a narrow tool window with a small caption bar that
// floats above every other window and stays out of the task bar, holding the toolbar
// `tbToolBar`; the popup main menu `AADD` opens from the toolbar's menu button and from a mouse
// release over the window. Every way of closing the window asks first.

#include <QPointer>
#include <QWidget>
#include <string_view>

#include "launcher/command_table.h"

class QMenu;
class QToolBar;

namespace launcher {

class AboutBox;
class CommandRunner;
class GlobalHotKey;
struct HotKeyChord;

inline constexpr const char* kWindowTitle = "鹿岗设备底稿 Ver 6.01";
inline constexpr std::string_view kExitQuestion = "是否退出鹿岗设备底稿系统？";
inline constexpr std::string_view kExitTitle = "退出";
inline constexpr int kExitStyle = 36;  // Yes and No, question icon
inline constexpr std::string_view kNoHotKeyText =
    "此桌面不支持全局热键（没有 X11 显示），Ctrl+D 不可用；工具栏和主菜单照常可用。";
inline constexpr std::string_view kHotKeyTakenText =
    "全局热键 Ctrl+D 已被其他程序占用，此次不可用；工具栏和主菜单照常可用。";

class ToolbarWindow final : public QWidget {
public:
  explicit ToolbarWindow(CommandRunner& runner, QWidget* parent = nullptr);
  ~ToolbarWindow() override;

  // Registers the hot key; returns whether it is in force.
  bool registerHotKey();
  // Says, once, why the hot key is not in force (no X11, or another program holds it).
  void sayHotKeyIsMissing();
  const GlobalHotKey& hotKey() const { return *hotKey_; }

  QToolBar* toolBar() const { return toolBar_; }
  QMenu* menu() const { return menu_; }
  AboutBox* aboutBox() const;

  // The click handler of the toolbar: a key that names no button does nothing.
  void buttonClicked(std::string_view key);
  void popUpMenu(const QPoint& globalPos);
  void showAbout();
  void onHotKey(const HotKeyChord& chord);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildToolBar();
  void buildMenu();
  void perform(Action action, int position, std::string_view what);

  CommandRunner& runner_;
  QToolBar* toolBar_ = nullptr;
  QMenu* menu_ = nullptr;
  QPointer<AboutBox> about_;
  std::unique_ptr<GlobalHotKey> hotKey_;
};

}  // namespace launcher
