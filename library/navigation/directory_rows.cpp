#include "library/navigation/directory_rows.h"

#include <algorithm>
#include <cmath>

#include "library/core/workbook_model.h"

namespace navigation {

namespace model = core::model;

host::Variant lastDirectoryRowValue(host::Application& app) {
  return app.worksheets(model::kSettingsSheet).range(model::kLastDirectoryRowCell).value();
}

std::optional<int> wholeRow(const host::Variant& last) {
  const auto number = last.toNumber();
  if (!number || !std::isfinite(*number)) return std::nullopt;
  // Rows beyond the sheet mean every row; the clamp keeps the conversion defined.
  const double row = std::floor(std::clamp(*number, -1.0, static_cast<double>(host::kMaxRows)));
  return static_cast<int>(row);
}

std::string nameCell(int row) {
  return static_cast<char>(model::kDirectoryNameColumn - 'A' + 'a') + std::to_string(row);
}

std::string markCell(int row) {
  return static_cast<char>(model::kDirectoryMarkColumn - 'A' + 'a') + std::to_string(row);
}

bool markedShown(host::Worksheet& home, int row) {
  return home.range(markCell(row)).value() == host::Variant(model::kShownMark);
}

}  // namespace navigation
