#pragma once
// "机器设备参数表" as the machinery commands use it. Its cells, columns, formulas and pass
// bounds are layout facts, kept in library/layout/parameter_sheets.h with the other sheets'.

#include <string_view>

#include "library/core/workbook_model.h"
#include "library/layout/parameter_sheets.h"

namespace machinery {

using namespace layout::machinery_parameters;
inline constexpr std::string_view kParameterSheet = layout::machinery_parameters::kSheet;
inline constexpr std::string_view kSelectedMark = core::model::kShownMark;

}  // namespace machinery
