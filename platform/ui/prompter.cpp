#include "platform/ui/prompter.h"

#include <iostream>

#include "platform/ui/console_prompter.h"

namespace ui {

namespace {
// The commands run on their caller's thread and keep no state between calls; the prompter is
// the front end's, set once before any command runs.
Prompter* installed = nullptr;

std::string titleOrProgram(std::string_view title) {
  return std::string(title.empty() ? ui::kProgramTitle : title);
}
}  // namespace

Prompter& prompter() {
  if (installed) return *installed;
  static ConsolePrompter fallback(std::cin, std::cout, ConsolePrompter::Options{});
  return fallback;
}

void installPrompter(Prompter* p) { installed = p; }

ui::Answer messageBox(std::string_view text, int style, std::string_view title) {
  return prompter().messageBox({std::string(text), titleOrProgram(title), style});
}

std::string inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  return prompter().inputBox({std::string(prompt), titleOrProgram(title), std::string(defaultText)});
}

}  // namespace ui
