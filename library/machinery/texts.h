#pragma once
// What the machinery commands say, part by part, as the user has always read it. The commands
// compose the parts with line feeds and cell values where they show them.

#include <string_view>

#include "library/papers/texts.h"

namespace machinery::texts {

// What every type says alike (library/papers/texts.h).
using papers::texts::kClearTitle;
using papers::texts::kJumpToClear;
using papers::texts::kJumpToGenerate;
using papers::texts::kJumpToSelect;
using papers::texts::kMissingStartOfUse;
using papers::texts::kNoticeTitle;
using papers::texts::kOkToClear;
using papers::texts::kReadHelp;
using papers::texts::kWelcome2;
using papers::texts::kWelcome3;
using papers::texts::kWelcome4;
using papers::texts::kWelcome5;
using papers::texts::kWelcomeTitle;

// ---- showing the parameter sheet
inline constexpr std::string_view kWelcome1 = "请在本页页录入拟批量生成底稿的必须参数，录入的方法有二： ";

// ---- started while another sheet was active
inline constexpr std::string_view kNeedsParameterSheet =
    "经检查，本功能需要在“机器设备参数表”激活的状态下才能使用！";
inline constexpr std::string_view kReadHelpSelect =
    "建议用户阅读系统的帮助文件，那里有非常详细的操作说明。请点击“漢”字→“帮助”";

// ---- working papers
inline constexpr std::string_view kNoPapersTitle = "基本参数不全通知";
inline constexpr std::string_view kNoPapers =
    "抱歉！您尚未录入拟生成设备底稿的任何基本信息！请先录入机器设备基本信息；如果所有基本信息已经录入完毕，必须先点击“选中底稿”按钮，才能生成设备底稿！ ";
inline constexpr std::string_view kPapersSummaryTitle = "设备底稿统计";
inline constexpr std::string_view kCheckFirst = "推荐您检查基本信息录入是否完整？然后在使用本功能！";
inline constexpr std::string_view kOkToGeneratePapers = "点“确定”生成设备底稿，点“取消”返回。 ";
inline constexpr std::string_view kManyPapersTitle = "确定生成设备底稿吗？";
inline constexpr std::string_view kManyPapers1 = "您确定生成";
inline constexpr std::string_view kManyPapers2 =
    "份设备底稿吗？一次性生成这么多设备底稿，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。建议您分";
inline constexpr std::string_view kManyPapers3 = "批来生成设备底稿。确定生成吗？";
inline constexpr std::string_view kStatusIndent = "                    ";  // twenty spaces
inline constexpr std::string_view kPapersTip =
    "知道吗？本系统不仅可以用于归档底稿，在评定估算阶段批量计算同样出色...... ";
inline constexpr std::string_view kGenerated = "恭喜！本系统已按您的要求生成了";
inline constexpr std::string_view kPapersGeneratedStatus = "份设备底稿。 ";
inline constexpr std::string_view kPapersGenerated = "份设备底稿，没有任何的遗漏和错误！";
inline constexpr std::string_view kPapersProtected =
    "为了底稿数据的安全，我们已将本页保护，您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，一旦破坏将影响整个底稿的评估结果。";
inline constexpr std::string_view kPapersUnit = "份设备底稿";

// ---- condition surveys
inline constexpr std::string_view kNoSurveysTitle = "无数据通知";
inline constexpr std::string_view kNoSurveys =
    "抱歉！您尚未录入拟生成状况调查表的任何基本信息！请先录入机器设备基本信息，然后点击“选中底稿”按钮，才能生成设备调查表！ ";
inline constexpr std::string_view kSurveysSummaryTitle = "状况调查表统计";
inline constexpr std::string_view kSurveysSummary1 = "本系统将要为您创建";
inline constexpr std::string_view kSurveysSummary2 = "份国产设备状况调查表！";
inline constexpr std::string_view kSurveysCheckFirst =
    "基本参数录入完整吗？推荐您检查基本信息录入的完整性，然后在使用本功能！";
inline constexpr std::string_view kOkToGenerateSurveys = "点“确定”生成设备调查表，点“取消”返回。 ";
inline constexpr std::string_view kManySurveysTitle = "确定生成设备调查表吗？";
inline constexpr std::string_view kManySurveys1 = "您已确定生成";
inline constexpr std::string_view kManySurveys2 =
    "份设备调查表。一次性生成这么多设备调查表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。建议您分";
inline constexpr std::string_view kManySurveys3 = "批来生成设备调查表。确定生成吗？";
inline constexpr std::string_view kSurveysProgress1 = "鹿岗正在为您创建";
inline constexpr std::string_view kSurveysProgress2 = "份国产设备调查表！ 请稍候......";
inline constexpr std::string_view kSurveysGenerated = "份状况调查表，没有任何的遗漏和错误！";
inline constexpr std::string_view kSurveysLocked =
    "为了底稿数据的安全，我们已将本页锁定。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，一旦破坏将影响整个底稿的评估结果。";
inline constexpr std::string_view kSurveysUnit = "份状况调查表";

// ---- clearing (the placeholders of the cleared sheets are layout facts: library/layout/pages.h)
inline constexpr std::string_view kClear1 =
    "本操作将删除过去录入的全部参数表基础信息及已经生成的底稿包括所有已经生成的设备调查表，";
inline constexpr std::string_view kClear2 = "如果这些底稿对您已经无用，您可以进行删除以便重新录入新的信息。";
inline constexpr std::string_view kClear3 = "但一经删除，将无法恢复！确定删除吗？";
inline constexpr std::string_view kCleared =
    "根据您的指令，已全部清空过去录入的机器设备参数及设备调查表！您可以重新录入啦......";

}  // namespace machinery::texts
