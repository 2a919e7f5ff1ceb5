#include "cli/transcript.h"
#include "cli/language.h"

#include <cstdio>

#include "cli/arguments.h"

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

TranscriptPrompter::TranscriptPrompter(ui::Prompter& inner, const std::string& file)
    : inner_(inner), out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) throw CommandFailed(subst(_("cannot write the transcript %1"), {file}));
}

ui::Answer TranscriptPrompter::messageBox(const ui::MessageBox& box) {
  const ui::Answer a = inner_.messageBox(box);
  out_ << "{\"kind\":\"message\",\"title\":" << jsonString(box.title) << ",\"style\":" << box.style
       << ",\"text\":" << jsonString(box.text) << ",\"answer\":" << jsonString(ui::answerName(a)) << "}\n"
       << std::flush;
  return a;
}

std::string TranscriptPrompter::inputBox(const ui::InputBox& box) {
  std::string typed = inner_.inputBox(box);
  out_ << "{\"kind\":\"input\",\"title\":" << jsonString(box.title)
       << ",\"style\":null,\"text\":" << jsonString(box.prompt) << ",\"answer\":" << jsonString(typed)
       << "}\n"
       << std::flush;
  return typed;
}

}  // namespace cli
