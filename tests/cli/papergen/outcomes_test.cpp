// How a command ends decides what the command line does with the workbook: every command of the
// three asset types, and those of the home directory, run as papergen processes through each way
// they can end. Done and done with warnings save and exit 0; cancelled, unfinished and refused
// exit 1 and leave the file byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/papergen_process.h"

namespace fs = std::filesystem;

namespace {

enum class Ends { Saved, Warned, Left };

struct Case {
  const char* what;
  std::vector<std::string> args;  // after "run BOOK"
  Ends ends;
  const char* says;  // on stderr
  Environment environment = {};
};

struct AssetType {
  const char* name;
  const char* show;  // the method that shows its parameter sheet
  const char* sheet;
  const char* sample;
  std::vector<Case> cases;
};

const std::string kSamples = PAPERGEN_SAMPLES;
// A workbook under another protection password than papergen's: refused before any step, and
// the file left as it was.
const Environment kWrongPassword{{"PAPERGEN_PROTECTION_PASSWORD", "not the workbook's"}};

// The commands of each type through the buttons' dispatch (by caption) and through the type's own
// methods (by name), on a workbook whose rows are filled and selected.
const std::vector<AssetType> kTypes = {
    {"machinery",
     "xspapergencs",
     "机器设备参数表",
     "machinery.csv",
     {
         {"select", {"选中底稿", "--answer", "3", "--yes"}, Ends::Saved, ""},
         {"select from 7.5", {"xzgcsb", "--answer", "7.5", "--yes"}, Ends::Saved, ""},
         {"select from a word", {"选中底稿", "--answer", "abc", "--yes"}, Ends::Left, "refused"},
         {"papers", {"生成底稿", "--yes"}, Ends::Saved, ""},
         {"papers cancelled", {"生成底稿", "--no"}, Ends::Left, "was cancelled"},
         {"surveys", {"生成调查表", "--answer", "OK", "--answer", "20", "--yes"}, Ends::Saved, ""},
         {"surveys cancelled", {"sczkdcb", "--no"}, Ends::Left, "was cancelled"},
         {"surveys from a word",
          {"sczkdcb", "--answer", "OK", "--answer", "x", "--yes"},
          Ends::Left,
          "refused"},
         {"clearing cancelled", {"清空底稿", "--no"}, Ends::Left, "was cancelled"},
         {"clearing", {"qkgcdg1", "--yes"}, Ends::Saved, ""},
         {"select, protection refused",
          {"选中底稿", "--answer", "1", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
         {"papers, protection refused",
          {"生成底稿", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
         {"surveys, protection refused",
          {"sczkdcb", "--answer", "OK", "--answer", "1", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
         {"clearing, protection refused",
          {"清空底稿", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
     }},
    {"imported",
     "xsjksbdgcs",
     "进口设备参数表",
     "imported.csv",
     {
         {"select", {"选中底稿", "--answer", "3", "--yes"}, Ends::Saved, ""},
         {"select from a word", {"xzjksbdg", "--answer", "abc", "--yes"}, Ends::Left, "refused"},
         {"papers", {"生成底稿", "--yes"}, Ends::Saved, ""},
         {"papers cancelled", {"scjksbdg", "--no"}, Ends::Left, "was cancelled"},
         {"no surveys for this type", {"生成调查表", "--yes"}, Ends::Left, "refused"},
         {"clearing cancelled", {"qkjkdg", "--no"}, Ends::Left, "was cancelled"},
         {"clearing", {"清空底稿", "--yes"}, Ends::Saved, ""},
         {"select, protection refused",
          {"选中底稿", "--answer", "1", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
         {"papers, protection refused",
          {"scjksbdg", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
         {"clearing, protection refused",
          {"清空底稿", "--yes"},
          Ends::Left,
          "another password",
          kWrongPassword},
     }},
    {"vehicles",
     "xsjtdgcs",
     "交通车辆参数表",
     "vehicles.csv",
     {
         {"select", {"选中底稿", "--answer", "3", "--yes"}, Ends::Saved, ""},
         {"select from a word", {"xzyssbdg", "--answer", "abc", "--yes"}, Ends::Left, "refused"},
         {"papers", {"生成底稿", "--yes"}, Ends::Saved, ""},
         {"papers cancelled", {"Ascyssbdg", "--no"}, Ends::Left, "was cancelled"},
         {"surveys", {"生成调查表", "--answer", "OK", "--answer", "20", "--yes"}, Ends::Saved, ""},
         {"surveys cancelled", {"Asccldcb", "--no"}, Ends::Left, "was cancelled"},
         {"surveys from a word",
          {"Asccldcb", "--answer", "OK", "--answer", "x", "--yes"},
          Ends::Left,
          "refused"},
         {"survey numbering", {"xzcedcb", "--answer", "5"}, Ends::Saved, ""},
         {"survey numbering from a word", {"xzcedcb", "--answer", "x"}, Ends::Left, "refused"},
         {"clearing cancelled", {"Aqkjtdg", "--no"}, Ends::Left, "was cancelled"},
         {"clearing", {"清空底稿", "--yes"}, Ends::Saved, ""},
         // Its sheets' protection is lifted by the steps, so the failure comes in the command.
         {"papers, protection refused", {"生成底稿", "--yes"}, Ends::Left, "did not finish", kWrongPassword},
         {"surveys, protection refused",
          {"Asccldcb", "--answer", "OK", "--answer", "1", "--yes"},
          Ends::Left,
          "did not finish",
          kWrongPassword},
     }},
};

class Outcomes : public ::testing::Test {
protected:
  Result papergen(const std::vector<std::string>& args, const Environment& env = {}) {
    Environment environment{{"LC_ALL", "C"}, {"LANGUAGE", ""}};
    environment.insert(environment.end(), env.begin(), env.end());
    return runPapergen(folder_.path(), args, "", environment);
  }
  void must(const std::vector<std::string>& args) {
    const Result r = papergen(args);
    ASSERT_EQ(r.status, 0) << args[0] << " " << args.back() << "\n" << r.out << r.err;
  }

  // A new workbook whose parameter sheet of `type` holds the type's sample rows, selected from 1.
  std::string filledBook(const AssetType& type, const std::string& name) {
    std::string book = (folder_ / (name + ".xlsx")).string();
    must({"new", book});
    must({"run", book, type.show, "--yes"});
    must({"fill", book, type.sheet, kSamples + "/" + type.sample, "--at", "C5"});
    must({"set", book, "'首页'!E3", "2023-12-31"});
    must({"run", book, "选中底稿", "--sheet", type.sheet, "--answer", "1", "--yes"});
    return book;
  }

  // Runs `c` on a copy of `book` and checks how it ended.
  void check(const std::string& book, const std::string& sheet, const Case& c) {
    SCOPED_TRACE(c.what);
    const std::string copy = (folder_ / "case.xlsx").string();
    fs::copy_file(book, copy, fs::copy_options::overwrite_existing);
    const std::string before = test_support::readFile(copy);
    std::vector<std::string> args{"run", copy};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--sheet", sheet});
    const Result r = papergen(args, c.environment);
    const bool saved = test_support::readFile(copy) != before;
    switch (c.ends) {
      case Ends::Saved:
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(saved);
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        break;
      case Ends::Warned:
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(saved);
        break;
      case Ends::Left:
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_FALSE(saved) << "the workbook was written";
        EXPECT_EQ(r.err.find("papergen: saved"), std::string::npos) << r.err;
        break;
    }
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }

  test_support::TempFolder folder_{"papergen-outcomes"};
};

TEST_F(Outcomes, EveryAssetCommandSavesOnlyWhatItFinished) {
  for (const AssetType& type : kTypes) {
    SCOPED_TRACE(type.name);
    const std::string book = filledBook(type, type.name);
    for (const Case& c : type.cases) check(book, type.sheet, c);
  }
}

// What a command refuses before it writes anything is refused the same way by every type: a
// parameter sheet with nothing selected, and a row outside the home directory.
TEST_F(Outcomes, RefusalsLeaveTheFileAlone) {
  const std::string fresh = (folder_ / "fresh.xlsx").string();
  must({"new", fresh});
  for (const AssetType& type : kTypes) must({"run", fresh, type.show, "--yes"});
  const std::pair<const char*, const char*> nothingSelected[] = {
      {"scgcsbdg", "机器设备参数表"},  {"sczkdcb", "机器设备参数表"},  {"scjksbdg", "进口设备参数表"},
      {"Ascyssbdg", "交通车辆参数表"}, {"Asccldcb", "交通车辆参数表"},
  };
  for (const auto& [method, sheet] : nothingSelected) {
    SCOPED_TRACE(method);
    check(fresh, sheet, {"nothing selected", {method, "--yes"}, Ends::Left, "no row of"});
  }
  const std::string before = test_support::readFile(fresh);
  const Result r = papergen({"run", fresh, "xzdg", "--sheet", "首页", "--cell", "B2"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("选择超出范围！"), std::string::npos) << r.out;
  EXPECT_EQ(test_support::readFile(fresh), before);
}

// A batch past the 1,023 manual page breaks a sheet can hold: every paper is made and saved, and
// the command line warns, once, of the breaks left out.
TEST_F(Outcomes, ABatchPastTheBreakLimitIsSavedWithAWarning) {
  for (int rows : {2000, 9996}) {
    SCOPED_TRACE(rows);
    const std::string book = (folder_ / ("many" + std::to_string(rows) + ".xlsx")).string();
    {
      std::ifstream sample(kSamples + "/machinery.csv");
      std::string line;
      std::getline(sample, line);
      std::ofstream csv(folder_ / "many.csv");
      for (int i = 0; i < rows; ++i) csv << line << "\n";
    }
    must({"new", book});
    must({"run", book, "xspapergencs", "--yes"});
    must({"fill", book, "机器设备参数表", (folder_ / "many.csv").string(), "--at", "C5"});
    must({"run", book, "选中底稿", "--answer", "1", "--yes"});
    const std::string before = test_support::readFile(book);
    const Result r = papergen({"run", book, "生成底稿", "--sheet", "机器设备参数表", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(test_support::readFile(book), before);
    const std::string warning =
        std::to_string(rows - 1024) + " manual page breaks after page 1024 were left out";
    EXPECT_NE(r.err.find("warning: " + warning), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("个分页符未能保存"), std::string::npos) << "the closing box says so too";
    const Result last = papergen({"dump", book, "--sheet", "机器设备评估工作底稿", "--range",
                                  "J" + std::to_string(26 * (rows - 1) + 1)});
    EXPECT_NE(last.out.find("设备底稿编号：00" + std::to_string(rows)), std::string::npos) << last.out;
  }
}

// The imported parameter sheet takes a whole row pasted from C to AD, its own column AB included.
TEST_F(Outcomes, AnImportedRowPastedAcrossEveryColumnGoesIn) {
  const std::string book = (folder_ / "imported.xlsx").string();
  must({"new", book});
  must({"run", book, "xsjksbdgcs", "--yes"});
  {
    std::ofstream csv(folder_ / "row.csv");
    csv << "五轴联动加工中心,DMU 65,台,1,一号厂房,DMG MORI AG,2017-6-18,德国,JK-2017-031,2150000,385000,3,0.3,"
           "7.8592,5,13,1.5,0.3,6000,1.5,2,3.45,1,0,18000,自用备注,80,8\n";
  }
  const Result r = papergen({"fill", book, "进口设备参数表", (folder_ / "row.csv").string(), "--at", "C5"});
  EXPECT_EQ(r.status, 0) << r.err;
  const Result d = papergen({"dump", book, "--sheet", "进口设备参数表", "--range", "AB5:AD5"});
  EXPECT_NE(d.out.find("AB5\t自用备注"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("AD5\t8"), std::string::npos) << d.out;
}

}  // namespace
