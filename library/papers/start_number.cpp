#include "library/papers/start_number.h"

#include <cmath>

#include "library/host/variant.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "platform/ui/prompter.h"

namespace papers {

namespace {

bool isWholeNumber(const std::string& text) {
  const auto n = host::Variant(text).toNumber();
  return n && std::isfinite(*n) && std::floor(*n) == *n;
}

}  // namespace

std::optional<std::string> askStartNumber() {
  std::string answer = ui::inputBox(kStartNumberPrompt, kStartNumberTitle, "1");
  if (answer.empty()) return "1";
  if (isWholeNumber(answer)) return answer;
  ui::messageBox(compose({"起始号必须是整数，您输入的“", answer, "”不是整数。", LF, LF,
                          "本次没有写入任何内容，请重新操作并输入整数起始号（例如 1）。"}),
                 kExclamationStyle, "提示");
  return std::nullopt;
}

}  // namespace papers
