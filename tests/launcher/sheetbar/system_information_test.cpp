// Where the about box finds the system-information program, and what registration records.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "launcher/system_information.h"

namespace fs = std::filesystem;

namespace {

class SystemInformation : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sheetbar-sysinfo-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);  // a desktop with only what the test puts there
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  fs::path program(const std::string& name) {
    fs::path p = dir_ / "bin" / name;
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  com::RegistryStore store() { return com::RegistryStore(dir_ / "registry"); }
  std::optional<std::string> recorded() {
    return launcher::readRegistryValue(store(), launcher::kSystemInformationKey,
                                       launcher::kSystemInformationPath);
  }

  fs::path dir_;
  std::string savedPath_;
};

TEST_F(SystemInformation, RegistrationRecordsTheDesktopsProgramAndForgetsOneGone) {
  auto s = store();
  launcher::recordSystemInformation(s);
  EXPECT_EQ(recorded(), std::nullopt) << "nothing installed, nothing recorded";

  const fs::path hardinfo = program("hardinfo");
  launcher::recordSystemInformation(s);
  EXPECT_EQ(recorded(), hardinfo.string());
  EXPECT_EQ(launcher::findSystemInformation(s), hardinfo);

  // A program someone recorded stays while it is installed, even when another is found.
  const fs::path chosen = program("my-sysinfo");
  s.update([&](com::RegistryKey& r) {
    r.create(launcher::kSystemInformationKey).values["PATH"] = chosen.string();
  });
  launcher::recordSystemInformation(s);
  EXPECT_EQ(recorded(), chosen.string());

  fs::remove(chosen);
  fs::remove(hardinfo);
  launcher::recordSystemInformation(s);
  EXPECT_EQ(recorded(), std::nullopt) << "a record of a program gone is removed";
}

TEST_F(SystemInformation, ADamagedStoreHoldsNothing) {
  std::ofstream(dir_ / "registry") << "[HKEY_LOCAL_MACHINE\n\"PATH\"=\n";
  EXPECT_EQ(launcher::findSystemInformation(store()), std::nullopt);
}

}  // namespace
