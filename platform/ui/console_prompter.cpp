/*
 * Answers message boxes and input boxes on a text console. Each box is printed first. The answer
 * then comes from the queue of given answers, else from a yes or no policy, else from the user
 * when interactive, else from the box's default. Queued answers are used in order, one per box of
 * either kind, and the chosen answer is echoed after "-->".
 */
#include "platform/ui/console_prompter.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

namespace ui {

namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

std::string buttonList(const ui::BoxStyle& style) {
  std::string s;
  for (ui::Answer a : style.answers()) {
    if (!s.empty()) s += "/";
    s += ui::answerName(a);
  }
  return s;
}

}  // namespace

std::optional<ui::Answer> parseAnswer(std::string_view text) {
  using ui::Answer;
  const std::string t = lower(text);
  for (Answer a :
       {Answer::Ok, Answer::Cancel, Answer::Abort, Answer::Retry, Answer::Ignore, Answer::Yes, Answer::No}) {
    // A name matches in any case, a caption only exactly, and a number as the enum's integer
    // value.
    if (t == lower(ui::answerName(a)) || text == ui::answerCaption(a) ||
        t == std::to_string(static_cast<int>(a)))
      return a;
  }
  return std::nullopt;
}

ConsolePrompter::ConsolePrompter(std::istream& in, std::ostream& out, Options options)
    : in_(in), out_(out), options_(std::move(options)) {}

std::optional<std::string> ConsolePrompter::nextQueued() {
  if (options_.answers.empty()) return std::nullopt;
  std::string a = std::move(options_.answers.front());
  options_.answers.pop_front();
  return a;
}

ui::Answer ConsolePrompter::ask(const ui::BoxStyle& style) {
  for (;;) {
    // The prompt lists the offered answer names joined by "/", with the default in brackets.
    out_ << buttonList(style) << " [" << ui::answerName(style.defaultAnswer()) << "]? " << std::flush;
    std::string line;
    // An empty line or end of input takes the default; an answer the box does not offer repeats
    // the prompt.
    if (!std::getline(in_, line) || line.empty()) return style.defaultAnswer();
    if (auto a = parseAnswer(line); a && style.offers(*a)) return *a;
    out_ << "please answer " << buttonList(style) << "\n";
  }
}

ui::Answer ConsolePrompter::messageBox(const ui::MessageBox& box) {
  const auto style = ui::BoxStyle::decode(box.style);
  out_ << "=== " << box.title << " (style " << box.style << ": " << ui::iconName(style.icon) << ", "
       << buttonList(style) << ") ===\n"
       << box.text << "\n";
  ui::Answer answer = style.defaultAnswer();
  if (auto queued = nextQueued()) {
    const auto parsed = parseAnswer(*queued);
    // A queued answer that the box does not offer stops the run with AnswerError instead of being
    // skipped, so the queue cannot drift out of step with the boxes.
    if (!parsed || !style.offers(*parsed))
      throw AnswerError("the answer \"" + *queued + "\" does not fit the box \"" + box.title +
                        "\", which offers " + buttonList(style));
    answer = *parsed;
  } else if (options_.policy != Policy::Default) {
    using ui::Answer;
    static constexpr Answer kYes[] = {Answer::Ok, Answer::Yes};
    static constexpr Answer kNo[] = {Answer::Cancel, Answer::No};
    // Takes the last of the pair that the box offers, so Yes wins over Ok when both are offered.
    // If the box offers neither, the default stays.
    for (Answer a : options_.policy == Policy::Yes ? kYes : kNo)
      if (style.offers(a)) answer = a;
  } else if (options_.interactive) {
    answer = ask(style);
  }
  out_ << "--> " << ui::answerName(answer) << "\n" << std::flush;
  return answer;
}

std::string ConsolePrompter::inputBox(const ui::InputBox& box) {
  out_ << "=== " << box.title << " (input, default \"" << box.defaultText << "\") ===\n"
       << box.prompt << "\n";
  std::string answer = box.defaultText;
  if (auto queued = nextQueued()) {
    answer = *queued;
  } else if (options_.policy == Policy::No) {
    // Under the No policy the input counts as cancelled and returns empty text; the Yes policy
    // keeps the default text.
    answer.clear();  // Cancel
  } else if (options_.policy == Policy::Default && options_.interactive) {
    out_ << "[" << box.defaultText << "]: " << std::flush;
    std::string line;
    // End of input cancels; an empty line keeps the default text.
    if (!std::getline(in_, line)) answer.clear();  // end of input: Cancel
    else if (!line.empty()) answer = line;
  }
  out_ << "--> \"" << answer << "\"\n" << std::flush;
  return answer;
}

}  // namespace ui
