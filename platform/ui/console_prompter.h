#pragma once
// The prompter of a terminal front end. It prints every box with its title and text. Answers
// come, in this order, from the queue of answers given up front (one per box), from a standing
// policy (yes to every question, or no), from the person at the terminal when there is one, and
// otherwise from the box's default button (the default text for an input box).

#include <deque>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ui/prompter.h"

namespace ui {

// An answer given up front that does not fit the box it meets.
class AnswerError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// "ok", "cancel", "yes", "no", "abort", "retry", "ignore" (any case), the Chinese captions
// ("确定", "取消", "是", "否", ...) and the host's answer codes ("1", "2", "6", "7", ...).
std::optional<ui::Answer> parseAnswer(std::string_view text);

class ConsolePrompter : public Prompter {
public:
  enum class Policy { Default, Yes, No };
  struct Options {
    bool interactive = false;         // ask the person at the terminal
    std::deque<std::string> answers;  // answers for the next boxes, in order
    Policy policy = Policy::Default;  // for boxes beyond the queued answers
  };

  ConsolePrompter(std::istream& in, std::ostream& out, Options options);

  ui::Answer messageBox(const ui::MessageBox& box) override;
  std::string inputBox(const ui::InputBox& box) override;

private:
  std::optional<std::string> nextQueued();
  ui::Answer ask(const ui::BoxStyle& style);

  std::istream& in_;
  std::ostream& out_;
  Options options_;
};

}  // namespace ui
