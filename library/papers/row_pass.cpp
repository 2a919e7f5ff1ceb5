#include "library/papers/row_pass.h"

#include "library/papers/message.h"

namespace papers {

namespace {

constexpr int kColumnA = 1, kColumnB = 2, kColumnC = 3;

bool restIsEmpty(host::Worksheet& sheet, int row, int lookAhead) {
  for (int below = row + 1; below <= row + lookAhead; ++below)
    if (!isBlank(sheet.cells(below, kColumnC).value())) return false;
  return true;
}

}  // namespace

host::Variant nextNumber(const host::Variant& n, std::string_view startCell) {
  const auto value = n.toNumber();
  if (!value)
    throw host::Error(compose({"起始号“", n, "”不是数字，无法继续编号（", startCell, "单元格应为整数）"}));
  return host::Variant(*value + 1);
}

bool isBlank(const host::Variant& v) { return v == host::Variant(""); }

RowPassEnd visitRows(host::Application& app, host::Worksheet& sheet, const RowPassBounds& bounds,
                     const FilledRow& filled) {
  int row = bounds.firstRow;
  try {
    for (; row <= bounds.lastRow; ++row) {
      if (!isBlank(sheet.cells(row, kColumnC).value())) {
        if (!filled(row)) return {RowPassEnd::How::Cancelled, row, {}};
        continue;
      }
      sheet.cells(row, kColumnB).setFormula("");
      sheet.cells(row, kColumnA).setFormula("");
      if (restIsEmpty(sheet, row, bounds.lookAhead)) {
        app.range(bounds.endOfDataCell).select();
        return {RowPassEnd::How::EndOfData, row, {}};
      }
    }
  } catch (const host::Error& e) {
    return {RowPassEnd::How::Failed, row, e.what()};
  }
  return {RowPassEnd::How::PastLastRow, bounds.lastRow, {}};
}

int lastRowWithValue(host::Worksheet& sheet) {
  const auto found = sheet.cells().find("*", host::LookIn::Values, host::SearchDirection::Previous);
  return found ? found->row() : 0;
}

}  // namespace papers
