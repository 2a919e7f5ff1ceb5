#pragma once
// The template workbook with the vehicle parameter sheet shown and vehicles entered in code.

#include <optional>
#include <string>

#include "library/vehicles/vehicles.h"
#include "tests/library/asset_type_fixture.h"

namespace vehicles_test {

inline constexpr const char* kParameters = "交通车辆参数表";
inline constexpr const char* kPapers = "交通车辆底稿";
inline constexpr const char* kSurveys = "运输车辆状况调查表";
inline constexpr const char* kHome = "首页";

using fixtures::kBaseDate;
using fixtures::kTenYearsBefore;

// One vehicle as the appraiser types it. With the defaults: replacement cost 224000 (200000
// + 10% tax + 2000 + 1% fee), life term 50 (10 of 20 years), usage term 80 (100000 of 500000
// km), score total 70, newness rate 70 x 0.4 + 50 x 0.3 + 80 x 0.3 = 67, value 150080.
struct Vehicle {
  std::string name = "轻型客车";
  std::string model = "JX6543";
  std::string plate = "赣A·12345";
  double quantity = 1;
  std::optional<double> registered = kTenYearsBefore;         // I
  std::optional<double> manufactured = kTenYearsBefore - 60;  // J
  double price = 200000, taxFactor = 1, fees = 2000, feeRate = 0.01;
  double ratedKm = 500000, drivenKm = 100000, lifeYears = 20;
  std::optional<double> scores[9] = {7, 7, 7, 14, 7, 7, 11, 3, 7};  // T to AB: 70
};

using fixtures::Box;

class VehiclesTest : public fixtures::AssetTypeTest {
protected:
  VehiclesTest() : AssetTypeTest({kParameters, vehicles::showParameterSheet, vehicles::selectPapers}) {}

  // Runs `write` on the parameter sheet with its protection lifted, and puts full protection
  // back when the sheet had it.
  template <class Write>
  void withProtectionLifted(Write write) {
    host::Worksheet& p = sheet(kParameters);
    const bool wasProtected = p.protectContents();
    p.unprotect(core::protectionPassword());
    write(p);
    if (wasProtected) {
      host::ProtectOptions full;
      full.contents = true;
      full.allowFormattingCells = true;
      p.protect(core::protectionPassword(), full);
    }
  }

  // Writes a cell of the parameter sheet with its protection lifted for the write.
  void setFixed(const std::string& address, const host::Variant& v) override {
    withProtectionLifted([&](host::Worksheet& p) { p.range(address).setValue(v); });
  }

  void putVehicle(int row, const Vehicle& v = {}) {
    withProtectionLifted([&](host::Worksheet& p) { putVehicleCells(p, row, v); });
  }
  void putVehicleCells(host::Worksheet& p, int row, const Vehicle& v) {
    auto put = [&](const char* column, const host::Variant& value) {
      p.range(at(column, row)).setValue(value);
    };
    put("C", host::Variant(v.name));
    put("D", host::Variant(v.model));
    put("E", host::Variant(v.plate));
    put("F", v.quantity);
    if (v.registered) put("I", host::Variant::date(*v.registered));
    if (v.manufactured) put("J", host::Variant::date(*v.manufactured));
    put("M", v.price);
    put("N", v.taxFactor);
    put("O", v.fees);
    put("P", v.feeRate);
    put("Q", v.ratedKm);
    put("R", v.drivenKm);
    put("S", v.lifeYears);
    const char* scoreColumns[] = {"T", "U", "V", "W", "X", "Y", "Z", "AA", "AB"};
    for (int s = 0; s < 9; ++s)
      if (v.scores[s]) put(scoreColumns[s], *v.scores[s]);
  }
  void putVehicles(std::initializer_list<int> rows) {
    for (int row : rows) putVehicle(row);
  }
  void putVehicles(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) putVehicle(row);
  }
};

}  // namespace vehicles_test
