#pragma once
// A new appraisal workbook made from the real template in the process host, "首页" active, and
// the scripted prompter checking every box. Commands are called through Class1's positions, as
// the launcher calls them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/workbook.h"
#include "library/commands/class1.h"
#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "tests/library/fixtures.h"

namespace navigation_test {

inline constexpr const char* kHome = "首页";
inline constexpr const char* kSettings = "cs";

struct Box {
  std::string text;
  std::string title;
  int style;
  friend bool operator==(const Box&, const Box&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.title << " | " << b.style << "] " << b.text;
}

// How a sheet is protected, as the three forms tell apart.
enum class Protection { None, Plain, Full, Other };
inline std::ostream& operator<<(std::ostream& os, Protection p) {
  const char* names[] = {"none", "plain", "full", "other"};
  return os << names[static_cast<int>(p)];
}

class NavigationTest : public ::testing::Test {
protected:
  void SetUp() override {
    app_ = &fixtures::processHostWith(nullptr);
    app_->open(core::templatePath());
    ASSERT_EQ(app_->activeSheet().name(), kHome);
  }

  host::embedded::EmbeddedApplication& app() { return *app_; }
  host::Workbook& book() { return app_->activeWorkbook(); }
  engine::Workbook& model() { return app_->model(book()); }
  host::Worksheet& sheet(const std::string& name) { return book().worksheet(name); }
  host::Range cell(const std::string& sheetName, const std::string& address) {
    return sheet(sheetName).range(address);
  }
  std::string text(const std::string& sheetName, const std::string& address) {
    return cell(sheetName, address).value().toText();
  }
  static std::string at(const char* column, int row) { return column + std::to_string(row); }
  // The paper a directory row names.
  std::string paperOf(int row) { return text(kHome, at("C", row)); }

  // The cursor on "首页" at `address`, as a person clicks there.
  void cursorOnHome(const std::string& address) {
    sheet(kHome).select();
    app().range(address).select();
  }

  // Writes a cell of a protected sheet the way the template keeps it: unprotected for the write,
  // plainly protected again.
  void write(const std::string& sheetName, const std::string& address, const host::Variant& v) {
    host::Worksheet& s = sheet(sheetName);
    s.unprotect(core::protectionPassword());
    s.range(address).setValue(v);
    s.protect(core::protectionPassword());
  }

  Protection protectionOf(const std::string& name) {
    const engine::Worksheet& s = *model().findSheet(name);
    if (!s.isProtected()) return Protection::None;
    const auto& o = s.protection().options;
    if (!o.contents) return Protection::Other;
    return o.allowFormattingCells ? Protection::Full : Protection::Plain;
  }

  com::Status call(int position) { return commands::callPosition(position); }

  std::vector<Box> shown() {
    std::vector<Box> out;
    for (const auto& s : boxes_->shown()) out.push_back({s.text, s.title, s.style});
    return out;
  }

  host::embedded::EmbeddedApplication* app_ = nullptr;
  fixtures::ScriptedBoxes boxes_;
};

}  // namespace navigation_test
