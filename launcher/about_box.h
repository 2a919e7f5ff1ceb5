#pragma once
// The about box `frmAbout`: the system's title, version and description over a picture of our
// own, an etched rule, a legal notice, "确定" and "系统信息(&S)...". It is not modal; Enter and
// Esc both close it.

#include <QDialog>
#include <functional>
#include <string_view>

class QLabel;
class QPushButton;

namespace launcher {

inline constexpr const char* kAboutTitle = "关于 鹿岗机器设备资产评估工作底稿系统";
inline constexpr std::string_view kNoSystemInformation = "此时系统信息不可用";

class AboutBox final : public QDialog {
public:
  explicit AboutBox(QWidget* owner);

  // Shows the box in the centre of its owner, kept on the owner's screen.
  void showCentred();
  // "系统信息(&S)...": runs the program the registry store names, else says it cannot.
  void showSystemInformation();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* label(const char* name, const QString& text, const QRect& twips);
};

}  // namespace launcher
