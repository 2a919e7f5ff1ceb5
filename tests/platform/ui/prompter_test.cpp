#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/console_prompter.h"
#include "platform/ui/scripted_prompter.h"

using ui::Answer;
using ui::ConsolePrompter;
using ui::ScriptedPrompter;

namespace {

// A box without a title carries the program title; the prompter gets the box as shown.
TEST(Prompter, ShowsTheProgramTitleWhenABoxHasNone) {
  ScriptedPrompter p;
  // One answer is queued for each of the two boxes shown next: OK for the message box, and the
  // text "7" for the input box.
  p.answer(Answer::Ok).type("7");
  ui::installPrompter(&p);
  // The style number is handed to the prompter unchanged, as the check on shown()[0].style
  // confirms.
  ui::messageBox("完成", 64);
  EXPECT_EQ(ui::inputBox("起始号", "", "1"), "7");
  // Uninstalling keeps this stack-local prompter from being used after the test ends.
  ui::installPrompter(nullptr);
  ASSERT_EQ(p.shown().size(), 2u);
  EXPECT_EQ(p.shown()[0].title, "鹿岗评估");
  EXPECT_EQ(p.shown()[0].style, 64);
  EXPECT_EQ(p.shown()[1].title, "鹿岗评估");
  EXPECT_EQ(p.shown()[1].defaultText, "1");
}

TEST(ScriptedPrompter, ReportsBoxesNobodyExpected) {
  std::vector<std::string> problems;
  ScriptedPrompter p([&](const std::string& what) { problems.push_back(what); });
  p.answer(Answer::Yes);
  // Yes is no button of an OK/Cancel box: reported, and the default (Cancel) is taken.
  EXPECT_EQ(p.messageBox({"继续？", "确认", 1 + 32 + 256}), Answer::Cancel);
  EXPECT_EQ(p.messageBox({"又一个", "提示", 0}), Answer::Ok);  // nothing queued
  p.answer(Answer::Ok);
  EXPECT_EQ(p.inputBox({"起始号", "编号", "1"}), "1");  // an answer of the wrong kind
  // There is one problem per box: the misfitting button, the empty queue and the wrong kind of
  // answer.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("no button Yes"), std::string::npos);
  EXPECT_NE(problems[1].find("unexpected message box \"提示\""), std::string::npos);
  EXPECT_NE(problems[2].find("unexpected input box"), std::string::npos);
  // Boxes that were reported still count as shown.
  EXPECT_EQ(p.shown().size(), 3u);

  ScriptedPrompter strict;  // without a hook an unexpected box throws
  EXPECT_THROW(strict.messageBox({"x", "t", 0}), std::logic_error);
}

// One row of the table below. typed feeds the prompter's input stream, and expected is the button
// the box must return.
struct ConsoleCase {
  const char* name;
  ConsolePrompter::Options options;
  std::string typed;  // what the person at the terminal types
  int style;
  Answer expected;
};

TEST(ConsolePrompter, TakesQueuedAnswersThenThePolicyThenTheTerminalThenTheDefault) {
  using P = ConsolePrompter::Policy;
  const int confirm = 1 + 32 + 256;  // OK/Cancel, Cancel default
  // The cases show each source of an answer. A caption such as 确定 is accepted as OK. A queued
  // answer wins over the No policy. The Yes policy takes OK on an OK/Cancel box. The No policy on
  // style 4 gives No. At the terminal, an unknown word asks again and an empty line takes the
  // default. With the terminal flag off, typed text is never read.
  const ConsoleCase cases[] = {
      {"default button", {}, "", confirm, Answer::Cancel},
      {"queued", {false, {"ok"}, P::Default}, "", confirm, Answer::Ok},
      {"queued caption", {false, {"确定"}, P::No}, "", confirm, Answer::Ok},
      {"yes policy", {false, {}, P::Yes}, "", confirm, Answer::Ok},
      {"no policy", {false, {}, P::No}, "", 4, Answer::No},
      {"terminal", {true, {}, P::Default}, "ok\n", confirm, Answer::Ok},
      {"terminal, again after a wrong word", {true, {}, P::Default}, "yes\nok\n", confirm, Answer::Ok},
      {"terminal, empty line", {true, {}, P::Default}, "\n", confirm, Answer::Cancel},
      {"terminal ignored without one", {false, {}, P::Default}, "ok\n", confirm, Answer::Cancel},
  };
  for (const auto& c : cases) {
    // Each case gets fresh streams, so neither its input nor its printed box leaks into the next
    // case.
    std::istringstream in(c.typed);
    std::ostringstream out;
    ConsolePrompter p(in, out, c.options);
    EXPECT_EQ(p.messageBox({"生成吗？", "确认", c.style}), c.expected) << c.name;
    EXPECT_NE(out.str().find("=== 确认 (style " + std::to_string(c.style)), std::string::npos) << c.name;
    EXPECT_NE(out.str().find("生成吗？\n"), std::string::npos) << c.name;
  }
}

TEST(ConsolePrompter, RefusesAnAnswerThatDoesNotFitTheBox) {
  std::istringstream in;
  std::ostringstream out;
  // As in the table, the options are the terminal flag, the queued answers and the policy.
  ConsolePrompter p(in, out, {false, {"yes"}, ConsolePrompter::Policy::Default});
  try {
    p.messageBox({"非法的设备底稿表格！  ", "提示", 48});
    FAIL() << "no error";
  } catch (const ui::AnswerError& e) {
    EXPECT_EQ(std::string(e.what()), "the answer \"yes\" does not fit the box \"提示\", which offers OK");
  }
}

TEST(ConsolePrompter, AnswersInputBoxes) {
  std::ostringstream out;
  std::istringstream none;
  // A queued text wins over the No policy.
  EXPECT_EQ(ConsolePrompter(none, out, {false, {"7"}, ConsolePrompter::Policy::No})
                .inputBox({"起始号", "编号", "1"}),
            "7");
  // With default options and nothing queued, the box's default text "1" is returned. Under the No
  // policy the answer is Cancel, which gives an empty string.
  EXPECT_EQ(ConsolePrompter(none, out, {}).inputBox({"起始号", "编号", "1"}), "1");
  EXPECT_EQ(ConsolePrompter(none, out, {false, {}, ConsolePrompter::Policy::No}).inputBox({"p", "t", "1"}),
            "");
  std::istringstream typed("12\n");
  EXPECT_EQ(
      ConsolePrompter(typed, out, {true, {}, ConsolePrompter::Policy::Default}).inputBox({"p", "t", "1"}),
      "12");
  std::istringstream ended;  // end of input at the terminal: Cancel
  EXPECT_EQ(
      ConsolePrompter(ended, out, {true, {}, ConsolePrompter::Policy::Default}).inputBox({"p", "t", "1"}),
      "");
}

}  // namespace
