#pragma once
// A prompter that passes every box to another prompter and writes what was shown and answered
// as one JSON line: {"kind":"message","title":...,"style":48,"text":...,"answer":"OK"}; an
// input box has "kind":"input", "style":null, the prompt as its text, and the text entered.

#include <fstream>
#include <string>

#include "platform/ui/prompter.h"

namespace cli {

class TranscriptPrompter : public ui::Prompter {
public:
  // Throws CommandFailed when the file cannot be written.
  TranscriptPrompter(ui::Prompter& inner, const std::string& file);

  ui::Answer messageBox(const ui::MessageBox& box) override;
  std::string inputBox(const ui::InputBox& box) override;

private:
  ui::Prompter& inner_;
  std::ofstream out_;
};

std::string jsonString(std::string_view s);

}  // namespace cli
