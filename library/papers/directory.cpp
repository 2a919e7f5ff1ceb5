/*
 * Writes the home sheet's directory marks: listAsShown sets one row's mark and gives its name the
 * shown colour, while listAsCleared empties a range of marks and gives those names the cleared
 * colour.
 */
#include "library/papers/directory.h"

#include <string>

#include "library/core/workbook_model.h"

namespace papers {

namespace model = core::model;

namespace {
// Builds A1-style addresses from one column letter, e.g. cell('B', 7) gives "B7" and cells('B', 6,
// 9) gives "B6:B9".
std::string cell(char column, int row) { return column + std::to_string(row); }
std::string cells(char column, int firstRow, int lastRow) {
  return cell(column, firstRow) + ":" + cell(column, lastRow);
}
}  // namespace

void listAsShown(host::Worksheet& home, int row) {
  home.range(cell(model::kDirectoryMarkColumn, row)).setValue(host::Variant(model::kShownMark));
  home.range(cell(model::kDirectoryNameColumn, row)).setFontColorIndex(model::kColorShown);
}

void listAsCleared(host::Worksheet& home, int firstRow, int lastRow) {
  home.range(cells(model::kDirectoryMarkColumn, firstRow, lastRow)).setValue(host::Variant(""));
  home.range(cells(model::kDirectoryNameColumn, firstRow, lastRow)).setFontColorIndex(model::kColorCleared);
}

}  // namespace papers
