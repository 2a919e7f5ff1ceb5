/*
 * Runs single commands through callPosition on a fresh process host: the help box at 43, the
 * instructions sheet at 22, startup at 8, and a new workbook at 9. A ScriptedBoxes instance
 * records every box, so a test can require that nobody was asked anything. Startup is checked for
 * the order of its steps and for which password it uses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/commands/class1.h"
#include "library/core/library_files.h"
#include "library/core/protection_password.h"
#include "platform/com/error_info.h"
#include "tests/library/fixtures.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using core::model::kParameterSheets;

namespace {

// The box text is compared byte for byte, including its leading spaces and line breaks.
const char* const kHelpText =
    "       \n"
    "    第一步：按照本表格格式录入拟生成的设备底稿基础参数，这些数据可以从您的评估表中复制粘帖过来，"
    "最好使用-->“选择性粘贴”-->“数值”进行粘贴，这样不会改变本页格式。注意：本页已设定好格式，"
    "不要轻易改变，例如在录入日期时一定要严格按照标准日期格式，否则将影响底稿中的评估价值。 \n\n"
    "    第二步：录入后即可进入生成底稿，请点击本页表左上角的几个功能按钮，顺序为，-->“选中底稿”"
    "-->“生成底稿”或“生成调查表”-->“清空本页”；点击“选中底稿”本表上编号列便会自动生成；"
    "点击“生成底稿”系统便会自动执行您录入的信息生成底稿；余下功能以此类推，但需要注意的是，"
    "点击“清空本页”会将所有的基本参数和之前已生成的底稿、调查表全部清空，这样方便您重新录入数据，"
    "在删除前请谨慎！\n\n"
    "    生成后的底稿完整性完全依赖于您录入本页底稿基础信息，全面详细的基础信息生成的底稿才能更完整。";

TEST(Instructions, HelpShowsItsMessageEvenWithNoWorkbookOpen) {
  // The host holds no workbook, so help must not depend on the marker check.
  fixtures::processHostWith(nullptr);
  fixtures::ScriptedBoxes boxes;
  boxes->answer(ui::Answer::Ok);
  EXPECT_EQ(commands::callPosition(43), com::kOk);
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, kHelpText);
  EXPECT_EQ(boxes->shown()[0].title, "如何生成底稿提示");
  EXPECT_EQ(boxes->shown()[0].style, 43);
}

TEST(Instructions, BzsmSelectsTheInstructionsSheetOfASystemWorkbook) {
  auto& app = fixtures::processHostWith(fixtures::systemWorkbook());
  fixtures::ScriptedBoxes boxes;
  EXPECT_EQ(commands::callPosition(22), com::kOk);
  EXPECT_EQ(app.activeSheet().name(), "说明");

  // Without the sheet nothing happens, and nobody is told.
  auto& again = fixtures::processHostWith(nullptr);
  // The workbook carries the marker in cs D1 (row 1, column 4), so it passes the check but has no
  // instructions sheet.
  auto withoutInstructions = std::make_unique<engine::Workbook>();
  withoutInstructions->addSheet("首页");
  withoutInstructions->addSheet("cs").setValue({1, 4}, engine::Value::text(core::model::kWorkbookMarker));
  again.adopt(std::move(withoutInstructions));
  EXPECT_EQ(commands::callPosition(22), com::kOk);
  EXPECT_EQ(again.activeSheet().name(), "首页");
  EXPECT_TRUE(boxes->shown().empty());
}

TEST(Startup, HidesTheParameterSheetsAndProtectsTheStructureWhateverSheetIsActive) {
  // The same result is required whichever of the three sheets is active when startup runs.
  for (const char* active : {"首页", "机器设备参数表", "交通车辆参数表"}) {
    SCOPED_TRACE(active);
    auto& app = fixtures::processHostWith(fixtures::systemWorkbook());
    app.worksheets(active).select();
    fixtures::ScriptedBoxes boxes;
    ASSERT_EQ(commands::callPosition(8), com::kOk);
    host::Workbook& book = app.activeWorkbook();
    for (auto sheet : kParameterSheets) EXPECT_FALSE(book.worksheet(sheet).visible()) << sheet;
    EXPECT_TRUE(book.protectStructure());
    // A wrong password is rejected while protectionPassword unlocks the structure, which shows the
    // protection used that password.
    EXPECT_THROW(book.unprotect("not the password"), host::Error);
    EXPECT_NO_THROW(book.unprotect(core::protectionPassword()));
    // Screen updating must be back on when the command returns.
    EXPECT_TRUE(app.screenUpdating());
    EXPECT_TRUE(boxes->shown().empty());
  }
}

TEST(Startup, StopsAtTheFirstMissingSheetAndReturnsTheFailure) {
  auto& app = fixtures::processHostWith(nullptr);
  auto partial = std::make_unique<engine::Workbook>();
  partial->addSheet("首页");
  // Startup hides the parameter sheets in order. Here 机器设备参数表 is hidden, 进口设备参数表 is missing so the
  // command fails, 交通车辆参数表 is left visible, and the structure is never protected.
  partial->addSheet("机器设备参数表");
  partial->addSheet("交通车辆参数表");
  app.adopt(std::move(partial));
  EXPECT_EQ(commands::callPosition(8), com::kFail);
  const auto error = com::takeErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->source, "papergen.Class1.qidongshiyincangcanshubiao");
  EXPECT_NE(error->description.find("进口设备参数表"), std::string::npos) << error->description;
  host::Workbook& b = app.activeWorkbook();
  EXPECT_FALSE(b.worksheet("机器设备参数表").visible());
  EXPECT_TRUE(b.worksheet("交通车辆参数表").visible()) << "steps after the failure do not run";
  EXPECT_FALSE(b.protectStructure());
}

TEST(Startup, ProtectsWithThePasswordSetting) {
  ::setenv("PAPERGEN_PROTECTION_PASSWORD", "另一个口令", 1);
  auto& app = fixtures::processHostWith(fixtures::systemWorkbook());
  // The variable is unset before the status is asserted, so a failed assertion cannot leave it set
  // for later tests.
  const com::Status status = commands::callPosition(8);
  ::unsetenv("PAPERGEN_PROTECTION_PASSWORD");
  ASSERT_EQ(status, com::kOk);
  EXPECT_THROW(app.activeWorkbook().unprotect(core::protectionPassword()), host::Error);
  EXPECT_NO_THROW(app.activeWorkbook().unprotect("另一个口令"));
}

// The template sits beside the library (the build puts it there before this test); each call
// makes a new workbook from it, the host is shown and nobody is asked anything.
TEST(NewWorkbook, OpensTheTemplateBesideTheLibraryAsANewWorkbook) {
  EXPECT_TRUE(fs::exists(core::libraryFolder() / "libpapergen.so"));
  // fs::u8path reads the literal as UTF-8, so the non-ASCII template name compares correctly.
  EXPECT_EQ(core::templatePath(), core::libraryFolder() / fs::u8path("鹿岗设备评估底稿.xlt"));
  ASSERT_TRUE(fs::exists(core::templatePath())) << core::templatePath();
  auto& app = fixtures::processHostWith(nullptr);
  fixtures::ScriptedBoxes boxes;
  // The template's bytes are compared before and after, to show it is opened as a template and
  // never written.
  const std::string before = test_support::readFile(core::templatePath());
  EXPECT_EQ(commands::callPosition(9), com::kOk);
  EXPECT_EQ(commands::callPosition(9), com::kOk);
  EXPECT_TRUE(app.visible());
  ASSERT_EQ(app.workbookCount(), 2u);
  // The new workbooks are numbered 1 and 2 in the order they were made. The second has no path
  // because it was never saved.
  EXPECT_EQ(app.workbook(0).name(), "鹿岗设备评估底稿1");
  EXPECT_EQ(app.workbook(1).name(), "鹿岗设备评估底稿2");
  EXPECT_TRUE(app.workbook(1).path().empty());
  EXPECT_EQ(test_support::readFile(core::templatePath()), before);
}

// Every front end makes a workbook through xinjian, and each gets protections salted afresh:
// the template's salts would otherwise be shared by every workbook made from it.
TEST(NewWorkbook, GivesTheNewWorkbookSaltsOfItsOwn) {
  auto& app = fixtures::processHostWith(nullptr);
  fixtures::ScriptedBoxes boxes;
  app.open(core::templatePath());
  const engine::Workbook& shipped = app.model(app.workbook(0));
  ASSERT_TRUE(shipped.isStructureProtected());
  // The shipped salt is copied before xinjian runs. The new workbook must have a different salt,
  // yet still verify against the protection password.
  const std::string shippedSalt = shipped.protection().password.saltValue;
  ASSERT_EQ(commands::callPosition(9), com::kOk);
  const engine::Workbook& made = app.model(app.activeWorkbook());
  EXPECT_NE(made.protection().password.saltValue, shippedSalt);
  EXPECT_TRUE(engine::verifyPassword(made.protection().password, core::protectionPassword()));
}

}  // namespace
