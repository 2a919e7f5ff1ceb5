#pragma once
// What the imported commands say, part by part, as the user has always read it; what every type
// says alike is in library/papers/texts.h. The commands compose the parts with line feeds and
// cell values where they show them.

#include <string_view>

#include "library/papers/texts.h"

namespace imported::texts {

using namespace papers::texts;

// ---- showing the parameter sheet
inline constexpr std::string_view kWelcome1 = "请在该页录入拟批量生成底稿的必须参数，录入的方法有二： ";

// ---- started while another sheet was active
inline constexpr std::string_view kNeedsParameterSheet =
    "经检查，本功能需要在“进口设备参数表”激活的状态下才能使用！";

// ---- working papers
inline constexpr std::string_view kNoPapersTitle = "基本参数不全";
inline constexpr std::string_view kNoPapers =
    "抱歉！您尚未录入拟生成设备底稿的任何基本信息或者没有点击“选中底稿”按钮！请先录入进口设备参数表基本信息，然后点击“选中底稿”按钮，才能生成设备底稿！ ";
inline constexpr std::string_view kPapersSummaryTitle = "设备底稿统计";
inline constexpr std::string_view kAllEntered =
    "所有基本参数录入完毕了吗？ 点“确定”生成设备底稿，点“取消”返回继续录入。 ";
inline constexpr std::string_view kManyPapersTitle = "确定生成设备底稿吗？";
inline constexpr std::string_view kManyPapers1 = "您已确定生成";
inline constexpr std::string_view kManyPapers2 =
    "份设备底稿。一次性生成太多的设备底稿，如果您的电脑配置较低，可能会因此中途死机。建议您分";
inline constexpr std::string_view kManyPapers3 = "批来生成设备底稿。确定生成吗？";
inline constexpr std::string_view kOkToGenerate = "    点“确定”生成设备底稿，点“取消”返回。 ";
inline constexpr std::string_view kProgress1 = "系统正在为您创建";
inline constexpr std::string_view kProgress2 = "份进口设备评估工作底稿！ 请稍候......";
inline constexpr std::string_view kGenerated = "   恭喜！本系统已按您的要求生成了";
inline constexpr std::string_view kPapersGenerated = "份进口设备底稿，没有任何的遗漏和错误！";
inline constexpr std::string_view kPapersProtected =
    "   为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，一旦破坏将影响整个底稿的评估结果。";
inline constexpr std::string_view kPapersUnit = "份进口设备底稿";

// ---- clearing (the placeholder of the cleared sheet is a layout fact: library/layout/pages.h)
inline constexpr std::string_view kClear1 =
    "本操作将删除过去录入的全部进口设备参数表及所有已经生成的进口设备底稿，";
inline constexpr std::string_view kClear2 =
    "如何已生成的底稿对您已经无用，您可以进行删除以便重新录入新的信息。但一";
inline constexpr std::string_view kClear3 = "经删除，将无法恢复！确定删除吗？";
inline constexpr std::string_view kCleared =
    "根据您的指令！已全部清空过去录入的进口设备参数和底稿！您可以重新录入新的参数啦......";

}  // namespace imported::texts
