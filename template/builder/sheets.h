#pragma once
// The sheets of the appraisal workbook template, one builder per sheet or group of sheets.
// main.cpp creates every sheet first, in tab order, so that formulas can name any of them,
// then calls these builders, then applies visibility and protection last.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/model/worksheet.h"

namespace xlt {

// A paper sheet of the template listed in the home directory rows 6 to 35.
struct ListedPaper {
  std::string_view sheet;    // tab name, written into directory column C
  std::string_view purpose;  // one line for the directory's description column
  bool shownAtStart;
  std::function<void(engine::Worksheet&)> build;
};

// Rows 6 to 35 of the directory, in order: the results summary first, then the forms.
// All thirty rows are filled: the paper chooser stops listing at the first empty name, and
// the generated sheets in rows 36 to 40 must stay reachable from it.
const std::vector<ListedPaper>& listedPapers();

// Cells other sheets read from the home sheet's project block.
inline constexpr std::string_view kClientCell = "'首页'!$C$3";    // 被评估单位
inline constexpr std::string_view kBaseDateCell = "'首页'!$E$3";  // 评估基准日

void buildHome(engine::Worksheet& home);
void buildSettings(engine::Worksheet& cs);
void buildInstructions(engine::Worksheet& sheet);
void buildSummary(engine::Worksheet& sheet);

void buildMachineryParameters(engine::Worksheet& sheet);
void buildImportedParameters(engine::Worksheet& sheet);
void buildVehicleParameters(engine::Worksheet& sheet);

void buildMachineryPage(engine::Worksheet& sheet);       // "设备"
void buildDomesticSurveyPage(engine::Worksheet& sheet);  // "状况调查表"
void buildImportedPage(engine::Worksheet& sheet);        // "进口"
void buildVehiclePage(engine::Worksheet& sheet);         // "交通"
void buildVehicleSurveyPage(engine::Worksheet& sheet);   // "车辆调查"

// The five generated sheets in the state clearing leaves them: placeholder text only.
void buildGeneratedSheets(engine::Workbook& book);

}  // namespace xlt
