#pragma once
// The template workbook with the machinery parameter sheet shown and machines entered in code.

#include <optional>
#include <string>

#include "library/machinery/machinery.h"
#include "tests/library/asset_type_fixture.h"

namespace machinery_test {

inline constexpr const char* kParameters = "机器设备参数表";
inline constexpr const char* kPapers = "机器设备评估工作底稿";
inline constexpr const char* kSurveys = "国产设备状况调查表";
inline constexpr const char* kHome = "首页";

using fixtures::kBaseDate;
using fixtures::kTenYearsBefore;

// One machine as the appraiser types it. With the defaults the age-based newness rate is 50:
// ten years in use, ten years of remaining life.
struct Asset {
  std::string name = "数控车床";
  std::string model = "CK6150";
  double quantity = 1;
  std::optional<double> startOfUse = kTenYearsBefore;
  double basePrice = 1000;
  std::optional<double> rating;  // V, as a fraction
  double remainingLife = 10;
};

using fixtures::Box;

class MachineryTest : public fixtures::AssetTypeTest {
protected:
  MachineryTest() : AssetTypeTest({kParameters, machinery::showParameterSheet, machinery::selectPapers}) {}

  void putAsset(int row, const Asset& a = {}) {
    host::Worksheet& p = sheet(kParameters);
    p.range(at("C", row)).setValue(host::Variant(a.name));
    p.range(at("D", row)).setValue(host::Variant(a.model));
    p.range(at("F", row)).setValue(a.quantity);
    if (a.startOfUse) p.range(at("I", row)).setValue(host::Variant::date(*a.startOfUse));
    p.range(at("O", row)).setValue(a.basePrice);
    if (a.rating) p.range(at("V", row)).setValue(*a.rating);
    p.range(at("W", row)).setValue(a.remainingLife);
  }
  void putAssets(std::initializer_list<int> rows) {
    for (int row : rows) putAsset(row);
  }
  void putAssets(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) putAsset(row);
  }
};

}  // namespace machinery_test
