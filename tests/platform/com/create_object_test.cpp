/*
 * Checks the status and message createObject reports when the registry does not lead to a loadable
 * class: an unknown ProgID, a CLSID value that is no GUID, a GUID with no InprocServer32 entry,
 * and a library path that cannot be loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/com/create_object.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// Turns the CreateError thrown by createObject into its status and copies its message when one is
// asked for; a successful creation gives kOk.
com::Status createStatus(const com::RegistryStore& registry, std::string_view progId,
                         std::string* message = nullptr) {
  try {
    com::createObject(progId, registry);
    return com::kOk;
  } catch (const com::CreateError& e) {
    if (message) *message = e.what();
    return e.status();
  }
}

// What a caller gets when the registry does not lead to a loadable class.
TEST(CreateObject, SaysWhyAnObjectCannotBeMade) {
  const test_support::TempFolder folder("papergen-create");
  const fs::path file = folder / "registry";
  com::RegistryStore registry(file);
  EXPECT_EQ(createStatus(registry, "papergen.Class1"), com::kInvalidClassString);
  registry.update([](com::RegistryKey& r) {
    r.create("HKEY_CLASSES_ROOT\\bad.Guid\\CLSID").values[""] = "not-a-guid";
    r.create("HKEY_CLASSES_ROOT\\no.Library\\CLSID").values[""] = "{00000000-0000-0000-0000-000000000001}";
    r.create("HKEY_CLASSES_ROOT\\gone.Library\\CLSID").values[""] = "{00000000-0000-0000-0000-000000000002}";
    r.create("HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000002}\\InprocServer32").values[""] =
        "/nonexistent/libgone.so";
  });
  std::string message;
  EXPECT_EQ(createStatus(registry, "bad.Guid"), com::kInvalidClassString);
  // This CLSID is a valid GUID but has no key under CLSID, so it counts as not registered rather
  // than failed.
  EXPECT_EQ(createStatus(registry, "no.Library"), com::kClassNotRegistered);
  EXPECT_EQ(createStatus(registry, "gone.Library", &message), com::kFail);
  EXPECT_NE(message.find("cannot load /nonexistent/libgone.so"), std::string::npos) << message;
}

}  // namespace
