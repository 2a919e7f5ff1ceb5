// The figures a vehicle paper shows, and the valuation the row pass writes, are the ones
// LibreOffice Calc computes from the same saved file. Needs soffice; skipped when it is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/library/vehicles/vehicles_fixture.h"
#include "tests/support/libreoffice.h"

namespace vehicles_test {
namespace {

using Interop = VehiclesTest;

int tabIndex(host::Workbook& book, const char* name) {
  for (std::size_t i = 0; i < book.sheetCount(); ++i)
    if (book.sheet(i).name() == name) return static_cast<int>(i) + 1;
  return 0;
}

// Compares cell `address` of `sheetName` here with the same cell in LibreOffice's CSV.
void expectSame(const std::vector<std::vector<std::string>>& theirs, int row, int column,
                const host::Variant& ours, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_GE(theirs.size(), static_cast<std::size_t>(row));
  ASSERT_GE(theirs[row - 1].size(), static_cast<std::size_t>(column));
  const std::string& cellText = theirs[row - 1][column - 1];
  const auto n = ours.toNumber();
  ASSERT_TRUE(n) << ours.toText();
  double d = NAN;
  std::istringstream(cellText) >> d;
  EXPECT_NEAR(d, *n, 1e-6 * std::max(1.0, std::fabs(*n))) << cellText;
}

TEST_F(Interop, PagesAndValuationsAgreeWithLibreOffice) {
  PAPERGEN_NEED(test_support::haveSoffice(), "soffice");
  Vehicle noMileage;
  noMileage.ratedKm = 0;
  Vehicle noScores;
  for (auto& s : noScores.scores) s.reset();
  Vehicle older;
  older.registered = kBaseDate - 4000;
  older.price = 318000;
  older.drivenKm = 446900;
  putVehicle(5);
  putVehicle(6, noMileage);
  putVehicle(7, noScores);
  putVehicle(8, older);
  select("1");
  onParameterSheet();
  boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
  ASSERT_EQ(vehicles::generateWorkingPapers(), core::Ending::Done);

  const test_support::TempFolder folder("papergen-vehicles-lo");
  const auto file = folder / "vehicles.xlsx";
  host::Workbook& book = app().activeWorkbook();
  book.saveAs(file);

  std::string log;
  const auto papersCsv = test_support::libreOfficeCsv(folder, file, tabIndex(book, kPapers), "papers", log);
  ASSERT_FALSE(papersCsv.empty()) << log;
  const auto paramsCsv =
      test_support::libreOfficeCsv(folder, file, tabIndex(book, kParameters), "parameters", log);
  ASSERT_FALSE(paramsCsv.empty()) << log;
  const auto papers = test_support::readCsv(papersCsv);
  const auto params = test_support::readCsv(paramsCsv);

  for (int row = 5; row <= 8; ++row)
    for (const char* column : {"AD", "AG", "AE", "AF"}) {
      const host::Range c = cell(kParameters, at(column, row));
      expectSame(params, row, c.column(), c.value(), at(column, row));
    }
  // On each page: the score total, the newness rate, the cost items and the two results.
  for (int page = 0; page < 4; ++page)
    for (const char* address : {"K20", "K24", "J27", "J29", "J30", "J31"}) {
      const host::Range c = sheet(kPapers).range(address);
      const int row = page * 34 + c.row();
      const host::Range onPage = sheet(kPapers).cells(row, c.column());
      if (onPage.value().isEmpty() || onPage.value().toText().empty()) continue;
      expectSame(papers, row, c.column(), onPage.value(), "page " + std::to_string(page + 1) + " " + address);
    }
}

}  // namespace
}  // namespace vehicles_test
