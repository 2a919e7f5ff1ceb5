#include "library/papers/row_pass.h"

#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/texts.h"

namespace papers {

namespace {

constexpr int kColumnA = 1, kColumnB = 2, kColumnC = 3;

bool restIsEmpty(host::Worksheet& sheet, int row, int lookAhead) {
  for (int below = row + 1; below <= row + lookAhead; ++below)
    if (!isBlank(sheet.cells(below, kColumnC).value())) return false;
  return true;
}

}  // namespace

bool isBlank(const host::Variant& v) { return v == host::Variant(""); }

host::Variant nextNumber(const host::Variant& n, std::string_view startNumberCell) {
  const auto value = n.toNumber();
  if (!value)
    throw host::worded(
        compose({"起始号“", n, "”不是数字，无法继续编号（", startNumberCell, "单元格应为整数）"}));
  return host::Variant(*value + 1);
}

bool continueWithoutDate(std::string_view missingDateLine) {
  return confirmed(compose({missingDateLine, LF, LF, texts::kMissingDate2, LF, LF, texts::kMissingDate3, LF}),
                   texts::kMissingDateTitle);
}

RowPassEnd failedBeforeRows(const host::Error& e) {
  RowPassEnd end{.how = RowPassEnd::How::Failed, .row = 0};
  end.reason = host::refusalText(e);
  end.detail = e.what();
  return end;
}

RowPassEnd failedAfterRows(const host::Error& e) {
  RowPassEnd end = failedBeforeRows(e);
  end.how = RowPassEnd::How::NotProtected;
  return end;
}

RowPassEnd visitRows(host::Application& app, host::Worksheet& sheet, const RowPassBounds& bounds,
                     const FilledRow& filled) {
  RowPassEnd end{.how = RowPassEnd::How::PastLastRow, .row = bounds.firstRow};
  try {
    for (; end.row <= bounds.lastRow; ++end.row) {
      end.rowIs = RowPassEnd::Row::Unread;
      end.rowWrites = 0;
      if (!isBlank(sheet.cells(end.row, kColumnC).value())) {
        end.rowIs = RowPassEnd::Row::Filled;
        if (!filled(end.row, end.rowWrites)) {
          end.how = RowPassEnd::How::Cancelled;
          return end;
        }
        continue;
      }
      end.rowIs = RowPassEnd::Row::Empty;
      sheet.cells(end.row, kColumnB).setFormula("");
      ++end.rowWrites;
      sheet.cells(end.row, kColumnA).setFormula("");
      ++end.rowWrites;
      if (restIsEmpty(sheet, end.row, bounds.lookAhead)) {
        app.range(bounds.endOfDataCell).select();
        end.how = RowPassEnd::How::EndOfData;
        return end;
      }
    }
  } catch (const host::Error& e) {
    end.how = RowPassEnd::How::Failed;
    end.reason = host::refusalText(e);
    end.detail = e.what();
    return end;
  }
  return {.how = RowPassEnd::How::PastLastRow, .row = bounds.lastRow};
}

int lastRowWithValue(host::Worksheet& sheet) {
  const auto found = sheet.cells().find("*", host::LookIn::Values, host::SearchDirection::Previous);
  return found ? found->row() : 0;
}

}  // namespace papers
