#include "platform/ui/scripted_prompter.h"

#include <stdexcept>

namespace ui {

ScriptedPrompter::ScriptedPrompter(std::function<void(const std::string&)> onUnexpected)
    : onUnexpected_(std::move(onUnexpected)) {}

ScriptedPrompter& ScriptedPrompter::answer(ui::Answer a) {
  queue_.emplace_back(a);
  return *this;
}

ScriptedPrompter& ScriptedPrompter::type(std::string text) {
  queue_.emplace_back(std::move(text));
  return *this;
}

void ScriptedPrompter::clear() {
  queue_.clear();
  shown_.clear();
}

void ScriptedPrompter::unexpected(const std::string& what) {
  if (onUnexpected_) onUnexpected_(what);
  else throw std::logic_error(what);
}

ui::Answer ScriptedPrompter::messageBox(const ui::MessageBox& box) {
  const auto style = ui::BoxStyle::decode(box.style);
  Shown s{Shown::Kind::Message, box.text, box.title, box.style, {}, style.defaultAnswer(), {}};
  shown_.push_back(s);
  if (queue_.empty() || !std::holds_alternative<ui::Answer>(queue_.front())) {
    unexpected("unexpected message box \"" + box.title + "\": " + box.text);
    return shown_.back().answer;
  }
  const ui::Answer a = std::get<ui::Answer>(queue_.front());
  queue_.pop_front();
  if (!style.offers(a)) {
    unexpected("the box \"" + box.title + "\" (style " + std::to_string(box.style) + ") has no button " +
               std::string(ui::answerName(a)));
    return shown_.back().answer;
  }
  shown_.back().answer = a;
  return a;
}

std::string ScriptedPrompter::inputBox(const ui::InputBox& box) {
  shown_.push_back(
      {Shown::Kind::Input, box.prompt, box.title, 0, box.defaultText, ui::Answer::Ok, box.defaultText});
  if (queue_.empty() || !std::holds_alternative<std::string>(queue_.front())) {
    unexpected("unexpected input box \"" + box.title + "\": " + box.prompt);
    return shown_.back().typed;
  }
  shown_.back().typed = std::get<std::string>(queue_.front());
  queue_.pop_front();
  return shown_.back().typed;
}

}  // namespace ui
