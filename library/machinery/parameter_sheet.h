#pragma once
// "机器设备参数表" as the machinery commands use it: its fixed cells, the columns they know by
// letter, the valuation formulas the row pass writes and the bounds of its passes.

#include <string_view>

#include "library/core/workbook_model.h"
#include "library/papers/row_pass.h"
#include "library/papers/value_copy.h"

namespace machinery {

inline constexpr std::string_view kParameterSheet = core::model::kMachineryParameters;
inline constexpr std::string_view kTypeCode = core::model::kTypeMachinery;
inline constexpr std::string_view kSelectedMark = core::model::kShownMark;

// ---- fixed cells
inline constexpr std::string_view kStartNumberCell = "A1";
inline constexpr std::string_view kCountCell = "B1";         // rows whose B holds "√" (template)
inline constexpr std::string_view kSummaryCell = "J1";       // text of the first confirmation
inline constexpr std::string_view kBatchesCell = "M1";       // suggested number of batches
inline constexpr std::string_view kSurveyCountCell = "B3";   // shown while surveys are made
inline constexpr std::string_view kCursorCell = "C4";        // selected when shown or cleared

// ---- columns of an asset row
inline constexpr int kColumnA = papers::column("A");   // paper number
inline constexpr int kColumnB = papers::column("B");   // selection mark
inline constexpr int kColumnI = papers::column("I");   // start-of-use date
inline constexpr int kColumnAI = papers::column("AI");  // replacement cost
inline constexpr int kColumnAJ = papers::column("AJ");  // newness rate
inline constexpr int kColumnAK = papers::column("AK");  // appraised value

// ---- valuation formulas, in the relative notation they are written in
// Replacement cost: the base price raised by the five rates, plus half of it at rate T,
// rounded to the unit, times the quantity.
inline constexpr std::string_view kReplacementCost =
    "=ROUND((RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])+RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]"
    "+RC[-16]+RC[-14])*RC[-15]/2),0)*RC[-29]";
// Newness rate in percent: remaining life over years in use (360-day years to the base date
// in C1) plus remaining life; with a condition rating, 40 percent of that and 60 of the rating.
inline constexpr std::string_view kNewnessRate =
    "=IF(RC[-14]<>0,ROUND((RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100)*0.4+RC[-14]*0.6*100,0),"
    "ROUND(RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100,0))";
// Appraised value: replacement cost times newness rate, rounded to the unit.
inline constexpr std::string_view kAppraisedValue = "=ROUND(RC[-2]*RC[-1]/100,0)";
// A computed newness rate at or below this is replaced by the constant.
inline constexpr double kMinimumNewness = 15;
inline constexpr std::string_view kMinimumNewnessText = "15";

// ---- the passes
// Selection: up to row 10000; the data ends at an empty row followed by 60 more; B1 selected.
inline constexpr papers::RowPassBounds kRowPass{core::model::kFirstAssetRow, 10000, 60, "B1"};
// Survey numbering looks 50 rows ahead and ends on B5.
inline constexpr papers::RowPassBounds kSurveyNumbering{core::model::kFirstAssetRow, 10000, 50, "B5"};
// The rows clearing erases; rows below keep their contents.
inline constexpr std::string_view kAssetRowsToClear = "5:50000";

}  // namespace machinery
