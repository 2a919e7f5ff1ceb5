#pragma once
// The message box and the input box, behind one interface with an implementation per front
// end: console (the CLI), scripted (tests), and a desktop one. Commands call messageBox() and
// inputBox(); the front end installs the prompter that answers them.
// No engine and no Qt header may be included here.

#include <string>
#include <string_view>

#include "platform/ui/message_box.h"

namespace ui {

class Prompter {
public:
  virtual ~Prompter() = default;
  // Shows the box (its title is already filled in) and returns the button pressed; the answer
  // is always one of the buttons of the box's style.
  virtual ui::Answer messageBox(const ui::MessageBox& box) = 0;
  // Shows the input box and returns the text entered, or "" when cancelled.
  virtual std::string inputBox(const ui::InputBox& box) = 0;
};

// The prompter of this process: the one installed, else a console prompter on the standard
// streams that takes the default button.
Prompter& prompter();
// Installs `p` for this process (nullptr goes back to the default). The caller keeps it alive.
void installPrompter(Prompter* p);

// MsgBox(text, style, title): an empty title shows the program title "鹿岗评估".
ui::Answer messageBox(std::string_view text, int style = 0, std::string_view title = {});
// InputBox(prompt, title, default): an empty title shows the program title.
std::string inputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});

}  // namespace ui
