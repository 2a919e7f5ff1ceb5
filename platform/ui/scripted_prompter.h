#pragma once
// The prompter of tests: answers are queued before the command runs, and every box shown is
// recorded with its exact text, title and style. A box that finds no answer of its kind in the
// queue, or an answer its buttons do not offer, is reported to the test through `onUnexpected`
// (by default an exception) and then takes its default.

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/prompter.h"

namespace ui {

class ScriptedPrompter : public Prompter {
public:
  struct Shown {
    enum class Kind { Message, Input };
    Kind kind = Kind::Message;
    std::string text;  // the message, or the input box's prompt
    std::string title;
    int style = 0;                       // message boxes only
    std::string defaultText;             // input boxes only
    ui::Answer answer = ui::Answer::Ok;  // message boxes
    std::string typed;                   // input boxes: "" when cancelled
  };

  explicit ScriptedPrompter(std::function<void(const std::string&)> onUnexpected = {});

  // The next message box is answered with `a`.
  ScriptedPrompter& answer(ui::Answer a);
  // The next input box receives `text`; cancel() is the same as typing "".
  ScriptedPrompter& type(std::string text);
  ScriptedPrompter& cancel() { return type(""); }

  ui::Answer messageBox(const ui::MessageBox& box) override;
  std::string inputBox(const ui::InputBox& box) override;

  const std::vector<Shown>& shown() const { return shown_; }
  // Answers queued but not used: a box the test expected did not appear.
  std::size_t pending() const { return queue_.size(); }
  void clear();

private:
  void unexpected(const std::string& what);

  std::function<void(const std::string&)> onUnexpected_;
  std::deque<std::variant<ui::Answer, std::string>> queue_;
  std::vector<Shown> shown_;
};

}  // namespace ui
