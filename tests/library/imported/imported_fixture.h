#pragma once
// The template workbook with the imported parameter sheet shown, imported machines entered in
// code, and the working papers generated with every box answered.

#include <optional>
#include <string>
#include <vector>

#include "library/imported/imported.h"
#include "tests/library/asset_type_fixture.h"

namespace imported_test {

inline constexpr const char* kParameters = "进口设备参数表";
inline constexpr const char* kPapers = "进口设备底稿";
inline constexpr const char* kPageTemplate = "进口";
inline constexpr const char* kHome = "首页";

using fixtures::kBaseDate;
using fixtures::kTenYearsBefore;

// One imported machine as the appraiser types it. With the defaults: unit cost AH = 9079
// (7000 x 1.1 x 1.17 + 1000 x 7 / 100), replacement cost AE = 18158 for two, newness rate 50
// (ten years in use, ten years of remaining life), appraised value AG = 9079.
struct Asset {
  std::string name = "五轴加工中心";
  std::string model = "DMU 65 monoBLOCK";
  double quantity = 2;
  std::optional<double> startOfUse = kTenYearsBefore;
  double price = 1000;           // M, in the foreign currency
  double freight = 0;            // N, percent
  double insurance = 0;          // O, percent
  double exchangeRate = 7;       // P
  double duty = 10;              // Q, percent
  double vat = 17;               // R, percent
  double interest = 0;           // X, percent
  double period = 0;             // Y, years
  double preliminary = 0;        // AA
  std::optional<double> rating;  // AC, percent
  double remainingLife = 10;     // AD
};

using fixtures::Box;

class ImportedTest : public fixtures::AssetTypeTest {
protected:
  ImportedTest() : AssetTypeTest({kParameters, imported::showParameterSheet, imported::selectPapers}) {}

  void putAsset(int row, const Asset& a = {}) {
    host::Worksheet& p = sheet(kParameters);
    auto put = [&](const char* column, const host::Variant& v) { p.range(at(column, row)).setValue(v); };
    put("C", host::Variant(a.name));
    put("D", host::Variant(a.model));
    put("E", host::Variant("台"));
    put("F", a.quantity);
    put("H", host::Variant("DMG MORI"));
    if (a.startOfUse) put("I", host::Variant::date(*a.startOfUse));
    put("J", host::Variant("德国"));
    put("M", a.price);
    put("N", a.freight);
    put("O", a.insurance);
    put("P", a.exchangeRate);
    put("Q", a.duty);
    put("R", a.vat);
    put("X", a.interest);
    put("Y", a.period);
    put("AA", a.preliminary);
    if (a.rating) put("AC", *a.rating);
    put("AD", a.remainingLife);
  }
  void putAssets(std::initializer_list<int> rows) {
    for (int row : rows) putAsset(row);
  }
  void putAssets(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) putAsset(row);
  }

  // Generates with OK to the first confirmation and to the closing box; returns the closing box.
  Box generate() { return generateWith(imported::generateWorkingPapers); }

  using AssetTypeTest::breaks;
  const std::vector<int>& breaks() { return breaks(kPapers); }
};

}  // namespace imported_test
