#include "library/papers/start_number.h"

#include <cmath>

#include "library/host/variant.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "platform/ui/prompter.h"

namespace papers {

namespace {

bool isNumber(const std::string& text) {
  const auto n = host::Variant(text).toNumber();
  return n && std::isfinite(*n);
}

}  // namespace

core::Stop askStartNumber(std::string& number) {
  const std::string answer = ui::inputBox(kStartNumberPrompt, kStartNumberTitle, "1");
  if (answer.empty()) {
    number = std::string(1, '1');
    return std::nullopt;
  }
  if (isNumber(answer)) {
    number = answer;
    return std::nullopt;
  }
  ui::messageBox(compose({"起始号必须是数字，您输入的“", answer, "”不是数字。", LF, LF,
                          "本次没有写入任何内容，请重新操作并输入数字起始号（例如 1）。"}),
                 kExclamationStyle, "提示");
  std::string why = "the start number \"";
  why.append(answer).append("\" is not a number; nothing was written");
  return core::Outcome::refused(std::move(why));
}

}  // namespace papers
