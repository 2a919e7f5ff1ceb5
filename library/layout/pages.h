/*
 * Each page type pairs a PageLayout with a sibling namespace holding its cell map, column widths
 * and page row heights; the PageLayout reaches those arrays through spans, so adding an entry to
 * an array needs no change to the PageLayout. The cell maps are built by cellCopy at compile time,
 * so a malformed address fails the build rather than a run. A page is block1 pasted and then
 * block2 pasted below it, and pageRows() is the sum of the two block heights. kPageLayouts at the
 * end lets code walk all five types by index in directory-row order.
 */
#pragma once
// The five page types, each in one place: the machinery working paper, the domestic condition
// survey, the imported working paper, the vehicle working paper and the vehicle condition
// survey. The template builder lays out each page template and generated sheet from these
// facts, the generators stack pages by them, and the tests read them when they compare the two.

#include <array>
#include <string_view>

#include "library/core/workbook_model.h"
#include "library/layout/types.h"

namespace layout {

// ---- "设备" onto "机器设备评估工作底稿"
namespace machinery_paper {
// Worked example: cellCopy("AJ", "G23") yields fromColumn 36 (A=1, so 1*26+10), toRow 23 and
// toColumn 7. The entries are written in array order, so when two lines target the same cell, the
// later line wins.
inline constexpr std::array kCellMap = {
    cellCopy("C", "C5"),  cellCopy("J", "G5"),   cellCopy("K", "K5"),   cellCopy("D", "C6"),
    cellCopy("F", "C7"),  cellCopy("L", "D8"),   cellCopy("M", "K8"),   cellCopy("H", "G6"),
    cellCopy("E", "G7"),  cellCopy("I", "K6"),   cellCopy("X", "A10"),  cellCopy("N", "D11"),
    cellCopy("O", "D12"), cellCopy("P", "D13"),  cellCopy("Q", "D14"),  cellCopy("R", "J11"),
    cellCopy("S", "J12"), cellCopy("T", "J13"),  cellCopy("U", "J14"),  cellCopy("V", "D22"),
    cellCopy("W", "D23"), cellCopy("AJ", "G23"), cellCopy("AH", "C26"),
};
// Twelve widths cover columns A to L, so columns() is 12 and the grey margin starts at M, just
// past the last width.
inline constexpr std::array kColumnWidths = {3.75,  5.88, 6.38, 9.25, 8.0,  1.75,
                                             12.38, 2.38, 5.5,  3.0,  4.38, 9.13};
// Offsets count from a page's first row, so offset 0 is row 1 of each 26-row page; any offset not
// listed takes the layout's rowHeight of 20.
inline constexpr std::array kPageRowHeights = {
    RowHeight{0, 20},     RowHeight{1, 35},  RowHeight{9, 66},
    RowHeight{13, 11.25}, RowHeight{23, 25}, RowHeight{24, 137.25},
};
}  // namespace machinery_paper

// pageRows() is 9 + 17 = 26, so page n starts 26 rows below page n-1, and block2's range begins at
// A10, directly under block1's nine rows.
inline constexpr PageLayout kMachineryPaper{
    .pageTemplate = core::model::kMachineryPageTemplate,
    .generatedSheet = core::model::kMachineryPapers,
    .directoryRow = core::model::kMachineryPapersRow,
    .block1 = {"A1:l9", 9},
    .block2 = {"A10:l26", 17},
    // The prefix keeps its two zeros whatever the number (007, 0012, 00105).
    .numberCell = "J1",
    .numberPrefix = "设备底稿编号：00",
    .cellMap = machinery_paper::kCellMap,
    .columnWidths = machinery_paper::kColumnWidths,
    .rowHeight = 20,
    .pageRowHeights = machinery_paper::kPageRowHeights,
    .marginColumns = "M:IV",
    .restCell = "A4",
    .placeholderCell = "A3",
    .placeholder = "您目前尚未生成设备底稿，请返回“机器设备参数表”页录入基本信息后制作此底稿",
};

// ---- "状况调查表" onto "国产设备状况调查表"
namespace domestic_survey {
// Column I feeds two cells of the form, G6 and C7.
inline constexpr std::array kCellMap = {
    cellCopy("C", "C5"), cellCopy("D", "G5"), cellCopy("E", "C6"), cellCopy("I", "G6"),
    cellCopy("H", "J6"), cellCopy("I", "C7"), cellCopy("W", "G7"),
};
// Eleven widths cover columns A to K, matching the blocks' K edge and the L:IV margin.
inline constexpr std::array kColumnWidths = {4.75, 13.0, 5.5, 8.25, 6.25, 6.75, 4.0, 7.88, 12.0, 8.75, 5.0};
// This page has 11 + 16 = 27 rows, so the offsets here can run from 0 to 26; offset 26 is the
// page's last row.
inline constexpr std::array kPageRowHeights = {
    RowHeight{0, 12},  RowHeight{1, 30},     RowHeight{2, 16.5}, RowHeight{3, 17},
    RowHeight{11, 51}, RowHeight{24, 112.5}, RowHeight{25, 22},  RowHeight{26, 22},
};
}  // namespace domestic_survey

// block1 ends at row 11 and block2 runs from 12 to 27, so the row counts 11 and 16 match the
// ranges and each page takes 27 rows.
inline constexpr PageLayout kDomesticSurvey{
    .pageTemplate = core::model::kDomesticSurveyTemplate,
    .generatedSheet = core::model::kDomesticSurveys,
    .directoryRow = core::model::kDomesticSurveysRow,
    .block1 = {"A1:K11", 11},
    .block2 = {"A12:K27", 16},
    .numberCell = "I1",
    .numberPrefix = "调查表编号：00",
    .cellMap = domestic_survey::kCellMap,
    .columnWidths = domestic_survey::kColumnWidths,
    .rowHeight = 28,
    .pageRowHeights = domestic_survey::kPageRowHeights,
    .marginColumns = "L:IV",
    .restCell = "A4",
    .placeholderCell = "B1",
    .placeholder = "您目前尚未生成设备调查表，请返回“机器设备参数表”页录入基本信息后制作此底稿",
};

// ---- "进口" onto "进口设备底稿"
namespace imported_paper {
// Column AA feeds two cells, D6 and H27.
inline constexpr std::array kCellMap = {
    cellCopy("C", "C4"),   cellCopy("F", "F4"),   cellCopy("D", "C5"),   cellCopy("H", "G5"),
    cellCopy("I", "G7"),   cellCopy("E", "D7"),   cellCopy("J", "J6"),   cellCopy("K", "J7"),
    cellCopy("AA", "D6"),  cellCopy("M", "H11"),  cellCopy("N", "G12"),  cellCopy("O", "G13"),
    cellCopy("P", "G14"),  cellCopy("Q", "G15"),  cellCopy("R", "G16"),  cellCopy("S", "G17"),
    cellCopy("T", "G18"),  cellCopy("U", "H19"),  cellCopy("V", "G21"),  cellCopy("W", "G22"),
    cellCopy("X", "F24"),  cellCopy("Y", "F25"),  cellCopy("Z", "H26"),  cellCopy("AA", "H27"),
    cellCopy("AC", "E36"), cellCopy("AD", "H35"), cellCopy("AF", "H36"),
};
// Ten widths cover columns A to J; the wide fourth column (D) holds the D6 and D7 values from the
// cell map.
inline constexpr std::array kColumnWidths = {3.38, 5.0, 2.13, 18.75, 3.63, 12.63, 11.38, 3.5, 5.63, 12.0};
// Offsets 0 to 7 are block1's eight rows and offset 8 is the first row of block2, so every row of
// the header block has an explicit height.
inline constexpr std::array kPageRowHeights = {
    RowHeight{0, 33}, RowHeight{1, 15}, RowHeight{2, 15}, RowHeight{3, 25}, RowHeight{4, 25},
    RowHeight{5, 23}, RowHeight{6, 23}, RowHeight{7, 25}, RowHeight{8, 15}, RowHeight{22, 25.5},
};
}  // namespace imported_paper

// Each page takes 8 + 31 = 39 rows, the tallest of the five; block2's range A9:J39 starts right
// after block1's A1:J8.
inline constexpr PageLayout kImportedPaper{
    .pageTemplate = core::model::kImportedPageTemplate,
    .generatedSheet = core::model::kImportedPapers,
    .directoryRow = core::model::kImportedPapersRow,
    .block1 = {"A1:J8", 8},
    .block2 = {"A9:J39", 31},
    .numberCell = "I3",
    .numberPrefix = "  底稿编号：00",  // two leading ASCII spaces
    .cellMap = imported_paper::kCellMap,
    .columnWidths = imported_paper::kColumnWidths,
    .rowHeight = 17,
    .pageRowHeights = imported_paper::kPageRowHeights,
    .marginColumns = "K:IV",
    .restCell = "A4",
    .placeholderCell = "A1",
    .placeholder = "您目前尚未生成此底稿，请返回“进口设备参数表”页录入基本信息后制作此底稿",
};

// ---- "交通" onto "交通车辆底稿"
namespace vehicle_paper {
// Twenty-five lines; the template's column B receives C, D, F and Q in rows 4 to 7, and column F
// receives E, K, L and R in the same rows.
inline constexpr std::array kCellMap = {
    cellCopy("C", "B4"),   cellCopy("D", "B5"),   cellCopy("F", "B6"),   cellCopy("Q", "B7"),
    cellCopy("E", "F4"),   cellCopy("K", "F5"),   cellCopy("L", "F6"),   cellCopy("R", "F7"),
    cellCopy("H", "J4"),   cellCopy("S", "J5"),   cellCopy("T", "K11"),  cellCopy("U", "K12"),
    cellCopy("V", "K13"),  cellCopy("W", "K14"),  cellCopy("X", "K15"),  cellCopy("Y", "K16"),
    cellCopy("Z", "K17"),  cellCopy("AA", "K18"), cellCopy("AB", "K19"), cellCopy("AE", "K24"),
    cellCopy("M", "D26"),  cellCopy("N", "D27"),  cellCopy("O", "D28"),  cellCopy("P", "D29"),
    cellCopy("AC", "B32"),
};
// Eleven widths cover A to K, matching the margin L:IV.
inline constexpr std::array kColumnWidths = {11.13, 6.75, 6.75, 6.75, 6.75, 6.75,
                                             4.38,  8.38, 2.75, 5.75, 8.88};
// Offset 31 is page row 32, the row whose B32 receives column AC through the cell map, and it is
// given 43.5 points against the default 21.
inline constexpr std::array kPageRowHeights = {
    RowHeight{0, 33},
    RowHeight{1, 16.5},
    RowHeight{2, 16.5},
    RowHeight{31, 43.5},
};
}  // namespace vehicle_paper

// block1 is 8 rows and block2 26, so each stacked page takes 34 rows.
inline constexpr PageLayout kVehiclePaper{
    .pageTemplate = core::model::kVehiclePageTemplate,
    .generatedSheet = core::model::kVehiclePapers,
    .directoryRow = core::model::kVehiclePapersRow,
    .block1 = {"A1:K8", 8},
    .block2 = {"A9:K34", 26},
    .numberCell = "J3",
    .numberPrefix = "  底稿编号：00",  // two leading ASCII spaces
    .cellMap = vehicle_paper::kCellMap,
    .columnWidths = vehicle_paper::kColumnWidths,
    .rowHeight = 21,
    .pageRowHeights = vehicle_paper::kPageRowHeights,
    .marginColumns = "L:IV",
    .restCell = "A4",
    .placeholderCell = "B1",
    .placeholder = "您目前尚未生成此底稿，请返回“交通车辆参数表”页录入基本信息后制作此底稿",
};

// ---- "车辆调查" onto "运输车辆状况调查表"
namespace vehicle_survey {
// Column A arrives twice: as the number in D5 and inside the number text in I1.
inline constexpr std::array kCellMap = {
    cellCopy("A", "D5"), cellCopy("C", "F5"), cellCopy("D", "I5"), cellCopy("E", "D6"), cellCopy("R", "G6"),
    cellCopy("Q", "I6"), cellCopy("H", "D7"), cellCopy("I", "F7"), cellCopy("S", "I7"),
};
// Ten widths cover A to J, matching the blocks' J edge and the K:IV margin.
inline constexpr std::array kColumnWidths = {3.0, 3.75, 10.5, 8.38, 9.63, 9.38, 8.38, 9.25, 9.13, 6.75};
// Thirteen overrides within a 27-row page; offsets 20 to 22 share 35.25 points.
inline constexpr std::array kPageRowHeights = {
    RowHeight{0, 12},     RowHeight{1, 21},     RowHeight{2, 13.5},   RowHeight{3, 23.25},
    RowHeight{4, 32.25},  RowHeight{5, 32.25},  RowHeight{10, 15},    RowHeight{13, 24.75},
    RowHeight{17, 36.75}, RowHeight{20, 35.25}, RowHeight{21, 35.25}, RowHeight{22, 35.25},
    RowHeight{26, 15.75},
};
}  // namespace vehicle_survey

// The default row height 25.5 is fractional, so rowHeight is a double; block1 plus block2 give 11
// + 16 = 27 rows per page.
inline constexpr PageLayout kVehicleSurvey{
    .pageTemplate = core::model::kVehicleSurveyTemplate,
    .generatedSheet = core::model::kVehicleSurveys,
    .directoryRow = core::model::kVehicleSurveysRow,
    .block1 = {"A1:J11", 11},
    .block2 = {"A12:J27", 16},
    .numberCell = "I1",
    .numberPrefix = "车辆调查表编号：00",
    .cellMap = vehicle_survey::kCellMap,
    .columnWidths = vehicle_survey::kColumnWidths,
    .rowHeight = 25.5,
    .pageRowHeights = vehicle_survey::kPageRowHeights,
    .marginColumns = "K:IV",
    .restCell = "A4",
    .placeholderCell = "B1",
    .placeholder = "您目前尚未生成调查表，请返回“交通车辆参数表”页录入基本信息后制作此底稿",
};

// The five in the order of their directory rows.
inline constexpr std::array<const PageLayout*, 5> kPageLayouts = {
    &kMachineryPaper, &kDomesticSurvey, &kImportedPaper, &kVehiclePaper, &kVehicleSurvey};

}  // namespace layout
