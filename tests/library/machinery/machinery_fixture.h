#pragma once
// A new appraisal workbook made from the real template in the process host, with the machinery
// parameter sheet shown, rows filled in code, and the scripted prompter checking every box.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "library/machinery/machinery.h"
#include "tests/library/fixtures.h"

namespace machinery_test {

inline constexpr const char* kParameters = "机器设备参数表";
inline constexpr const char* kPapers = "机器设备评估工作底稿";
inline constexpr const char* kSurveys = "国产设备状况调查表";
inline constexpr const char* kHome = "首页";

// Base date and a start-of-use date ten 360-day years before it.
inline constexpr double kBaseDate = 45000;  // 2023-03-15
inline constexpr double kTenYearsBefore = kBaseDate - 3600;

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

class MachineryTest : public ::testing::Test {
protected:
  void SetUp() override {
    app_ = &fixtures::processHostWith(nullptr);
    app_->open(core::templatePath());
    // The machinery sheet shown as the user first meets it.
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(machinery::showParameterSheet(), core::Outcome::Done);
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
  std::string text(const char* sheetName, const std::string& address) {
    return value(sheetName, address).toText();
  }
  static std::string at(const char* column, int row) { return column + std::to_string(row); }

  // Writes a cell of the parameter sheet as the template leaves it: unprotected for the write,
  // under full protection again afterwards.
  void setFixed(const char* address, const host::Variant& v) {
    host::Worksheet& p = sheet(kParameters);
    p.unprotect(core::protectionPassword());
    p.range(address).setValue(v);
    host::ProtectOptions full;
    full.allowFormattingCells = true;
    p.protect(core::protectionPassword(), full);
  }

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

  // The buttons are pressed on the parameter sheet, as the appraiser does.
  void onParameterSheet() { sheet(kParameters).select(); }

  // The select command, answering the start number box with `startNumber`.
  void select(const std::string& startNumber = "1") {
    onParameterSheet();
    boxes_->type(startNumber);
    ASSERT_EQ(machinery::selectPapers(), core::Outcome::Done);
  }

  std::vector<Box> shown() { return boxes_.shown(); }

  bool fullyProtected(const char* name) {
    host::Worksheet& s = sheet(name);
    return s.protectContents();
  }

  host::embedded::EmbeddedApplication* app_ = nullptr;
  fixtures::ScriptedBoxes boxes_;
};

}  // namespace machinery_test
