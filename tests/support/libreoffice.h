#pragma once
// LibreOffice Calc, headless, as the interop tests use it: whether it is installed (and what a
// test does when it is not), a profile
// of the test's own that recalculates every formula on load (so the values it reports are its
// own and not the cached results we wrote), a file converted into another format, and the CSV
// it writes read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace test_support {

inline bool haveProgram(const std::string& name) {
  return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}
inline bool haveSoffice() { return haveProgram("soffice"); }
inline bool havePythonUno() { return std::system("/usr/bin/python3 -c 'import uno' >/dev/null 2>&1") == 0; }

// CI=true: the run is CI's, whose machine must have what every test needs.
inline bool onCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

}  // namespace test_support

// What a LibreOffice test needs is missing (`what`: "soffice", "python3-uno"): on a developer's
// machine the test is skipped; under CI=true it fails with this one line, so that a CI machine
// without the office cannot pass in silence. For a test's body or SetUp(), which it leaves.
#define PAPERGEN_NEED(present, what)                                                          \
  do {                                                                                        \
    if (!(present)) {                                                                         \
      if (test_support::onCi())                                                               \
        GTEST_FAIL() << (what) << " is missing, and CI=true needs it (scripts/setup --test)"; \
      GTEST_SKIP() << (what) << " is missing";                                                \
    }                                                                                         \
  } while (false)

namespace test_support {

inline std::filesystem::path makeLibreOfficeProfile(const TempFolder& dir) {
  std::filesystem::path user = dir / "profile" / "user";
  std::filesystem::create_directories(user);
  std::ofstream(user / "registrymodifications.xcu")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
         "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
         "<prop oor:name=\"ODFRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
         "</oor:items>\n";
  return dir / "profile";
}

// Runs a shell command and returns what it printed.
inline std::string runCommand(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// Converts `file` with LibreOffice into the folder "converted" of `dir`; returns that folder.
// The office runs with the profile of `dir`, so it meets no other office on the machine.
inline std::filesystem::path convertWithLibreOffice(const TempFolder& dir, const std::filesystem::path& file,
                                                    const std::string& filter) {
  std::filesystem::path out = dir / "converted";
  std::filesystem::create_directories(out);
  const std::string command = "timeout 180 soffice --headless --norestore -env:UserInstallation=file://" +
                              makeLibreOfficeProfile(dir).string() + " --convert-to '" + filter +
                              "' --outdir '" + out.string() + "' '" + file.string() + "' 2>&1";
  const std::string log = runCommand(command);
  EXPECT_FALSE(std::filesystem::is_empty(out)) << command << "\n" << log;
  return out;
}

// Converts `file` and returns the converted file of the same stem with `extension`.
inline std::filesystem::path convertWithLibreOffice(const TempFolder& dir, const std::filesystem::path& file,
                                                    const std::string& filter, const std::string& extension) {
  std::filesystem::path result =
      convertWithLibreOffice(dir, file, filter) / (file.stem().string() + "." + extension);
  EXPECT_TRUE(std::filesystem::exists(result)) << result;
  return result;
}

// The CSV export filter: comma, double quotes, UTF-8, raw values (not as shown). `sheet` picks
// the sheet, 1 for the first; -1 writes every sheet into "<stem>-<sheet name>.csv".
inline std::string csvFilter(int sheet = 0) {
  std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false";
  if (sheet != 0) filter += ",false," + std::to_string(sheet);
  return filter;
}

// Sheet `sheet` (counted from 1 in tab order) of `file` as CSV of its values, as LibreOffice
// computes them; the CSV lands in `folder`/`name`. Empty when the conversion failed; `log`
// then says why.
inline std::filesystem::path libreOfficeCsv(const TempFolder& folder, const std::filesystem::path& file,
                                            int sheet, const std::string& name, std::string& log) {
  const std::filesystem::path out = folder / name;
  std::filesystem::create_directories(out);
  const std::string command = "timeout 240 soffice --headless --norestore -env:UserInstallation=file://" +
                              makeLibreOfficeProfile(folder).string() + " --convert-to '" + csvFilter(sheet) +
                              "' --outdir '" + out.string() + "' '" + file.string() + "' 2>&1";
  log = command + "\n" + runCommand(command);
  // A chosen sheet comes out as "<stem>-<sheet name>.csv": the one file in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(out))
    if (entry.path().extension() == ".csv") return entry.path();
  return {};
}

inline std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  const std::string text = readFile(file);
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field), field.clear();
    } else if (c == '\n') {
      row.push_back(field), field.clear();
      rows.push_back(row), row.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) row.push_back(field), rows.push_back(row);
  return rows;
}

}  // namespace test_support
