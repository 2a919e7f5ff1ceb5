#include "library/vehicles/row_pass.h"

#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/protection.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/texts.h"

namespace vehicles {

namespace {

using papers::compose;
using papers::LF;
using papers::RowPassEnd;

bool continueWithoutManufactureDate() {
  return papers::confirmed(
      compose({texts::kMissingDate1, LF, LF, texts::kMissingDate2, LF, LF, texts::kMissingDate3, LF}),
      texts::kMissingDateTitle);
}

// The last row the pass may visit: the number in B1 plus 500, read when the pass starts.
int lastRowToVisit(host::Worksheet& p) {
  const host::Variant entered = p.range(kEnteredCountCell).value();
  const auto n = entered.toNumber();
  if (!n)
    throw host::worded(
        compose({kEnteredCountCell, "单元格“", entered, "”不是数字，无法确定要编号的最后一行"}));
  return static_cast<int>(*n) + kRowsPastCount;
}

}  // namespace

RowPassEnd runRowPass(host::Application& app) {
  host::Worksheet* sheet = nullptr;
  host::Variant n;
  papers::RowPassBounds bounds = kRowPass;
  try {
    sheet = &app.worksheets(kParameterSheet);
    n = sheet->range(kStartNumberCell).value();
    bounds.lastRow += lastRowToVisit(*sheet);
    sheet->select();
    papers::unprotect(app.activeSheet());
  } catch (const host::Error& e) {
    return papers::failedBeforeRows(e);
  }
  host::Worksheet& p = *sheet;
  RowPassEnd end = papers::visitRows(app, p, bounds, [&](int row, int& writes) {
    app.cells(row, kNumberColumn).select();  // the cursor follows the pass
    p.cells(row, kMarkColumn).setFormula(kSelectedMark);
    ++writes;
    p.cells(row, kNumberColumn).setFormula(n.toText());
    ++writes;
    if (papers::isBlank(p.cells(row, kManufacturedColumn).value()) && !continueWithoutManufactureDate())
      return false;
    n = papers::nextNumber(n, kStartNumberCell);
    for (const layout::RowFormula& f : kFormulas) {
      p.cells(row, f.column).setFormulaR1C1(f.text);
      ++writes;
    }
    return true;
  });
  if (end.how != RowPassEnd::How::PastLastRow) return end;
  try {
    papers::protectPlain(app.activeSheet());
  } catch (const host::Error& e) {
    return papers::failedAfterRows(e);
  }
  return end;
}

RowPassEnd numberSurveyRows(host::Application& app) {
  host::Worksheet* sheet = nullptr;
  host::Variant n;
  try {
    papers::unprotect(app.activeSheet());
    sheet = &app.worksheets(kParameterSheet);
    n = sheet->range(kSurveyStartNumberCell).value();
    sheet->select();
  } catch (const host::Error& e) {
    return papers::failedBeforeRows(e);
  }
  host::Worksheet& p = *sheet;
  RowPassEnd end = papers::visitRows(app, p, kSurveyNumbering, [&](int row, int& writes) {
    p.cells(row, kMarkColumn).setFormula(kSelectedMark);
    ++writes;
    p.cells(row, kNumberColumn).setFormula(n.toText());
    ++writes;
    n = papers::nextNumber(n, kSurveyStartNumberCell);
    return true;
  });
  if (end.how != RowPassEnd::How::PastLastRow) return end;
  try {
    papers::protectPlain(app.activeSheet());
  } catch (const host::Error& e) {
    return papers::failedAfterRows(e);
  }
  return end;
}

}  // namespace vehicles
