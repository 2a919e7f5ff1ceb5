/*
 * Tests RegistryStore, a key tree kept in a file. Lookups ignore case, and values with quotes,
 * backslashes and control characters survive formatRegistry and parseRegistry. It also checks that
 * whole keys can be removed, that parse errors name their line, and that an edit that throws
 * writes nothing. Finally, two processes updating one file under its lock lose no writes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/com/registry_store.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using com::RegistryError;
using com::RegistryKey;
using com::RegistryStore;

namespace {

class Registry : public ::testing::Test {
protected:
  test_support::TempFolder folder_{"papergen-registry"};
  fs::path dir_ = folder_.path();
};

TEST_F(Registry, KeepsKeysAndValuesAcrossWritesWithoutRegardToCase) {
  RegistryStore store(dir_ / "sub" / "registry");  // the folder is made on the first write
  // A store whose file does not exist yet reads as an empty root.
  EXPECT_EQ(store.read(), RegistryKey{});
  store.update([](RegistryKey& root) {
    auto& k = root.create("HKEY_CLASSES_ROOT\\papergen.Class1\\CLSID");
    k.values[""] = "{31C04369-805A-404C-9C08-D1E4B2E47375}";
    root.create("HKEY_CLASSES_ROOT\\Empty");
    root.create("HKEY_CLASSES_ROOT\\Odd").values["quote\"and\\slash"] = "line\nbreak\t\"x\"";
  });
  EXPECT_EQ(store.value("hkey_classes_root\\PAPERGEN.CLASS1\\clsid"),
            "{31C04369-805A-404C-9C08-D1E4B2E47375}");
  const RegistryKey root = store.read();
  ASSERT_TRUE(root.find("HKEY_CLASSES_ROOT\\Empty"));
  EXPECT_EQ(root.find("HKEY_CLASSES_ROOT\\Odd")->values.at("quote\"and\\slash"), "line\nbreak\t\"x\"");
  // Formatting the tree and parsing the text back gives the same tree, escapes included.
  EXPECT_EQ(com::parseRegistry(com::formatRegistry(root), "again"), root);

  store.update([](RegistryKey& r) { EXPECT_TRUE(r.remove("HKEY_CLASSES_ROOT\\papergen.Class1")); });
  EXPECT_FALSE(store.value("HKEY_CLASSES_ROOT\\papergen.Class1\\CLSID"));
  EXPECT_TRUE(store.read().find("HKEY_CLASSES_ROOT\\Empty"));
  // Only the registry file and its lock remain: no temporary file is left behind.
  std::size_t files = 0;
  // The registry and its lock make 2 regular files, so a temporary file left by an update would
  // raise the count.
  for (const auto& e : fs::directory_iterator(dir_ / "sub")) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);
}

TEST_F(Registry, NamesTheLineOfADamagedFile) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text is parsed under the name "f", so errors begin "f:<line>:". A leading comment line
  // still counts, which puts the unclosed key line at 2.
  const Case cases[] = {
      {"@=\"x\"\n", "f:1: a value before the first key"},
      {"; c\n[A\\B\n", "f:2: a key line must end with ']'"},
      {"[A\\\\B]\n", "f:1: bad registry key path"},
      {"[A]\n\"n\"=\"open\n", "f:2: unterminated string"},
      {"[A]\n\"n\" \"v\"\n", "f:2: expected '=' after the value name"},
      {"[A]\n@=\"v\" junk\n", "f:2: unexpected text after the value"},
      {"[A]\n@=\"\\q\"\n", "f:2: unknown escape \\q"},
  };
  for (const auto& c : cases) {
    try {
      com::parseRegistry(c.text, "f");
      ADD_FAILURE() << c.text;
    } catch (const RegistryError& e) {
      // rfind at position 0 checks that the message begins with the expected text and lets more
      // follow.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
  // An edit that fails writes nothing.
  RegistryStore store(dir_ / "registry");
  store.update([](RegistryKey& r) { r.create("K").values["v"] = "1"; });
  // The edit sets v to 2 before it throws, yet the stored value stays 1.
  EXPECT_THROW(store.update([](RegistryKey& r) {
    r.create("K").values["v"] = "2";
    throw RegistryError("stop");
  }),
               RegistryError);
  EXPECT_EQ(store.value("K", "v"), "1");
}

// Two processes write at once, each read-modify-writing its own values many times; with the
// lock neither loses the other's changes, and the file is whole after every write.
TEST_F(Registry, SurvivesAConcurrentWriter) {
  const fs::path file = dir_ / "registry";
  constexpr int kWrites = 60;
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    // Each child writes kWrites values under its own key and reports any exception through its
    // exit status, which the parent checks after waitpid.
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      int status = 0;
      try {
        RegistryStore store(file);
        for (int i = 0; i < kWrites; ++i)
          store.update([&](RegistryKey& r) {
            r.create("HKEY_CLASSES_ROOT\\writer" + std::to_string(w)).values[std::to_string(i)] = "x";
          });
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
  }
  // Meanwhile this process reads: every read sees a whole file.
  RegistryStore reader(file);
  // Reads made while the writers run must never throw, so none of them sees a partly written file.
  for (int i = 0; i < 200; ++i) EXPECT_NO_THROW(reader.read());
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RegistryKey root = reader.read();
  for (int w = 0; w < 2; ++w) {
    const RegistryKey* key = root.find("HKEY_CLASSES_ROOT\\writer" + std::to_string(w));
    ASSERT_TRUE(key);
    // A full 60 values under each writer's key shows that no read-modify-write dropped the other
    // writer's update.
    EXPECT_EQ(key->values.size(), static_cast<std::size_t>(kWrites)) << "writer " << w;
  }
}

}  // namespace
