#pragma once
// The domestic condition survey: the page template "状况调查表", the generated sheet, the cell
// map from a parameter row into the template, and the form's sizes.

#include <array>
#include <string_view>

#include "library/core/workbook_model.h"
#include "library/papers/page_blocks.h"
#include "library/papers/value_copy.h"

namespace machinery::survey {

using papers::cellCopy;

inline constexpr std::string_view kPageTemplate = core::model::kDomesticSurveyTemplate;
inline constexpr std::string_view kSurveySheet = core::model::kDomesticSurveys;
inline constexpr int kDirectoryRow = core::model::kDomesticSurveysRow;

inline constexpr std::string_view kBlock1 = "A1:K11";
inline constexpr std::string_view kBlock2 = "A12:K27";
inline constexpr int kBlock1Rows = 11;
inline constexpr int kBlock2Rows = 16;

inline constexpr std::string_view kNumberCell = "I1";
inline constexpr std::string_view kNumberPrefix = "调查表编号：00";

// Column I feeds two cells of the form, G6 and C7.
inline constexpr std::array kCellMap = {
    cellCopy("C", "C5"), cellCopy("D", "G5"), cellCopy("E", "C6"), cellCopy("I", "G6"),
    cellCopy("H", "J6"), cellCopy("I", "C7"), cellCopy("W", "G7"),
};

inline constexpr std::array kColumnWidths = {4.75, 13.0, 5.5, 8.25, 6.25, 6.75,
                                             4.0,  7.88, 12.0, 8.75, 5.0};
inline constexpr double kRowHeight = 28;
inline constexpr std::array kFormRowHeights = {
    papers::RowHeight{0, 12},   papers::RowHeight{1, 30},     papers::RowHeight{2, 16.5},
    papers::RowHeight{3, 17},   papers::RowHeight{11, 51},    papers::RowHeight{24, 112.5},
    papers::RowHeight{25, 22},  papers::RowHeight{26, 22},
};
inline constexpr std::string_view kMarginColumns = "L:IV";
inline constexpr std::string_view kRestCell = "A4";

}  // namespace machinery::survey
