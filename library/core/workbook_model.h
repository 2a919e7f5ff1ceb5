#pragma once
// The appraisal workbook as the commands see it: sheet names, the fixed cells of the settings
// sheet, the directory on the home sheet, the shared marks and colours. The template builder and
// the launcher read the same constants, so a name is spelled in one place only.
// Constants only: no host, engine or UI header may be included here.

#include <array>
#include <string_view>

namespace core::model {

// ---- sheets
inline constexpr std::string_view kHomeSheet = "首页";
inline constexpr std::string_view kSettingsSheet = "cs";
inline constexpr std::string_view kInstructionsSheet = "说明";

inline constexpr std::string_view kMachineryParameters = "机器设备参数表";
inline constexpr std::string_view kImportedParameters = "进口设备参数表";
inline constexpr std::string_view kVehicleParameters = "交通车辆参数表";
// In the order start-up hides them.
inline constexpr std::array<std::string_view, 3> kParameterSheets = {kMachineryParameters,
                                                                     kImportedParameters, kVehicleParameters};

inline constexpr std::string_view kMachineryPapers = "机器设备评估工作底稿";
inline constexpr std::string_view kDomesticSurveys = "国产设备状况调查表";
inline constexpr std::string_view kImportedPapers = "进口设备底稿";
inline constexpr std::string_view kVehiclePapers = "交通车辆底稿";
inline constexpr std::string_view kVehicleSurveys = "运输车辆状况调查表";

inline constexpr std::string_view kMachineryPageTemplate = "设备";
inline constexpr std::string_view kDomesticSurveyTemplate = "状况调查表";
inline constexpr std::string_view kImportedPageTemplate = "进口";
inline constexpr std::string_view kVehiclePageTemplate = "交通";
inline constexpr std::string_view kVehicleSurveyTemplate = "车辆调查";

// ---- fixed cells of "cs"
inline constexpr std::string_view kMarkerCell = "D1";
inline constexpr std::string_view kTypeCodeCell = "F1";
inline constexpr std::string_view kLastDirectoryRowCell = "B3";
inline constexpr std::string_view kShownPapersCell = "F5";
inline constexpr std::string_view kShowHideGuardCell = "C1";

// The text in cs D1 that makes a workbook a system workbook. The template writes it; the library
// and the launcher compare with it. Any fixed text serves; changing it orphans existing workbooks.
inline constexpr std::string_view kWorkbookMarker = "鹿岗设备评估底稿·系统工作簿";

// ---- type codes in cs F1, compared in this order
inline constexpr std::string_view kTypeMachinery = "1";
inline constexpr std::string_view kTypeImported = "2";
inline constexpr std::string_view kTypeVehicles = "3";
inline constexpr std::array<std::string_view, 3> kTypeCodes = {kTypeMachinery, kTypeImported, kTypeVehicles};

// ---- directory on the home sheet
inline constexpr int kFirstDirectoryRow = 6;
inline constexpr char kDirectoryNameColumn = 'C';
inline constexpr char kDirectoryMarkColumn = 'D';
// Rows of the five generated sheets, in this order.
inline constexpr int kMachineryPapersRow = 36;
inline constexpr int kDomesticSurveysRow = 37;
inline constexpr int kImportedPapersRow = 38;
inline constexpr int kVehiclePapersRow = 39;
inline constexpr int kVehicleSurveysRow = 40;

// ---- shared marks and colours
inline constexpr std::string_view kShownMark = "√";  // U+221A, also the selection mark
inline constexpr int kColorShown = 3;                // red: directory entry shown
inline constexpr int kColorHiddenByUser = 1;         // black
inline constexpr int kColorCleared = 0;              // a cleared generated sheet
inline constexpr int kColorMarginGrey = 15;          // grey fill right of generated pages

// ---- parameter sheets
inline constexpr int kFirstAssetRow = 5;

// ---- files
// The template, found in the folder that holds the command library.
inline constexpr std::string_view kTemplateFileName = "鹿岗设备评估底稿.xlt";

}  // namespace core::model
