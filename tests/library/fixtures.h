#pragma once
// Small workbooks and the scripted prompter for the tests of the command library. The
// workbooks are built in code with the engine and handed to the process host, so a test says
// exactly what the command finds.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/model/workbook.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "platform/ui/scripted_prompter.h"

namespace fixtures {

// A workbook with the sheets and cells the core commands address: "首页", "cs" (the marker in
// D1 and `typeCode` in F1, unless empty), "说明", and the three parameter sheets, all visible
// and unprotected.
inline std::unique_ptr<engine::Workbook> systemWorkbook(
    const engine::Value& typeCode = engine::Value::text("1")) {
  auto book = std::make_unique<engine::Workbook>();
  book->addSheet(core::model::kHomeSheet);
  auto& cs = book->addSheet(core::model::kSettingsSheet);
  cs.setValue({1, 4}, engine::Value::text(core::model::kWorkbookMarker));
  if (!typeCode.isEmpty()) cs.setValue({1, 6}, typeCode);
  book->addSheet(core::model::kInstructionsSheet);
  for (auto name : core::model::kParameterSheets) book->addSheet(name);
  return book;
}

// A workbook that is not a system workbook: no "cs" sheet.
inline std::unique_ptr<engine::Workbook> foreignWorkbook() {
  auto book = std::make_unique<engine::Workbook>();
  book->addSheet("Sheet1").setValue({1, 1}, engine::Value::text("someone else's table"));
  return book;
}

// The process host, emptied, with `book` open and active (when given).
inline host::embedded::EmbeddedApplication& processHostWith(std::unique_ptr<engine::Workbook> book) {
  auto& app = host::embedded::processApplication();
  host::installHost(&app);
  app.reset();
  if (book) app.adopt(std::move(book));
  return app;
}

// A message box as a test compares it: text, title (as shown) and style.
struct Box {
  std::string text;
  std::string title;
  int style;
};
inline bool operator==(const Box& a, const Box& b) {
  return a.text == b.text && a.title == b.title && a.style == b.style;
}
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.title << " | " << b.style << "] " << b.text;
}

// A scripted prompter installed for the test's duration; a box nobody expected, or an answer
// left unused, fails the test.
class ScriptedBoxes {
public:
  ScriptedBoxes() : prompter_([](const std::string& what) { ADD_FAILURE() << what; }) {
    ui::installPrompter(&prompter_);
  }
  ~ScriptedBoxes() {
    ui::installPrompter(nullptr);
    EXPECT_EQ(prompter_.pending(), 0u) << "a box the test expected was not shown";
  }
  // Every message and input box shown so far, in order.
  std::vector<Box> shown() const {
    std::vector<Box> out;
    for (const auto& s : prompter_.shown()) out.push_back({s.text, s.title, s.style});
    return out;
  }
  ui::ScriptedPrompter* operator->() { return &prompter_; }
  ui::ScriptedPrompter& operator*() { return prompter_; }

private:
  ui::ScriptedPrompter prompter_;
};

}  // namespace fixtures
