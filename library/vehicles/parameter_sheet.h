#pragma once
// "交通车辆参数表" as the vehicle commands use it. Its cells, columns, formulas and pass bounds
// are layout facts, kept in library/layout/parameter_sheets.h with the other sheets'.

#include <string_view>

#include "library/core/workbook_model.h"
#include "library/layout/parameter_sheets.h"

namespace vehicles {

using namespace layout::vehicle_parameters;
inline constexpr std::string_view kParameterSheet = layout::vehicle_parameters::kSheet;
inline constexpr std::string_view kSelectedMark = core::model::kShownMark;

}  // namespace vehicles
