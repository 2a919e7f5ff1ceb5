/*
 * Checks the command object against a hand-written table of its 38 positions (7 to 44). It calls
 * each position through CreateObject, both by position and by name, on a workbook without the
 * system marker. It also checks case-insensitive name lookup, registration, and when the library
 * may unload. Each test points PAPERGEN_REGISTRY at a registry file in its own temporary folder,
 * so registration never touches another test's keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "library/commands/class1.h"
#include "library/commands/exports.h"
#include "library/commands/method_table.h"
#include "library/core/commands.h"
#include "library/core/library_files.h"
#include "library/core/prologue.h"
#include "platform/com/create_object.h"
#include "platform/com/error_info.h"
#include "tests/library/fixtures.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using core::Marker;

namespace {

// What a method does on a workbook that is not a system workbook, once it is built: a message
// method refuses with the box, a silent one refuses without a word (the caller still learns of
// the refusal); the methods that do not check do their own work (Nothing: done without a word;
// Unchecked: nothing this test can tell in general).
enum class Effect { Nothing, Refused, RefusalBox, HelpBox, Fails, FailsWithoutSettings, Unchecked };

// One position of the interface: what it is bound to, which marker check it runs, and what a call
// to it does on a foreign workbook.
struct Row {
  int position;
  const char* name;  // "" for a reserved position
  Marker marker;
  Effect onForeignWorkbook;
};

// The interface's table as callers bind to it, written out independently of the code's table.
const Row kTable[] = {
    {7, "", Marker::None, Effect::Nothing},
    {8, "qidongshiyincangcanshubiao", Marker::None, Effect::Fails},  // the sheets to hide are missing
    {9, "xinjian", Marker::None, Effect::Nothing},
    {10, "kuaisutiaozhuan", Marker::Message, Effect::RefusalBox},
    {11, "qbxzdg", Marker::Message, Effect::RefusalBox},
    {12, "xzdg", Marker::Message, Effect::FailsWithoutSettings},  // its read of cs B3 comes first
    {13, "yincanghz", Marker::None, Effect::Unchecked},
    {14, "sdlk", Marker::Message, Effect::RefusalBox},
    {15, "quxiaobaohao", Marker::Message, Effect::RefusalBox},
    {16, "quxiaobaohao1", Marker::Message, Effect::RefusalBox},
    {17, "tddg", Marker::Message, Effect::RefusalBox},
    {18, "tiaozhengliekuan", Marker::Silent, Effect::Refused},
    {19, "biaogehuanzhi", Marker::Message, Effect::RefusalBox},
    {20, "", Marker::None, Effect::Nothing},
    {21, "baohu", Marker::None, Effect::Unchecked},
    {22, "bzsm", Marker::Message, Effect::RefusalBox},
    {23, "xuanzhongshebeidigao", Marker::Silent, Effect::Refused},
    {24, "shengchengjiqishebeidigao", Marker::Silent, Effect::Refused},
    {25, "shengchengshebeiyucheliangdigao", Marker::Silent, Effect::Refused},
    {26, "qingkongjiqishebeidigao", Marker::Silent, Effect::Refused},
    {27, "xspapergencs", Marker::Message, Effect::RefusalBox},
    {28, "xsjksbdgcs", Marker::Message, Effect::RefusalBox},
    {29, "xsjtdgcs", Marker::Message, Effect::RefusalBox},
    {30, "xzgcsb", Marker::Silent, Effect::Refused},
    {31, "xzgcsb1", Marker::None, Effect::Unchecked},
    {32, "scgcsbdg", Marker::Silent, Effect::Refused},
    {33, "sczkdcb", Marker::Silent, Effect::Refused},
    {34, "qkgcdg1", Marker::Silent, Effect::Refused},
    {35, "xzjksbdg", Marker::Silent, Effect::Refused},
    {36, "scjksbdg", Marker::Silent, Effect::Refused},
    {37, "qkjkdg", Marker::Silent, Effect::Refused},
    {38, "xzyssbdg", Marker::Silent, Effect::Refused},
    {39, "Ascyssbdg", Marker::Silent, Effect::Refused},
    {40, "xzcedcb", Marker::None, Effect::Unchecked},
    {41, "Asccldcb", Marker::Silent, Effect::Refused},
    {42, "Aqkjtdg", Marker::Silent, Effect::Refused},
    {43, "帮助", Marker::None, Effect::HelpBox},
    {44, "", Marker::None, Effect::Nothing},
};

// Each test gets a registry file of its own.
class Class1 : public ::testing::Test {
protected:
  // The variable is set with overwrite on and unset in TearDown, so no later test inherits this
  // test's registry path.
  void SetUp() override { ::setenv("PAPERGEN_REGISTRY", registry_.c_str(), 1); }
  void TearDown() override { ::unsetenv("PAPERGEN_REGISTRY"); }
  test_support::TempFolder folder_{"papergen-class1"};
  fs::path registry_ = folder_ / "registry";
};

TEST_F(Class1, TableHoldsEveryMethodAtItsFixedPosition) {
  // With equal sizes and every listed position found, the table holds exactly positions 7 to 44.
  // Positions 6 and 45, just outside that range, must be absent.
  ASSERT_EQ(commands::kMethods.size(), std::size(kTable));
  for (const Row& row : kTable) {
    const commands::Method* m = commands::methodAt(row.position);
    ASSERT_TRUE(m) << row.position;
    EXPECT_EQ(m->name, row.name) << row.position;
    EXPECT_EQ(m->marker, row.marker) << row.position;
  }
  EXPECT_FALSE(commands::methodAt(6));
  EXPECT_FALSE(commands::methodAt(45));
}

// As the launcher does: CreateObject, one call by position, release. Late-bound callers reach
// the same method by its name. A command not available yet answers so, by name.
TEST_F(Class1, EachPositionReachesItsMethodThroughCreateObject) {
  // Registration comes first, because createObject by ProgID resolves the class through the
  // registry.
  ASSERT_EQ(DllRegisterServer(), com::kOk);
  for (const Row& row : kTable) {
    SCOPED_TRACE("position " + std::to_string(row.position));
    // A method still bound to notBuilt answers kNotImplemented whatever the table says. Its effect
    // is therefore forced to Unchecked, and only the !built branch judges it.
    const bool built = commands::methodAt(row.position)->run != &commands::notBuilt;
    const Effect effect = built ? row.onForeignWorkbook : Effect::Unchecked;
    // Each position gets a fresh host holding a foreign workbook, so one call's changes cannot
    // reach the next.
    fixtures::processHostWith(fixtures::foreignWorkbook());
    std::vector<std::string> unexpected;
    // Any box that has no scripted answer is collected here. The list is only checked for
    // positions whose effect is known.
    ui::ScriptedPrompter boxes([&](const std::string& what) { unexpected.push_back(what); });
    ui::installPrompter(&boxes);
    // The prompter lives on this iteration's stack, so it must be uninstalled before boxes is
    // destroyed.
    struct Uninstall {
      ~Uninstall() { ui::installPrompter(nullptr); }
    } uninstall;  // also when an assertion ends the test early
    // Answers are queued only for the effects that show a box. For the other effects, any box
    // falls through to unexpected.
    if (effect == Effect::RefusalBox || effect == Effect::HelpBox)
      boxes.answer(ui::Answer::Ok).answer(ui::Answer::Ok);  // by position, then by name

    com::ObjectRef object = com::createObject("papergen.Class1");
    const com::Status byPosition = com::callByPosition(object.get(), row.position);
    // The error info is read right after the call by position, before the call by name can replace
    // it.
    const auto error = com::takeErrorInfo();
    // The count is kept so the call by name can be expected to show the same number of boxes
    // again.
    const std::size_t shownByPosition = boxes.shown().size();

    if (!built) {
      EXPECT_EQ(byPosition, com::kNotImplemented);
      ASSERT_TRUE(error);
      // For example, an unbuilt method named xzgcsb1 at position 31 must be described as "xzgcsb1
      // (position 31) is a command not available yet".
      EXPECT_EQ(error->description, std::string(row.name) + " (position " + std::to_string(row.position) +
                                        ") is a command not available yet");
      EXPECT_EQ(shownByPosition, 0u);
    } else if (effect == Effect::Fails) {
      EXPECT_EQ(byPosition, com::kFail);
      ASSERT_TRUE(error);
      // Position 8 fails on the first sheet it cannot find, and its description names that sheet.
      EXPECT_NE(error->description.find("机器设备参数表"), std::string::npos) << error->description;
    } else if (effect == Effect::FailsWithoutSettings) {
      EXPECT_EQ(byPosition, com::kFail);
      ASSERT_TRUE(error);
      // The failure comes from the read of the cs sheet, before any marker check, so no refusal
      // box appears.
      EXPECT_NE(error->description.find("'cs'"), std::string::npos) << error->description;
      EXPECT_EQ(shownByPosition, 0u);
    } else if (effect != Effect::Unchecked) {
      // Refused and RefusalBox both answer kRefused and carry the notAppraisalWorkbook reason.
      // Nothing and HelpBox answer kOk.
      const bool refused = effect == Effect::Refused || effect == Effect::RefusalBox;
      EXPECT_EQ(byPosition, refused ? commands::kRefused : com::kOk);
      if (refused) {
        EXPECT_EQ(error ? error->description : "", core::notAppraisalWorkbook().reason());
      }
      // Nothing and Refused show no box; RefusalBox and HelpBox show one.
      EXPECT_EQ(shownByPosition, effect == Effect::Nothing || effect == Effect::Refused ? 0u : 1u);
      // The guard on the count keeps a missing box from indexing past the end; the count check
      // above reports it instead.
      if (effect == Effect::RefusalBox && shownByPosition == 1) {
        EXPECT_EQ(boxes.shown()[0].text, "非法的设备底稿表格！  ");
        EXPECT_EQ(boxes.shown()[0].title, "提示");
        EXPECT_EQ(boxes.shown()[0].style, 48);
      }
      if (effect == Effect::HelpBox && shownByPosition == 1) {
        EXPECT_EQ(boxes.shown()[0].title, "如何生成底稿提示");
      }
    }

    // Reserved positions have an empty name, so they cannot be reached by name.
    if (*row.name != '\0') {
      std::int32_t id = 0;
      ASSERT_EQ(com::idOfName(object.get(), row.name, &id), com::kOk);
      EXPECT_EQ(id, row.position);
      if (effect != Effect::Unchecked) {
        com::ExceptionInfo exception;
        const com::Status byName = com::invoke(object.get(), id, &exception);
        // A call through invoke may report a failure as kException, with the real status in the
        // exception info. That status is unwrapped so it can be compared with the call by
        // position; for example, kException carrying kRefused matches kRefused.
        EXPECT_EQ(byName == com::kException ? exception.status : byName, byPosition);
        // The second call shows its box again, so one box becomes two, and none stays none.
        EXPECT_EQ(boxes.shown().size(), 2 * shownByPosition) << "by name shows what by position showed";
      }
    }
    if (effect != Effect::Unchecked) {
      // gtest streams the message only when the expectation fails, so front() is read only when
      // the list is not empty.
      EXPECT_TRUE(unexpected.empty()) << unexpected.front();
      // Nothing pending means every queued answer was used, so both calls showed their box.
      EXPECT_EQ(boxes.pending(), 0u);
    }
  }
}

TEST_F(Class1, LateBindingMatchesNamesInAnyCaseAndRefusesOthers) {
  // The object is made straight from DllGetClassObject and the class id, so these lookups do not
  // depend on registration.
  com::ObjectRef object = com::createObject(&DllGetClassObject, commands::kClsid);
  std::int32_t id = 0;
  // "XinJian" reaches xinjian at 9, so case is ignored. An empty name is refused even though
  // reserved positions carry "" as their name.
  EXPECT_EQ(com::idOfName(object.get(), "XinJian", &id), com::kOk);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(com::idOfName(object.get(), "帮助", &id), com::kOk);
  EXPECT_EQ(id, 43);
  EXPECT_EQ(com::idOfName(object.get(), "reserved", &id), com::kUnknownName);
  EXPECT_EQ(com::idOfName(object.get(), "", &id), com::kUnknownName);
  com::ExceptionInfo exception;
  // 45 lies one past the last position.
  EXPECT_EQ(com::invoke(object.get(), 45, &exception), com::kMemberNotFound);
  com::Interface* other = nullptr;
  // Asking for the object's own interface gives back the same pointer, which is released at once.
  // The class-factory interface is not offered.
  EXPECT_EQ(com::queryInterface(object.get(), commands::kIid, &other), com::kOk);
  EXPECT_EQ(other, object.get());
  com::release(other);
  EXPECT_EQ(com::queryInterface(object.get(), com::kIidClassFactory, &other), com::kNoInterface);
}

TEST_F(Class1, ReservedPositionsChangeNothing) {
  auto& app = fixtures::processHostWith(fixtures::systemWorkbook());
  app.worksheets("说明").select();
  // No answer is queued, so any box at a reserved position would go unanswered.
  fixtures::ScriptedBoxes boxes;
  com::ObjectRef object = com::createObject(&DllGetClassObject, commands::kClsid);
  for (int position : {7, 20, 44}) EXPECT_EQ(com::callByPosition(object.get(), position), com::kOk);
  EXPECT_TRUE(boxes->shown().empty());
  // saved() still true means the workbook was not changed. The active sheet and the workbook count
  // confirm that nothing else moved.
  EXPECT_TRUE(app.activeWorkbook().saved());
  EXPECT_EQ(app.activeSheet().name(), "说明");
  EXPECT_EQ(app.workbookCount(), 1u);
}

TEST_F(Class1, RegistrationWritesAndRemovesItsKeysOnly) {
  com::RegistryStore store(registry_);
  // An unrelated key is seeded first, to show that unregistering removes only this library's keys.
  store.update([](com::RegistryKey& r) { r.create("HKEY_CLASSES_ROOT\\other.Thing").values[""] = "kept"; });

  ASSERT_EQ(DllRegisterServer(), com::kOk);
  const std::string clsid = "{31C04369-805A-404C-9C08-D1E4B2E47375}";
  EXPECT_EQ(store.value("HKEY_CLASSES_ROOT\\papergen.Class1\\CLSID"), clsid);
  const auto library = store.value("HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32");
  ASSERT_TRUE(library);
  // The in-process server entry must point at the library file in core::libraryFolder, and that
  // file must exist.
  EXPECT_EQ(fs::path(*library), core::libraryFolder() / "libpapergen.so");
  EXPECT_TRUE(fs::exists(*library));
  EXPECT_EQ(store.value("HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\ProgID"), "papergen.Class1");
  EXPECT_EQ(store.value("HKEY_CLASSES_ROOT\\Interface\\{F576466E-AC04-4B92-A66C-B44AF2BBC536}"), "_Class1");
  EXPECT_EQ(store.value("HKEY_CLASSES_ROOT\\TypeLib\\{C0535535-E9BC-40C0-9FE6-4FC65EB26845}\\1.0"),
            "机器设备底稿系统");
  // Registering over keys that are already there must succeed as well.
  ASSERT_EQ(DllRegisterServer(), com::kOk);  // again, as the launcher does at every start

  ASSERT_EQ(DllUnregisterServer(), com::kOk);
  const com::RegistryKey root = store.read();
  const com::RegistryKey* classes = root.find("HKEY_CLASSES_ROOT");
  ASSERT_TRUE(classes);
  EXPECT_FALSE(classes->find("papergen.Class1"));
  EXPECT_FALSE(classes->find("CLSID\\" + clsid));
  EXPECT_FALSE(classes->find("Interface\\{F576466E-AC04-4B92-A66C-B44AF2BBC536}"));
  EXPECT_FALSE(classes->find("TypeLib\\{C0535535-E9BC-40C0-9FE6-4FC65EB26845}"));
  EXPECT_EQ(store.value("HKEY_CLASSES_ROOT\\other.Thing"), "kept");
  // Once the keys are gone, the ProgID no longer resolves.
  EXPECT_THROW(com::createObject("papergen.Class1"), com::CreateError);
}

TEST_F(Class1, LibraryCanUnloadOnlyWhenNoObjectIsAlive) {
  {
    com::ObjectRef object = com::createObject(&DllGetClassObject, commands::kClsid);
    // While an object is alive the library reports that it cannot unload. Once the object leaves
    // the scope, it reports kOk.
    EXPECT_EQ(DllCanUnloadNow(), com::kFalse);
  }
  EXPECT_EQ(DllCanUnloadNow(), com::kOk);
  com::Interface* none = nullptr;
  // The interface id passed where a class id is expected names no class this library serves.
  EXPECT_EQ(DllGetClassObject(&commands::kIid, &com::kIidClassFactory, &none), com::kClassNotAvailable);
}

}  // namespace
