#pragma once
// "进口设备参数表" and the page "进口" as the imported commands use them. Their cells, columns,
// formulas, pass bounds and page layout are layout facts, kept in library/layout with the other
// types'.

#include <string_view>

#include "library/core/workbook_model.h"
#include "library/layout/pages.h"
#include "library/layout/parameter_sheets.h"

namespace imported {

using namespace layout::imported_parameters;
inline constexpr std::string_view kParameterSheet = layout::imported_parameters::kSheet;
inline constexpr std::string_view kSelectedMark = core::model::kShownMark;
inline constexpr const layout::PageLayout& kPage = layout::kImportedPaper;

}  // namespace imported
