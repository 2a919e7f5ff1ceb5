#pragma once
// The message box and the input box as the commands call them: a text, a style value and a
// title for the message box; a prompt, a title and a default text for the input box. The style
// value is the host's: buttons + icon + default button, decoded here once for every prompter.
// Depends on the standard library only.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The program title that a box shown without a title carries.
inline constexpr std::string_view kProgramTitle = "鹿岗评估";

// Button sets, by the host's codes.
enum class Buttons : int {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
};

enum class Icon : int { None = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64 };

// The button pressed, by the host's codes.
enum class Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Common style values, spelled as sums so they read like the host's constants.
namespace style {
inline constexpr int kOkOnly = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kStop = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;
inline constexpr int kDefaultButton2 = 256;
}  // namespace style

// A style value taken apart. Button codes the host does not define (43 = question icon + code
// 11 occurs in the commands, which do not read its answer) are shown as a plain OK box; the raw
// value is kept for records.
struct BoxStyle {
  int value = 0;
  int buttonCode = 0;  // the low four bits as given
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultIndex = 0;  // 0 = first button; 256 gives 1, 512 gives 2

  static BoxStyle decode(int value);
  // The buttons in the order the box shows them.
  std::vector<Answer> answers() const;
  // The answer of the default button (the last button when the index is past the end).
  Answer defaultAnswer() const;
  bool offers(Answer a) const;
};

struct MessageBox {
  std::string text;
  std::string title;  // never empty once shown: the program title stands in
  int style = 0;
};

struct InputBox {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

// "OK", "Cancel", "Yes", ... as a person reads the button.
std::string_view answerName(Answer a);
// The Chinese caption of the button as the host shows it: "确定", "取消", "是", "否", ...
std::string_view answerCaption(Answer a);
std::string_view iconName(Icon i);

}  // namespace ui
