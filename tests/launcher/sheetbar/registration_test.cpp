// `sheetbar --register`, which every start of the launcher runs without waiting: the command
// library beside the launcher is registered, and the desktop's system-information program is
// recorded for the about box.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "launcher/system_information.h"
#include "platform/com/registry_store.h"

namespace fs = std::filesystem;

namespace {

TEST(Registration, RegistersTheLibraryAndRecordsTheSystemInformationProgram) {
  const fs::path dir = fs::temp_directory_path() / ("sheetbar-register-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  const fs::path sysinfo = dir / "bin" / "hardinfo";
  std::ofstream(sysinfo) << "#!/bin/sh\n";
  fs::permissions(sysinfo, fs::perms::owner_all);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("PAPERGEN_REGISTRY", (dir / "registry").c_str(), 1);
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    ::execl(PAPERGEN_SHEETBAR, PAPERGEN_SHEETBAR, "--register", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  com::RegistryStore store(dir / "registry");
  const auto clsid = store.value("HKEY_CLASSES_ROOT\\papergen.Class1\\CLSID");
  ASSERT_TRUE(clsid);
  const auto library = store.value("HKEY_CLASSES_ROOT\\CLSID\\" + *clsid + "\\InprocServer32");
  ASSERT_TRUE(library);
  EXPECT_EQ(fs::path(*library).parent_path(), fs::canonical(fs::path(PAPERGEN_SHEETBAR).parent_path()))
      << "the library beside the launcher";
  EXPECT_EQ(launcher::findSystemInformation(store), sysinfo);
  fs::remove_all(dir);
}

}  // namespace
