#include "library/papers/welcome.h"

#include <string_view>

#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "platform/ui/prompter.h"

namespace papers {

namespace {
constexpr std::string_view kWelcomeTitle = "欢迎使用批量生成底稿功能!";
constexpr std::string_view kWelcome1 = "请在本页页录入拟批量生成底稿的必须参数，录入的方法有二： ";
constexpr std::string_view kWelcome2 = "    1、手工逐一录入";
constexpr std::string_view kWelcome3 =
    "    2、从外部评估表中复制并粘贴至本页，建议按列或按几列进行复制粘贴。";
constexpr std::string_view kWelcome4 =
    "    粘贴最好使用选择性粘贴中的数值进行粘贴，这样不会破坏本页的结构。  ";
constexpr std::string_view kWelcome5 = "    详细信息请参阅本工作薄中的内置说明页！     ";
}  // namespace

void welcomeToParameterSheet() {
  ui::messageBox(
      compose({kWelcome1, LF, LF, kWelcome2, LF, LF, kWelcome3, LF, LF, kWelcome4, LF, LF, kWelcome5}),
      kQuestionStyle43, kWelcomeTitle);
}

}  // namespace papers
