/*
 * Checks how BoxStyle::decode splits a message-box style number into a button set, an icon and a
 * default answer. For example, 1 + 32 + 256 gives OK and Cancel, a question icon and Cancel as the
 * default, and 43 is 32 + 11, a question icon with button code 11.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/message_box.h"

using ui::Answer;
using ui::BoxStyle;
using ui::Icon;

namespace {

// One case: the style number, the buttons in order, the icon, and the answer the default button
// gives.
struct StyleCase {
  int value;
  std::vector<Answer> buttons;
  Icon icon;
  Answer defaultAnswer;
};

TEST(BoxStyle, DecodesButtonsIconAndDefaultButton) {
  const StyleCase cases[] = {
      {0, {Answer::Ok}, Icon::None, Answer::Ok},
      {48, {Answer::Ok}, Icon::Exclamation, Answer::Ok},  // the refusal box
      {64, {Answer::Ok}, Icon::Information, Answer::Ok},
      {16, {Answer::Ok}, Icon::Stop, Answer::Ok},
      {1 + 32 + 256, {Answer::Ok, Answer::Cancel}, Icon::Question, Answer::Cancel},  // confirmations
      {1 + 32, {Answer::Ok, Answer::Cancel}, Icon::Question, Answer::Ok},
      {3, {Answer::Yes, Answer::No, Answer::Cancel}, Icon::None, Answer::Yes},
      {4 + 256, {Answer::Yes, Answer::No}, Icon::None, Answer::No},
      {4 + 512, {Answer::Yes, Answer::No}, Icon::None, Answer::No},  // past the last: the last
      {43, {Answer::Ok}, Icon::Question, Answer::Ok},                // button code 11 is no set: shown as OK
  };
  for (const auto& c : cases) {
    const BoxStyle s = BoxStyle::decode(c.value);
    EXPECT_EQ(s.answers(), c.buttons) << c.value;
    EXPECT_EQ(s.icon, c.icon) << c.value;
    EXPECT_EQ(s.defaultAnswer(), c.defaultAnswer) << c.value;
  }
  // Style 43 keeps button code 11 even though it is shown with OK only.
  EXPECT_EQ(BoxStyle::decode(43).buttonCode, 11);
}

}  // namespace
