#pragma once
// The machinery working paper: the page template "设备", the generated sheet it is copied onto,
// the cell map from a parameter row into the template, and the page's sizes.

#include <array>
#include <string_view>

#include "library/core/workbook_model.h"
#include "library/papers/page_blocks.h"
#include "library/papers/value_copy.h"

namespace machinery::working_paper {

using papers::cellCopy;

inline constexpr std::string_view kPageTemplate = core::model::kMachineryPageTemplate;
inline constexpr std::string_view kPaperSheet = core::model::kMachineryPapers;
inline constexpr int kDirectoryRow = core::model::kMachineryPapersRow;

// The two blocks of one page, as the template's own addresses spell them.
inline constexpr std::string_view kBlock1 = "A1:l9";
inline constexpr std::string_view kBlock2 = "A10:l26";
inline constexpr int kBlock1Rows = 9;
inline constexpr int kBlock2Rows = 17;

// The paper number: the prefix keeps its two zeros whatever the number (007, 0012, 00105).
inline constexpr std::string_view kNumberCell = "J1";
inline constexpr std::string_view kNumberPrefix = "设备底稿编号：00";

// Parameter column -> template cell, written in this order.
inline constexpr std::array kCellMap = {
    cellCopy("C", "C5"),   cellCopy("J", "G5"),   cellCopy("K", "K5"),   cellCopy("D", "C6"),
    cellCopy("F", "C7"),   cellCopy("L", "D8"),   cellCopy("M", "K8"),   cellCopy("H", "G6"),
    cellCopy("E", "G7"),   cellCopy("I", "K6"),   cellCopy("X", "A10"),  cellCopy("N", "D11"),
    cellCopy("O", "D12"),  cellCopy("P", "D13"),  cellCopy("Q", "D14"),  cellCopy("R", "J11"),
    cellCopy("S", "J12"),  cellCopy("T", "J13"),  cellCopy("U", "J14"),  cellCopy("V", "D22"),
    cellCopy("W", "D23"),  cellCopy("AJ", "G23"), cellCopy("AH", "C26"),
};

// ---- the generated sheet
inline constexpr std::array kColumnWidths = {3.75, 5.88, 6.38, 9.25, 8.0, 1.75,
                                             12.38, 2.38, 5.5, 3.0, 4.38, 9.13};
inline constexpr double kRowHeight = 20;
inline constexpr std::array kPageRowHeights = {
    papers::RowHeight{0, 20},  papers::RowHeight{1, 35},  papers::RowHeight{9, 66},
    papers::RowHeight{13, 11.25}, papers::RowHeight{23, 25}, papers::RowHeight{24, 137.25},
};
// Grey margin to the right of the pages.
inline constexpr std::string_view kMarginColumns = "M:IV";
// Selected when the sheet is made ready and when it is left.
inline constexpr std::string_view kRestCell = "A4";

}  // namespace machinery::working_paper
