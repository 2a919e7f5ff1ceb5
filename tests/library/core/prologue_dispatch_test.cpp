/*
 * Tests the marker check that runs before a command, and the dispatch of positions 23 to 26 to the
 * routine for the type code stored in the workbook. kNotSystemWorkbooks lists the workbooks that
 * fail the check. Each DispatchCase gives the position that 23, 24, 25 and 26 resolve to for one
 * type code. Dispatch is then checked through the object: unknown codes are refused, and known
 * codes must behave like a direct call to their target.
 */
#include <gtest/gtest.h>

#include <functional>

#include "library/commands/class1.h"
#include "library/commands/type_dispatch.h"
#include "library/core/prologue.h"
#include "platform/com/error_info.h"
#include "tests/library/fixtures.h"

using host::Variant;

namespace {

// Each case holds a factory rather than a workbook, so every loop iteration gets a fresh one.
struct Workbooks {
  const char* what;
  std::function<std::unique_ptr<engine::Workbook>()> make;
};

// Every way a workbook can fail the marker check.
const Workbooks kNotSystemWorkbooks[] = {
    {"no workbook open", [] { return std::unique_ptr<engine::Workbook>(); }},
    {"no \"cs\" sheet", fixtures::foreignWorkbook},
    {"another text in cs D1",
     [] {
       // The case starts from a system workbook and changes only the text in D1, so the marker
       // text alone is what fails the check.
       auto book = fixtures::systemWorkbook();
       book->findSheet("cs")->setValue({1, 4}, engine::Value::text("鹿岗设备评估底稿"));
       return book;
     }},
    {"cs D1 empty",
     [] {
       auto book = fixtures::systemWorkbook();
       book->findSheet("cs")->clearContents(engine::RangeAddr::cell({1, 4}));
       return book;
     }},
};

TEST(Prologue, AMessageMethodRefusesAForeignWorkbookWithTheBoxAndASilentOneSaysNothing) {
  for (const auto& w : kNotSystemWorkbooks) {
    SCOPED_TRACE(w.what);
    auto& app = fixtures::processHostWith(w.make());
    fixtures::ScriptedBoxes boxes;
    // One OK is queued because only the Message check shows a box. The Silent and None checks must
    // add none, and the count at the end confirms that.
    boxes->answer(ui::Answer::Ok);
    EXPECT_FALSE(core::passesMarkerCheck(app, core::Marker::Message));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, "非法的设备底稿表格！  ");
    EXPECT_EQ(boxes->shown()[0].title, "提示");
    EXPECT_EQ(boxes->shown()[0].style, 48);

    EXPECT_FALSE(core::passesMarkerCheck(app, core::Marker::Silent));
    // Marker::None skips the check, so it passes even with no workbook open.
    EXPECT_TRUE(core::passesMarkerCheck(app, core::Marker::None));
    EXPECT_EQ(boxes->shown().size(), 1u);
  }
}

TEST(Prologue, LetsASystemWorkbookThroughSilently) {
  auto& app = fixtures::processHostWith(fixtures::systemWorkbook());
  fixtures::ScriptedBoxes boxes;
  EXPECT_TRUE(core::passesMarkerCheck(app, core::Marker::Message));
  EXPECT_TRUE(core::passesMarkerCheck(app, core::Marker::Silent));
  EXPECT_TRUE(boxes->shown().empty());
}

struct DispatchCase {
  const char* what;
  Variant typeCode;
  // An empty value means the code selects no routine for that position.
  std::optional<int> selection, papers, surveys, clearing;  // positions 23, 24, 25, 26 run
};

TEST(TypeDispatch, ComparesTheTypeCodeWithOneTwoThreeAsTextOrNumber) {
  // Text "1" and number 1 both map 23, 24, 25 and 26 to 30, 32, 33 and 34. " 1" with a leading
  // space and 1.5 map to nothing, so the match is exact.
  const DispatchCase cases[] = {
      {"text 1", Variant("1"), 30, 32, 33, 34},
      {"number 1", Variant(1), 30, 32, 33, 34},
      {"text 2", Variant("2"), 35, 36, std::nullopt, 37},  // imported equipment has no survey
      {"number 2", Variant(2), 35, 36, std::nullopt, 37},
      {"text 3", Variant("3"), 38, 39, 41, 42},
      {"number 4", Variant(4), {}, {}, {}, {}},
      {"abc", Variant("abc"), {}, {}, {}, {}},
      {"empty", Variant(), {}, {}, {}, {}},
      {"text with a space", Variant(" 1"), {}, {}, {}, {}},
      {"1.5", Variant(1.5), {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commands::dispatchTarget(23, c.typeCode), c.selection) << c.what;
    EXPECT_EQ(commands::dispatchTarget(24, c.typeCode), c.papers) << c.what;
    EXPECT_EQ(commands::dispatchTarget(25, c.typeCode), c.surveys) << c.what;
    EXPECT_EQ(commands::dispatchTarget(26, c.typeCode), c.clearing) << c.what;
  }
}

// Through the object, as the launcher's buttons reach them. A type code that names no command
// does nothing, and the caller learns that nothing was made.
TEST(TypeDispatch, ReachesTheRoutineOfTheTypeOrDoesNothing) {
  for (int position : {23, 24, 25, 26}) {
    SCOPED_TRACE(position);
    // These codes name no routine, so each call is refused with "no command of this kind", and the
    // workbook stays unchanged with no box shown.
    for (const auto& code : {engine::Value::number(4), engine::Value::text("abc"), engine::Value()}) {
      auto& app = fixtures::processHostWith(fixtures::systemWorkbook(code));
      fixtures::ScriptedBoxes boxes;
      EXPECT_EQ(commands::callPosition(position), commands::kRefused);
      const auto error = com::takeErrorInfo();
      ASSERT_TRUE(error);
      EXPECT_NE(error->description.find("no command of this kind"), std::string::npos) << error->description;
      EXPECT_TRUE(app.activeWorkbook().saved());
      EXPECT_TRUE(boxes->shown().empty());
    }
    for (const auto& code : {engine::Value::text("1"), engine::Value::number(1), engine::Value::text("3")}) {
      fixtures::processHostWith(fixtures::systemWorkbook(code));
      // The stored value is turned into a Variant of the same kind, text or number, so
      // dispatchTarget sees what the command itself reads.
      const int target = *commands::dispatchTarget(
          position, Variant(code.isText() ? Variant(code.asText()) : Variant(code.asNumber())));
      const com::Status dispatched = commands::callPosition(position);
      const auto why = com::takeErrorInfo();
      // A fresh host is set up before the direct call, so the target runs on the same untouched
      // workbook as the dispatched call did.
      fixtures::processHostWith(fixtures::systemWorkbook(code));
      EXPECT_EQ(dispatched, commands::callPosition(target))
          << "dispatching runs what position " << target << " runs";
      // The error info left by the direct call is cleared, so the next iteration's takeErrorInfo
      // reads only its own call.
      com::takeErrorInfo();
      // An unbuilt target is named by its own name and position. For example, text "3" at position
      // 25 resolves to 41, so the description must contain the name at 41 followed by " (position
      // 41)".
      if (dispatched == com::kNotImplemented) {
        ASSERT_TRUE(why);
        EXPECT_NE(why->description.find(std::string(commands::methodAt(target)->name) + " (position " +
                                        std::to_string(target) + ")"),
                  std::string::npos)
            << why->description;
      }
    }
  }
}

}  // namespace
