#include "library/imported/row_pass.h"

#include "library/imported/parameter_sheet.h"
#include "library/imported/texts.h"
#include "library/papers/protection.h"

namespace imported {

using papers::RowPassEnd;

RowPassEnd runRowPass(host::Application& app) {
  host::Worksheet* sheet = nullptr;
  host::Variant n;
  try {
    sheet = &app.worksheets(kParameterSheet);
    n = sheet->range(kStartNumberCell).value();
    sheet->select();
    papers::unprotect(*sheet);
  } catch (const host::Error& e) {
    return papers::failedBeforeRows(e);
  }
  host::Worksheet& p = *sheet;
  RowPassEnd end = papers::visitRows(app, p, kRowPass, [&](int row, int& writes) {
    app.cells(row, kNumberColumn).select();  // the cursor follows the pass
    p.cells(row, kMarkColumn).setFormula(kSelectedMark);
    ++writes;
    p.cells(row, kNumberColumn).setFormula(n.toText());
    ++writes;
    if (p.cells(row, kMarkColumn).value() == host::Variant(kSelectedMark) &&
        papers::isBlank(p.cells(row, kStartOfUseColumn).value()) &&
        !papers::continueWithoutDate(texts::kMissingStartOfUse))
      return false;
    n = papers::nextNumber(n, kStartNumberCell);
    for (const layout::RowFormula& f : kFormulas) {
      p.cells(row, f.column).setFormulaR1C1(f.text);
      ++writes;
    }
    return true;
  });

  // Only a pass that saw every row protects the sheet itself.
  if (end.how == RowPassEnd::How::PastLastRow) {
    try {
      papers::protectFull(p);
    } catch (const host::Error& e) {
      return papers::failedAfterRows(e);
    }
  }
  return end;
}

}  // namespace imported
