#pragma once
// A prompter that passes every box to another prompter and writes what was shown and answered
// as one JSON line: {"kind":"message","title":...,"style":48,"text":...,"answer":"OK"}; an
// input box has "kind":"input", "style":null, the prompt as its text, and the text entered.
// The file is written whole when the prompter goes (cli/output_file.h); the process's own output
// (/dev/stdout), a pipe or a terminal gets each line as it comes.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/xlsx/atomic_file.h"
#include "platform/ui/prompter.h"

namespace cli {

class TranscriptPrompter : public ui::Prompter {
public:
  // Throws CommandFailed when the file cannot be written or is one of `reads` (the files the
  // command reads), before anything is written.
  TranscriptPrompter(ui::Prompter& inner, const std::string& file,
                     const std::vector<std::filesystem::path>& reads);
  // Puts the transcript in place; a failure is said on stderr.
  ~TranscriptPrompter() override;
  TranscriptPrompter(const TranscriptPrompter&) = delete;
  TranscriptPrompter& operator=(const TranscriptPrompter&) = delete;

  ui::Answer messageBox(const ui::MessageBox& box) override;
  std::string inputBox(const ui::InputBox& box) override;

private:
  void writeLine(const std::string& line);

  ui::Prompter& inner_;
  std::string file_;
  std::unique_ptr<engine::xlsx::AtomicFile> out_;
  std::ostream* sink_ = nullptr;  // instead: this process's output, a pipe or a terminal
  std::ofstream stream_;          // the pipe or terminal opened for it
};

std::string jsonString(std::string_view s);

}  // namespace cli
