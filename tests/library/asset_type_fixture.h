#pragma once
// A new appraisal workbook made from the real template in the process host, with one asset
// type's parameter sheet shown as the user first meets it, the base date set, and the scripted
// prompter checking every box. Each type's fixture adds how it enters its rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "library/core/steps.h"
#include "tests/library/fixtures.h"

namespace fixtures {

// Base date and a date ten 360-day years before it.
inline constexpr double kBaseDate = 45000;  // 2023-03-15
inline constexpr double kTenYearsBefore = kBaseDate - 3600;

// The commands of one asset type that every fixture of it drives, and its parameter sheet.
struct AssetType {
  const char* parameterSheet;
  core::Outcome (*showParameterSheet)();
  core::Outcome (*selectPapers)();
};

class AssetTypeTest : public ::testing::Test {
protected:
  explicit AssetTypeTest(const AssetType& type) : type_(type) {}

  void SetUp() override {
    app_ = &processHostWith(nullptr);
    app_->open(core::templatePath());
    boxes_->answer(ui::Answer::Ok);
    ASSERT_EQ(type_.showParameterSheet(), core::Ending::Done);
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
  virtual void setFixed(const std::string& address, const host::Variant& v) {
    host::Worksheet& p = sheet(type_.parameterSheet);
    p.unprotect(core::protectionPassword());
    p.range(address).setValue(v);
    host::ProtectOptions full;
    full.allowFormattingCells = true;
    p.protect(core::protectionPassword(), full);
  }

  // The buttons are pressed on the parameter sheet, as the appraiser does.
  void onParameterSheet() { sheet(type_.parameterSheet).select(); }

  // The select command, answering the start number box with `startNumber`.
  void select(const std::string& startNumber = "1") {
    onParameterSheet();
    boxes_->type(startNumber);
    ASSERT_EQ(type_.selectPapers(), core::Ending::Done);
  }

  // Runs a generator on the parameter sheet with OK to the first confirmation, `startNumber`
  // for a numbering of its own when given, and OK to the closing box; returns the closing box.
  // How the generator ended is kept in `ended_`.
  Box generateWith(core::Outcome (*generator)(), const std::optional<std::string>& startNumber = {}) {
    onParameterSheet();
    boxes_->clear();
    boxes_->answer(ui::Answer::Ok);
    if (startNumber) boxes_->type(*startNumber);
    boxes_->answer(ui::Answer::Ok);
    ended_ = generator();
    return shown().empty() ? Box{} : shown().back();
  }

  std::vector<Box> shown() { return boxes_.shown(); }

  bool fullyProtected(const char* name) { return sheet(name).protectContents(); }

  const std::vector<int>& breaks(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->rowBreaks();
  }
  std::optional<engine::RangeAddr> usedRange(const char* name) {
    return app().model(app().activeWorkbook()).findSheet(name)->usedRange();
  }

  host::embedded::EmbeddedApplication* app_ = nullptr;
  ScriptedBoxes boxes_;
  core::Outcome ended_ = core::Outcome::notBuilt();

private:
  AssetType type_;
};

// The start number question of every type's select command, and the missing-date question of
// the types that date their rows by the start of use.
inline const Box kStartNumberBox{"请输入底稿编序的起始号，默认值为1", "底稿编号设置", 0};
inline const Box kMissingStartOfUseBox{
    "经检查， 被选中拟生成底稿光标所在行启用日期尚未录入，这将影响成新率的准确性。\n\n"
    "建议“取消”返回补充后在使用本功能！是否继续？\n\n点“确定”忽略继续，点“取消”返回补充（推荐）。 \n",
    "参数不全通知", 289};

}  // namespace fixtures
