#pragma once
// A new appraisal workbook made from the real template in the process host, with the imported
// parameter sheet shown, rows filled in code, and the scripted prompter checking every box.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "library/imported/imported.h"
#include "tests/library/fixtures.h"

namespace imported_test {

inline constexpr const char* kParameters = "进口设备参数表";
inline constexpr const char* kPapers = "进口设备底稿";
inline constexpr const char* kPageTemplate = "进口";
inline constexpr const char* kHome = "首页";

// Base date and a start-of-use date ten 360-day years before it.
inline constexpr double kBaseDate = 45000;  // 2023-03-15
inline constexpr double kTenYearsBefore = kBaseDate - 3600;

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

struct Box {
  std::string text;
  std::string title;
  int style;
};

class ImportedTest : public ::testing::Test {
protected:
  void SetUp() override {
    app_ = &fixtures::processHostWith(nullptr);
    app_->open(core::templatePath());
    // The imported sheet shown as the user first meets it.
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(imported::showParameterSheet(), core::Outcome::Done);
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

  // Writes a cell of the parameter sheet as the template leaves it: unprotected for the write,
  // under full protection again afterwards.
  void setFixed(const std::string& address, const host::Variant& v) {
    host::Worksheet& p = sheet(kParameters);
    p.unprotect(core::protectionPassword());
    p.range(address).setValue(v);
    host::ProtectOptions full;
    full.allowFormattingCells = true;
    p.protect(core::protectionPassword(), full);
  }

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

  // The buttons are pressed on the parameter sheet, as the appraiser does.
  void onParameterSheet() { sheet(kParameters).select(); }

  // The select command, answering the start number box with `startNumber`.
  void select(const std::string& startNumber = "1") {
    onParameterSheet();
    boxes_->type(startNumber);
    ASSERT_EQ(imported::selectPapers(), core::Outcome::Done);
  }

  // Generates with OK to the first confirmation and to the closing box; returns the closing box.
  Box generate() {
    onParameterSheet();
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    EXPECT_EQ(imported::generateWorkingPapers(), core::Outcome::Done);
    return shown().empty() ? Box{} : shown().back();
  }

  std::vector<Box> shown() {
    std::vector<Box> out;
    for (const auto& s : boxes_->shown()) out.push_back({s.text, s.title, s.style});
    return out;
  }

  bool fullyProtected(const char* name) { return sheet(name).protectContents(); }

  const std::vector<int>& breaks() {
    return app().model(app().activeWorkbook()).findSheet(kPapers)->rowBreaks();
  }
  std::optional<engine::RangeAddr> usedRange(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->usedRange();
  }

  host::embedded::EmbeddedApplication* app_ = nullptr;
  fixtures::ScriptedBoxes boxes_;
};

inline bool operator==(const Box& a, const Box& b) {
  return a.text == b.text && a.title == b.title && a.style == b.style;
}
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.title << " | " << b.style << "] " << b.text;
}

}  // namespace imported_test
