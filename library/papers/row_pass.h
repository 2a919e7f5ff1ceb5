#pragma once
// The skeleton every row pass shares: rows from the first asset row down, a filled row (C not
// empty) handed to the type's own steps, an empty row cleared in B and A, and the end of the
// data found by looking a fixed number of rows ahead. A pass sets no trap: the first failing
// host call ends it, and its end says at which row, why, and how far that row got, so the
// command can tell the user exactly what was written.

#include <functional>
#include <string>
#include <string_view>

#include "library/host/host.h"
#include "library/layout/types.h"

namespace papers {

using layout::RowPassBounds;  // the bounds are layout facts (library/layout/parameter_sheets.h)

struct RowPassEnd {
  enum class How {
    EndOfData,     // an empty row followed by `lookAhead` more
    PastLastRow,   // visited every row up to the last
    Cancelled,     // the type's steps stopped at a row on the user's word
    Failed,        // a host call failed at `row` (0: before the first row)
    NotProtected,  // every row was visited; protecting the sheet after them failed
  };
  // What the pass knew of the row it ended at.
  enum class Row { Unread, Filled, Empty };
  How how = How::PastLastRow;
  int row = 0;
  Row rowIs = Row::Unread;
  // The writes `row` got before the end, in the order every row gets them: the selection mark,
  // the number, then the type's formulas (an empty row: its mark and number emptied).
  int rowWrites = 0;
  std::string reason;  // for a message box
  std::string detail;  // the host's own words, for a log or the command line
  bool failed() const { return how == How::Failed || how == How::NotProtected; }
};

// A pass that failed before its first row.
RowPassEnd failedBeforeRows(const host::Error& e);
// A pass that saw every row and then could not protect the sheet.
RowPassEnd failedAfterRows(const host::Error& e);

// The type's steps for a filled row; false ends the pass there (Cancelled). Each of the row's
// writes that goes through is counted in `writes`, so a failure can say what the row got.
using FilledRow = std::function<bool(int row, int& writes)>;

// Visits the rows of `sheet` within `bounds`. Every cell is addressed on `sheet` by name; the
// end cell is selected on the active sheet.
RowPassEnd visitRows(host::Application& app, host::Worksheet& sheet, const RowPassBounds& bounds,
                     const FilledRow& filled);

// Whether a cell's value counts as empty where the commands test it against an empty text.
bool isBlank(const host::Variant& v);

// The paper number after `n`, as the automation language adds 1 to a cell's value: an empty
// cell counts as 0, a text only when it reads as a number. Anything else throws host::Error
// naming `startNumberCell`, which ends the pass at the row being numbered.
host::Variant nextNumber(const host::Variant& n, std::string_view startNumberCell);

// Asks whether to go on with a filled row whose date is missing; `missingDateLine` says which
// date. True on OK; Cancel (the default button) ends the pass at that row.
bool continueWithoutDate(std::string_view missingDateLine);

// The last row of `sheet` that shows any value (a backward search for "*" in values), which
// bounds a generator's loop; 0 when the sheet shows none. Throws host::Error when the search fails.
int lastRowWithValue(host::Worksheet& sheet);

}  // namespace papers
