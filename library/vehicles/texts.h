#pragma once
// What the vehicle commands say, part by part, as the user has always read it. The commands
// compose the parts with line feeds and cell values where they show them.

#include <string_view>

namespace vehicles::texts {

inline constexpr std::string_view kNoticeTitle = "提示";

// ---- started while another sheet was active
inline constexpr std::string_view kNeedsParameterSheet =
    "经检查，本功能需要在“交通车辆参数表”激活的状态下才能使用！";
inline constexpr std::string_view kJumpToSelect = "单击“确定”系统将跳转目标参数页并自动选中底稿。";
inline constexpr std::string_view kJumpToGenerate = "单击“确定”系统将跳转目标参数页并自动生成底稿。";
inline constexpr std::string_view kJumpToSurveys = "单击“确定”系统将跳转目标参数页并自动生成车辆调查表。";
inline constexpr std::string_view kJumpToClear = "单击“确定”系统将跳转目标参数页并自动清空底稿。";
inline constexpr std::string_view kReadHelp = "建议用户阅读系统的帮助文件，那里有非常详细的操作说明”";

// ---- the row pass: an entered row without a date of manufacture
inline constexpr std::string_view kMissingDateTitle = "参数不全通知";
inline constexpr std::string_view kMissingDate1 =
    "经检查， 被选中拟生成底稿光标所在行出厂日期尚未录入，这将影响成新率的准确性。";
inline constexpr std::string_view kMissingDate2 = "建议“取消”返回补充后在使用本功能！是否继续？";
inline constexpr std::string_view kMissingDate3 = "点“确定”忽略继续，点“取消”返回补充（推荐）。 ";

// ---- working papers
inline constexpr std::string_view kNoPapersTitle = "基本参数不全";
inline constexpr std::string_view kNoPapers =
    "抱歉！您尚未录入拟生成设备底稿的任何基本信息！请先录入交通车辆参数表基本信息，然后点击“选中底稿”按钮才能生成设备底稿！ ";
inline constexpr std::string_view kPapersSummaryTitle = "设备底稿统计";
inline constexpr std::string_view kAllEntered =
    "在本参表中您将全部参数录入完毕了吗？点“确定”生成设备底稿，点“取消”返回继续录入。 ";
inline constexpr std::string_view kManyPapersTitle = "确定生成设备底稿吗？";
inline constexpr std::string_view kManyPapers1 = "    您已确定生成";
inline constexpr std::string_view kManyPapers2 =
    "份设备底稿。一次性生成这么多设备底稿，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。建议您分";
inline constexpr std::string_view kManyPapers3 = "批来生成设备底稿。确定生成吗？";
inline constexpr std::string_view kOkToGeneratePapers = "    点“确定”生成设备底稿，点“取消”返回。 ";
inline constexpr std::string_view kPapersIndent = "              ";  // fourteen spaces
inline constexpr std::string_view kCreating = "系统正在为您创建";
inline constexpr std::string_view kPapersProgress = "份运输设备工作底稿！ 请稍候......";
inline constexpr std::string_view kPapersGenerated1 = "    恭喜！本系统已按您的要求生成了";
inline constexpr std::string_view kPapersGenerated2 = "份交通设备底稿，没有任何的遗漏和错误！";
inline constexpr std::string_view kPapersProtected =
    "    为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改，但应注意内设的公式，一旦破坏将影响整个底稿评估结果。";
inline constexpr std::string_view kPapersUnit = "份交通设备底稿";

// ---- condition surveys
inline constexpr std::string_view kNoSurveysTitle = "确定生成状况调查表吗？";
inline constexpr std::string_view kNoSurveys =
    "抱歉！您尚未录入拟生成状况调查表的任何基本信息！请先录入机器设备基本信息，然后点击“选中底稿”按钮，才能生成设备调查表！ ";
inline constexpr std::string_view kSurveysSummaryTitle = "状况调查表统计";
inline constexpr std::string_view kOkToGenerateSurveys = "点“确定”生成设备调查表，点“取消”返回。 ";
inline constexpr std::string_view kManySurveysTitle = "确定生成设备调查表吗？";
inline constexpr std::string_view kManySurveys1 = "    您已确定生成";
inline constexpr std::string_view kManySurveys2 =
    "份设备调查表。一次性生成这么多设备调查表，将占有大量内存，如果您的电脑内存较少的话，可能会在中途死机。建议您分";
inline constexpr std::string_view kManySurveys3 = "批来生成设备调查表。确定生成吗？";
inline constexpr std::string_view kOkToGenerateManySurveys = "    点“确定”生成设备调查表，点“取消”返回。 ";
inline constexpr std::string_view kSurveysProgress = "份运输设备调查表！ 请稍候......";
inline constexpr std::string_view kSurveysGenerated1 = "    本系统已根据您的指令生成了";
inline constexpr std::string_view kSurveysGenerated2 =
    "份状况调查表，没有任何的遗漏和错误！您可以打印出来到评估现场进行实地勘察记录啦......";
inline constexpr std::string_view kSurveysProtected =
    "为了底稿数据的安全，我们已将本页保护。您可以根据需要取消对本页的保护后进行修改。";
inline constexpr std::string_view kSurveysUnit = "份状况调查表";

// ---- clearing (the placeholders of the cleared sheets are layout facts: library/layout/pages.h)
inline constexpr std::string_view kClearTitle = "清空底稿";
inline constexpr std::string_view kClear1 = "本操作将删除过去录入的全部交通车辆参数及底稿和调查表，以";
inline constexpr std::string_view kClear2 = "便重新录入新的信息。但一经删除，将无法恢复！确定删除吗？";
inline constexpr std::string_view kOkToClear = "点“确定”删除，点“取消”返回。 ";
inline constexpr std::string_view kCleared =
    "恭喜！已全部清空过去录入的交通车辆参数表！您可以重新录入啦......";

}  // namespace vehicles::texts
