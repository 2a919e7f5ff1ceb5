#include "cli/transcript.h"
#include "cli/language.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <system_error>

#include "cli/arguments.h"
#include "cli/output_file.h"

namespace cli {

std::string jsonString(std::string_view s) {
  std::string r = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          r += buf;
        } else {
          r += c;
        }
    }
  }
  return r + "\"";
}

namespace {

// Where the lines go as the boxes come, instead of a file written whole: this process's own
// output when the file is that (/dev/stdout, a file it is redirected to), written through the
// same stream so that the two keep their order; a pipe or a terminal, which has no file to
// replace and a reader waiting. Null for a file to write whole.
std::ostream* streamFor(const std::string& file, std::ofstream& opened) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
  for (const auto& [fd, stream] :
       {std::pair{STDOUT_FILENO, &std::cout}, std::pair{STDERR_FILENO, &std::cerr}}) {
    struct stat own {};
    if (::fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return stream;
  }
  if (S_ISREG(st.st_mode)) return nullptr;
  opened.open(file, std::ios::binary | std::ios::app);
  return &opened;
}

}  // namespace

TranscriptPrompter::TranscriptPrompter(ui::Prompter& inner, const std::string& file,
                                       const std::vector<std::filesystem::path>& reads)
    : inner_(inner), file_(file) {
  checkOutput("run", file, reads);
  if ((sink_ = streamFor(file, stream_))) {
    if (!*sink_) throw CommandFailed(subst(_("cannot write the transcript %1"), {file}));
    return;
  }
  try {
    out_ = std::make_unique<engine::xlsx::AtomicFile>(file);
  } catch (const std::system_error& e) {
    throw CommandFailed(subst(_("cannot write the transcript %1"), {file}) + ": " + e.what());
  }
}

TranscriptPrompter::~TranscriptPrompter() {
  if (!out_) return;
  try {
    out_->commit();
  } catch (const std::system_error& e) {
    std::cerr << "papergen: " << subst(_("cannot write the transcript %1"), {file_}) << ": " << e.what()
              << "\n";
  }
}

void TranscriptPrompter::writeLine(const std::string& line) {
  if (sink_) {
    *sink_ << line << std::flush;
    return;
  }
  try {
    if (out_) out_->write(line);
  } catch (const std::system_error& e) {
    // The boxes go on; the transcript is lost, and said so once.
    std::cerr << "papergen: " << subst(_("cannot write the transcript %1"), {file_}) << ": " << e.what()
              << "\n";
    out_.reset();
  }
}

ui::Answer TranscriptPrompter::messageBox(const ui::MessageBox& box) {
  const ui::Answer a = inner_.messageBox(box);
  std::ostringstream line;
  line << "{\"kind\":\"message\",\"title\":" << jsonString(box.title) << ",\"style\":" << box.style
       << ",\"text\":" << jsonString(box.text) << ",\"answer\":" << jsonString(ui::answerName(a)) << "}\n";
  writeLine(line.str());
  return a;
}

std::string TranscriptPrompter::inputBox(const ui::InputBox& box) {
  std::string typed = inner_.inputBox(box);
  writeLine("{\"kind\":\"input\",\"title\":" + jsonString(box.title) + ",\"style\":null,\"text\":" +
            jsonString(box.prompt) + ",\"answer\":" + jsonString(typed) + "}\n");
  return typed;
}

}  // namespace cli
