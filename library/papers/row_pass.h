#pragma once
// The skeleton every row pass shares: rows from the first asset row down, a filled row (C not
// empty) handed to the type's own steps, an empty row cleared in B and A, and the end of the
// data found by looking a fixed number of rows ahead. A pass sets no trap: the first failing
// host call ends it, and its end says at which row and why, so the command can tell the user.

#include <functional>
#include <string>
#include <string_view>

#include "library/host/host.h"
#include "library/layout/types.h"

namespace papers {

using layout::RowPassBounds;  // the bounds are layout facts (library/layout/parameter_sheets.h)

struct RowPassEnd {
  enum class How {
    EndOfData,    // an empty row followed by `lookAhead` more
    PastLastRow,  // visited every row up to the last
    Cancelled,    // the type's steps stopped at a row on the user's word
    Failed,       // a host call failed at `row` (0: before the first row)
  };
  How how = How::PastLastRow;
  int row = 0;
  std::string reason;
  bool failed() const { return how == How::Failed; }
};

// The type's steps for a filled row; false ends the pass there (Cancelled).
using FilledRow = std::function<bool(int row)>;

// Visits the rows of `sheet` within `bounds`. Every cell is addressed on `sheet` by name; the
// end cell is selected on the active sheet.
RowPassEnd visitRows(host::Application& app, host::Worksheet& sheet, const RowPassBounds& bounds,
                     const FilledRow& filled);

// The number after `n`, as the automation language adds 1 to a cell's value: an empty cell
// counts as 0, a text only when it reads as a number. Anything else throws host::Error, which
// ends a pass at its row; `startCell` names the cell the start number was read from.
host::Variant nextNumber(const host::Variant& n, std::string_view startCell);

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
