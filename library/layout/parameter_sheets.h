#pragma once
// The three parameter sheets, each in one place: the fixed cells the commands and the template
// share, the columns the commands know by letter, the valuation formulas the row pass writes
// (in the order it writes them) and the bounds of its passes. The template builder writes its
// fixed cells at these addresses; the commands read and write them; the tests check a worked
// example against what the formulas compute.

#include <array>
#include <string_view>

#include "library/core/workbook_model.h"
#include "library/layout/types.h"

namespace layout {

// ---- "机器设备参数表"
namespace machinery_parameters {
inline constexpr std::string_view kSheet = core::model::kMachineryParameters;
inline constexpr std::string_view kTypeCode = core::model::kTypeMachinery;

// Fixed cells.
inline constexpr std::string_view kStartNumberCell = "A1";
inline constexpr std::string_view kCountCell = "B1";        // rows whose B holds "√" (template)
inline constexpr std::string_view kBaseDateCell = "C1";     // R1C3 of the newness rate
inline constexpr std::string_view kSummaryBlock = "J1:L2";  // text of the first confirmation
inline constexpr std::string_view kSummaryCell = topLeft(kSummaryBlock);
inline constexpr std::string_view kBatchesCell = "M1";      // suggested number of batches
inline constexpr std::string_view kSurveyCountCell = "B3";  // shown while surveys are made
inline constexpr std::string_view kCursorCell = "C4";       // selected when shown or cleared

// Columns of an asset row.
inline constexpr int kNumberColumn = column("A");      // paper number
inline constexpr int kMarkColumn = column("B");        // selection mark
inline constexpr int kFilledColumn = column("C");      // a row is filled when C is not empty
inline constexpr int kStartOfUseColumn = column("I");  // start-of-use date: warned when empty
inline constexpr int kReplacementCostColumn = column("AI");
inline constexpr int kNewnessRateColumn = column("AJ");
inline constexpr int kAppraisedValueColumn = column("AK");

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
inline constexpr std::array kFormulas = {
    RowFormula{kReplacementCostColumn, kReplacementCost},
    RowFormula{kNewnessRateColumn, kNewnessRate},
    RowFormula{kAppraisedValueColumn, kAppraisedValue},
};
// A computed newness rate at or below this is replaced by the constant.
inline constexpr double kMinimumNewness = 15;
inline constexpr std::string_view kMinimumNewnessText = "15";

// Selection: up to row 10000; the data ends at an empty row followed by 60 more; B1 selected.
inline constexpr RowPassBounds kRowPass{core::model::kFirstAssetRow, 10000, 60, "B1"};
// Survey numbering looks 50 rows ahead and ends on B5.
inline constexpr RowPassBounds kSurveyNumbering{core::model::kFirstAssetRow, 10000, 50, "B5"};
// The rows clearing erases; rows below keep their contents.
inline constexpr std::string_view kAssetRowsToClear = "5:50000";
}  // namespace machinery_parameters

// ---- "进口设备参数表"
namespace imported_parameters {
inline constexpr std::string_view kSheet = core::model::kImportedParameters;
inline constexpr std::string_view kTypeCode = core::model::kTypeImported;

inline constexpr std::string_view kStartNumberCell = "A1";
inline constexpr std::string_view kCountCell = "B1";          // rows whose B holds "√" (template)
inline constexpr std::string_view kBaseDateCell = "C1";       // R1C3 of the newness rate
inline constexpr std::string_view kSummaryBlock = "AJ3:AK4";  // text of the first confirmation
inline constexpr std::string_view kSummaryCell = topLeft(kSummaryBlock);
inline constexpr std::string_view kBatchesCell = "AK1";  // suggested number of batches
inline constexpr std::string_view kCursorCell = "C4";    // selected when shown or cleared

inline constexpr int kNumberColumn = column("A");
inline constexpr int kMarkColumn = column("B");
inline constexpr int kFilledColumn = column("C");
inline constexpr int kStartOfUseColumn = column("I");  // warned when empty
inline constexpr int kReplacementCostColumn = column("AE");
inline constexpr int kNewnessRateColumn = column("AF");
inline constexpr int kAppraisedValueColumn = column("AG");
inline constexpr int kUnitCostColumn = column("AH");

// Unit landed cost from the foreign price M: freight N and insurance O in percent, the exchange
// rate P, duty Q and VAT R in percent, fees S and T in percent, other costs U. Not rounded.
inline constexpr std::string_view kUnitCost =
    "=(RC[-21]*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]+(RC[-21]*"
    "RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]*RC[-17]/100+((RC[-21]"
    "*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]+(RC[-21]*RC[-20]/100"
    "+(RC[-21]+RC[-21]*RC[-20]/100)*RC[-19]/100+RC[-21])*RC[-18]*RC[-17]/100)*RC[-16]/100+(RC[-21]"
    "*RC[-18]/100+RC[-21]*RC[-15]/100)+RC[-13]+((RC[-21]*RC[-20]/100+(RC[-21]+RC[-21]*RC[-20]/100)"
    "*RC[-19]/100+RC[-21])*RC[-18])*RC[-14]/100";
// Replacement cost: the unit cost AH raised by V and W in percent, plus Z and AA, the interest
// X over half the period Y, rounded to the unit, times the quantity F.
inline constexpr std::string_view kReplacementCost =
    "=ROUND((RC[3]+RC[3]*RC[-9]/100+RC[3]*RC[-8]/100+(RC[3]+(RC[3]*RC[-9]/100+RC[3]*RC[-8]/100)+"
    "RC[-5]+RC[-4])*RC[-7]/100*RC[-6]/2+RC[-5]+RC[-4])*RC[-25],0)";
// Newness rate in percent, at least 15: the minimum lives in the formula itself.
inline constexpr std::string_view kNewnessRate =
    "=IF(IF(RC[-3]<>0,ROUND(RC[-2]/((R1C3-RC[-23])/360+RC[-2])*100*0.4+RC[-3]*0.6,0),ROUND(RC[-2]/"
    "((R1C3-RC[-23])/360+RC[-2])*100,0))<=15,15,IF(RC[-3]<>0,ROUND(RC[-2]/((R1C3-RC[-23])/360+"
    "RC[-2])*100*0.4+RC[-3]*0.6,0),ROUND(RC[-2]/((R1C3-RC[-23])/360+RC[-2])*100,0)))";
inline constexpr std::string_view kAppraisedValue = "=ROUND(RC[-2]*RC[-1]/100,0)";
// Written in this order: AH first, as AE refers to it.
inline constexpr std::array kFormulas = {
    RowFormula{kUnitCostColumn, kUnitCost},
    RowFormula{kReplacementCostColumn, kReplacementCost},
    RowFormula{kNewnessRateColumn, kNewnessRate},
    RowFormula{kAppraisedValueColumn, kAppraisedValue},
};

inline constexpr RowPassBounds kRowPass{core::model::kFirstAssetRow, 10000, 60, "A4"};
inline constexpr std::string_view kAssetRowsToClear = "5:50000";
}  // namespace imported_parameters

// ---- "交通车辆参数表"
namespace vehicle_parameters {
inline constexpr std::string_view kSheet = core::model::kVehicleParameters;
inline constexpr std::string_view kTypeCode = core::model::kTypeVehicles;

inline constexpr std::string_view kStartNumberCell = "A1";
inline constexpr std::string_view kSurveyStartNumberCell = "A3";
// Entered vehicles (template): the row pass visits rows 5 to this number plus kRowsPastCount.
inline constexpr std::string_view kEnteredCountCell = "B1";
inline constexpr int kRowsPastCount = 500;
inline constexpr std::string_view kBaseDateCell = "C1";       // R1C3 of the newness rate
inline constexpr std::string_view kCountCell = "AI1";         // rows whose B holds "√" (template)
inline constexpr std::string_view kBatchesCell = "AJ1";       // suggested number of batches
inline constexpr std::string_view kSummaryBlock = "AI3:AI4";  // before generating papers
inline constexpr std::string_view kSummaryCell = topLeft(kSummaryBlock);
inline constexpr std::string_view kSurveySummaryBlock = "AJ3:AJ4";  // before generating surveys
inline constexpr std::string_view kSurveySummaryCell = topLeft(kSurveySummaryBlock);
inline constexpr std::string_view kCursorCell = "C4";  // selected when shown or cleared

inline constexpr int kNumberColumn = column("A");
inline constexpr int kMarkColumn = column("B");
inline constexpr int kFilledColumn = column("C");
inline constexpr int kAgeFromColumn = column("I");       // the date the age is counted from
inline constexpr int kManufacturedColumn = column("J");  // 出厂日期: warned when empty
inline constexpr int kReplacementCostColumn = column("AD");
inline constexpr int kNewnessRateColumn = column("AE");
inline constexpr int kAppraisedValueColumn = column("AF");
inline constexpr int kScoreTotalColumn = column("AG");

// Replacement cost: the price M plus 10/100 of it times the tax factor N, plus O, plus M times
// the fee rate P, rounded to the unit, times the quantity F.
inline constexpr std::string_view kReplacementCost =
    "=ROUND(RC[-17]+RC[-17]*10/100*RC[-16]+RC[-15]+RC[-17]*RC[-14],0)*RC[-24]";
// The nine condition scores T to AB.
inline constexpr std::string_view kScoreTotal = "=SUM(RC[-13]:RC[-5])";
// Newness rate in percent from the score total, the life term (S against the age since I, in
// 360-day years) and the usage term (R used out of Q); no minimum.
inline constexpr std::string_view kNewnessRate =
    "=IF(RC[-14]<=0,ROUND(SUM(RC[-11]:RC[-3])*0.6+(RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.4,0),"
    "IF(RC[2]<=0,ROUND((RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.6+(RC[-14]-RC[-13])/RC[-14]*100"
    "*0.4,0),ROUND(SUM(RC[-11]:RC[-3])*0.4+(RC[-12]-(R1C3-RC[-22])/360)/RC[-12]*100*0.3+(RC[-14]"
    "-RC[-13])/RC[-14]*100*0.3,0)))";
inline constexpr std::string_view kAppraisedValue = "=ROUND(RC[-2]*RC[-1]/100,0)";
// Written in this order: AG before AE, which refers to it.
inline constexpr std::array kFormulas = {
    RowFormula{kReplacementCostColumn, kReplacementCost},
    RowFormula{kScoreTotalColumn, kScoreTotal},
    RowFormula{kNewnessRateColumn, kNewnessRate},
    RowFormula{kAppraisedValueColumn, kAppraisedValue},
};

// The last row is the value of B1 plus kRowsPastCount, known only when the pass runs: lastRow
// here is that addition's base, 0, and the pass adds the value it reads.
inline constexpr RowPassBounds kRowPass{core::model::kFirstAssetRow, 0, 50, "A4"};
// Survey numbering: up to row 10000, 50 rows ahead, ends on A4.
inline constexpr RowPassBounds kSurveyNumbering{core::model::kFirstAssetRow, 10000, 50, "A4"};
inline constexpr std::string_view kAssetRowsToClear = "5:10000";
}  // namespace vehicle_parameters

}  // namespace layout
