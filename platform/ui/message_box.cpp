#include "platform/ui/message_box.h"

#include <algorithm>

namespace ui {

BoxStyle BoxStyle::decode(int value) {
  BoxStyle s;
  s.value = value;
  s.buttonCode = value & 0xF;
  s.buttons = s.buttonCode <= static_cast<int>(Buttons::RetryCancel) ? static_cast<Buttons>(s.buttonCode)
                                                                     : Buttons::Ok;
  switch (value & 0xF0) {
    case 16:
      s.icon = Icon::Stop;
      break;
    case 32:
      s.icon = Icon::Question;
      break;
    case 48:
      s.icon = Icon::Exclamation;
      break;
    case 64:
      s.icon = Icon::Information;
      break;
    default:
      s.icon = Icon::None;
      break;
  }
  s.defaultIndex = (value >> 8) & 0xF;
  return s;
}

std::vector<Answer> BoxStyle::answers() const {
  switch (buttons) {
    case Buttons::Ok:
      return {Answer::Ok};
    case Buttons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
      return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
      return {Answer::Retry, Answer::Cancel};
  }
  return {Answer::Ok};
}

Answer BoxStyle::defaultAnswer() const {
  const auto all = answers();
  return all[std::min<std::size_t>(static_cast<std::size_t>(defaultIndex), all.size() - 1)];
}

bool BoxStyle::offers(Answer a) const {
  const auto all = answers();
  return std::find(all.begin(), all.end(), a) != all.end();
}

std::string_view answerName(Answer a) {
  switch (a) {
    case Answer::Ok:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Abort:
      return "Abort";
    case Answer::Retry:
      return "Retry";
    case Answer::Ignore:
      return "Ignore";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
  }
  return "?";
}

std::string_view answerCaption(Answer a) {
  switch (a) {
    case Answer::Ok:
      return "确定";
    case Answer::Cancel:
      return "取消";
    case Answer::Abort:
      return "中止";
    case Answer::Retry:
      return "重试";
    case Answer::Ignore:
      return "忽略";
    case Answer::Yes:
      return "是";
    case Answer::No:
      return "否";
  }
  return "?";
}

std::string_view iconName(Icon i) {
  switch (i) {
    case Icon::None:
      return "none";
    case Icon::Stop:
      return "stop";
    case Icon::Question:
      return "question";
    case Icon::Exclamation:
      return "exclamation";
    case Icon::Information:
      return "information";
  }
  return "none";
}

}  // namespace ui
