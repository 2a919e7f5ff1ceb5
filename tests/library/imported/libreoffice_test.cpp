// The figures an imported working paper shows are the ones LibreOffice Calc computes from the
// same saved file: the papers are made here, saved, and LibreOffice recalculates every formula
// on load and writes the paper sheet as CSV. Needs soffice; skipped when it is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/library/imported/imported_fixture.h"
#include "tests/support/libreoffice.h"

namespace imported_test {
namespace {

using LibreOffice = ImportedTest;

double number(const std::string& text) {
  double d = std::nan("");
  std::istringstream(text) >> d;
  return d;
}

TEST_F(LibreOffice, ComputesTheFiguresEveryPageShows) {
  PAPERGEN_NEED(test_support::haveSoffice(), "soffice");
  // Three machines with every cost term in use, priced in euro, yen and Swiss francs.
  putAsset(5, {.name = "五轴联动加工中心",
               .quantity = 1,
               .price = 385000,
               .freight = 3,
               .insurance = 0.3,
               .exchangeRate = 7.8592,
               .duty = 5,
               .vat = 13,
               .interest = 3.45,
               .period = 1,
               .preliminary = 18000,
               .rating = 75,
               .remainingLife = 9});
  putAsset(6, {.name = "数控车铣复合机床",
               .quantity = 2,
               .startOfUse = kBaseDate - 2500,
               .price = 58500000,
               .freight = 2.5,
               .insurance = 0.3,
               .exchangeRate = 0.050213,
               .duty = 5,
               .vat = 13,
               .interest = 3.45,
               .period = 1,
               .preliminary = 15000,
               .remainingLife = 8});
  putAsset(7, {.name = "齿轮测量中心",
               .startOfUse = kBaseDate - 9000,
               .price = 420000,
               .freight = 3.5,
               .insurance = 0.3,
               .exchangeRate = 8.4184,
               .duty = 0,
               .vat = 17,
               .interest = 4.35,
               .period = 0.5,
               .preliminary = 7000,
               .rating = 10,
               .remainingLife = 2});
  for (int row = 5; row <= 7; ++row) {
    setFixed(at("S", row), 1.5);
    setFixed(at("T", row), 0.3);
    setFixed(at("U", row), 6000);
    setFixed(at("V", row), 1.5);
    setFixed(at("W", row), 2);
    setFixed(at("Z", row), 5000);
  }
  select("1");
  generate();

  const test_support::TempFolder dir("papergen-imported-lo");
  const auto file = dir / "imported.xlsx";
  app().activeWorkbook().saveAs(file);
  const auto converted = test_support::convertWithLibreOffice(dir, file, test_support::csvFilter(-1));
  const auto papers = test_support::readCsv(converted / (file.stem().string() + "-" + kPapers + ".csv"));
  ASSERT_GE(papers.size(), 3u * 39 - 2);

  // Unit cost J4, replacement cost D8, newness rate G8 and appraised value J8 of each page.
  struct Figure {
    const char* name;
    int pageRow;
    int column;
  };
  const Figure figures[] = {{"J4", 4, 10}, {"D8", 8, 4},   {"G8", 8, 7},
                            {"J8", 8, 10}, {"H31", 31, 8}, {"H37", 37, 8}};
  for (int page = 0; page < 3; ++page) {
    for (const Figure& f : figures) {
      SCOPED_TRACE(std::string(f.name) + " of page " + std::to_string(page + 1));
      const int row = page * 39 + f.pageRow;
      ASSERT_GE(papers[row - 1].size(), static_cast<std::size_t>(f.column));
      const double theirs = number(papers[row - 1][f.column - 1]);
      const auto ours = sheet(kPapers).cells(row, f.column).value().toNumber();
      ASSERT_TRUE(ours);
      EXPECT_GT(*ours, 0);
      EXPECT_NEAR(theirs, *ours, 1e-6 * std::max(1.0, std::fabs(*ours))) << papers[row - 1][f.column - 1];
    }
  }
  // The page agrees with its parameter row.
  EXPECT_EQ(value(kPapers, "D8"), value(kParameters, "AE5"));
  EXPECT_EQ(value(kPapers, "J86"), value(kParameters, "AG7"));
}

}  // namespace
}  // namespace imported_test
