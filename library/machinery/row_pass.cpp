#include "library/machinery/row_pass.h"

#include "library/machinery/parameter_sheet.h"
#include "library/machinery/texts.h"
#include "library/papers/message.h"
#include "library/papers/protection.h"

namespace machinery {

namespace {

using papers::compose;
using papers::RowPassEnd;

// A newness rate at or below the minimum becomes the constant. A rate the host cannot compute
// cannot be compared, which ends the pass at this row, before the appraised value.
void keepMinimumNewness(const host::Range& rate, int row) {
  const host::Variant value = rate.value();
  if (value.isError())
    throw host::worded(
        compose({"成新率 AJ", row, " 无法计算（", value, "），请检查启用日期、评估基准日和尚可使用年限"}));
  const auto percent = value.toNumber();
  if (percent && *percent <= kMinimumNewness) rate.setFormula(kMinimumNewnessText);
}

}  // namespace

RowPassEnd runRowPass(host::Application& app) {
  host::Worksheet* sheet = nullptr;
  host::Variant n;
  try {
    sheet = &app.worksheets(kParameterSheet);
    n = sheet->range(kStartNumberCell).value();
    papers::unprotect(app.activeSheet());
  } catch (const host::Error& e) {
    return papers::failedBeforeRows(e);
  }
  host::Worksheet& p = *sheet;
  return papers::visitRows(app, p, kRowPass, [&](int row, int& writes) {
    app.cells(row, kNumberColumn).select();  // the cursor follows the pass
    p.cells(row, kMarkColumn).setFormula(kSelectedMark);
    ++writes;
    p.cells(row, kNumberColumn).setFormula(n.toText());
    ++writes;
    if (papers::isBlank(p.cells(row, kStartOfUseColumn).value()) &&
        !papers::continueWithoutDate(texts::kMissingStartOfUse))
      return false;
    n = papers::nextNumber(n, kStartNumberCell);
    p.cells(row, kReplacementCostColumn).setFormulaR1C1(kReplacementCost);
    ++writes;
    p.cells(row, kNewnessRateColumn).setFormulaR1C1(kNewnessRate);
    ++writes;
    keepMinimumNewness(p.cells(row, kNewnessRateColumn), row);
    p.cells(row, kAppraisedValueColumn).setFormulaR1C1(kAppraisedValue);
    ++writes;
    return true;
  });
}

RowPassEnd numberSurveys(host::Application& app, const std::string& startNumber) {
  host::Worksheet* sheet = nullptr;
  host::Variant n;
  try {
    papers::unprotect(app.activeSheet());
    sheet = &app.worksheets(kParameterSheet);
    sheet->range(kStartNumberCell).setFormula(startNumber);
    n = sheet->range(kStartNumberCell).value();
    sheet->select();
    papers::unprotect(app.activeSheet());
  } catch (const host::Error& e) {
    return papers::failedBeforeRows(e);
  }
  host::Worksheet& p = *sheet;
  RowPassEnd end = papers::visitRows(app, p, kSurveyNumbering, [&](int row, int& writes) {
    app.cells(row + 3, kNumberColumn).select();  // the cursor runs three rows below the row worked on
    p.cells(row, kMarkColumn).setFormula(kSelectedMark);
    ++writes;
    p.cells(row, kNumberColumn).setFormula(n.toText());
    ++writes;
    n = papers::nextNumber(n, kStartNumberCell);
    return true;
  });
  if (!end.failed()) papers::protectFull(app.activeSheet());
  return end;
}

}  // namespace machinery
