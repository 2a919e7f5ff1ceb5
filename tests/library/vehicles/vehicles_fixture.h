#pragma once
// A new appraisal workbook made from the real template in the process host, with the vehicle
// parameter sheet shown, vehicles entered in code, and the scripted prompter checking every box.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "library/vehicles/vehicles.h"
#include "tests/library/fixtures.h"

namespace vehicles_test {

inline constexpr const char* kParameters = "交通车辆参数表";
inline constexpr const char* kPapers = "交通车辆底稿";
inline constexpr const char* kSurveys = "运输车辆状况调查表";
inline constexpr const char* kHome = "首页";

inline constexpr double kBaseDate = 45000;  // 2023-03-15
inline constexpr double kTenYearsBefore = kBaseDate - 3600;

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

class VehiclesTest : public ::testing::Test {
protected:
  void SetUp() override {
    app_ = &fixtures::processHostWith(nullptr);
    app_->open(core::templatePath());
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(vehicles::showParameterSheet(), core::Outcome::Done);
    boxes_->clear();
    setFixed("C1", host::Variant::date(kBaseDate));
  }

  host::embedded::EmbeddedApplication& app() { return *app_; }
  host::Worksheet& sheet(const char* name) { return app_->activeWorkbook().worksheet(name); }
  host::Range cell(const char* sheetName, const std::string& address) {
    return sheet(sheetName).range(address);
  }
  host::Variant value(const char* sheetName, const std::string& address) {
    return cell(sheetName, address).value();
  }
  static std::string at(const char* column, int row) { return column + std::to_string(row); }

  // Writes a cell of the parameter sheet with its protection lifted for the write.
  void setFixed(const char* address, const host::Variant& v) {
    host::Worksheet& p = sheet(kParameters);
    const bool wasProtected = p.protectContents();
    p.unprotect(core::protectionPassword());
    p.range(address).setValue(v);
    if (wasProtected) {
      host::ProtectOptions full;
      full.contents = true;
      full.allowFormattingCells = true;
      p.protect(core::protectionPassword(), full);
    }
  }

  void putVehicle(int row, const Vehicle& v = {}) {
    host::Worksheet& p = sheet(kParameters);
    const bool wasProtected = p.protectContents();
    p.unprotect(core::protectionPassword());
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
    if (wasProtected) {
      host::ProtectOptions full;
      full.contents = true;
      full.allowFormattingCells = true;
      p.protect(core::protectionPassword(), full);
    }
  }
  void putVehicles(std::initializer_list<int> rows) {
    for (int row : rows) putVehicle(row);
  }
  void putVehicles(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) putVehicle(row);
  }

  void onParameterSheet() { sheet(kParameters).select(); }

  void select(const std::string& startNumber = "1") {
    onParameterSheet();
    boxes_->type(startNumber);
    ASSERT_EQ(vehicles::selectPapers(), core::Outcome::Done);
  }

  std::vector<Box> shown() { return boxes_.shown(); }

  const std::vector<int>& breaks(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->rowBreaks();
  }
  std::optional<engine::RangeAddr> usedRange(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->usedRange();
  }

  host::embedded::EmbeddedApplication* app_ = nullptr;
  fixtures::ScriptedBoxes boxes_;
};

}  // namespace vehicles_test
