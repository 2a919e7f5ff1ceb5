// One appraisal from the template to the file on disk and back: each step is a papergen process
// of its own, as the appraiser's shell runs them, and the saved workbook is read by processes
// that made none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/dump.h"
#include "engine/xlsx/xlsx.h"
#include "tests/support/files.h"
#include "tests/support/papergen_process.h"

namespace fs = std::filesystem;

namespace {

// The dump's lines by sheet; the workbook's own line under "".
std::map<std::string, std::vector<std::string>> linesBySheet(const std::string& dump) {
  std::map<std::string, std::vector<std::string>> sheets;
  std::istringstream in(dump);
  std::string line, sheet;
  while (std::getline(in, line)) {
    if (line.rfind("sheet\t", 0) == 0) sheet = line.substr(6, line.find('\t', 6) - 6);
    sheets[sheet].push_back(line);
  }
  return sheets;
}

// A cell's line, whatever format fields follow it.
bool has(const std::vector<std::string>& lines, const std::string& cell) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l == cell || l.rfind(cell + "\t", 0) == 0; });
}

std::vector<int> breaks(const std::vector<std::string>& lines) {
  std::vector<int> rows;
  for (const auto& l : lines)
    if (l.rfind("break\t", 0) == 0) rows.push_back(std::stoi(l.substr(6)));
  return rows;
}

// The merged ranges of the page starting at `firstRow`, moved up to start at row 1.
std::set<std::string> mergesOfPage(const std::vector<std::string>& lines, int firstRow, int pageRows) {
  std::set<std::string> merges;
  for (const auto& l : lines) {
    if (l.rfind("merge\t", 0) != 0) continue;
    auto range = engine::parseA1Range(l.substr(6));
    if (!range || range->first.row < firstRow || range->first.row >= firstRow + pageRows) continue;
    range->first.row -= firstRow - 1;
    range->last.row -= firstRow - 1;
    merges.insert(engine::toA1(*range));
  }
  return merges;
}

TEST(EndToEnd, MachineryPapersAndSurveysReadBackFromTheFileInAFreshProcess) {
  test_support::TempFolder folder("papergen-end-to-end");
  const std::string book = (folder / "appraisal.xlsx").string();
  const std::string samples = PAPERGEN_SAMPLES;
  const std::vector<std::vector<std::string>> steps = {
      {"new", book},
      {"run", book, "xspapergencs", "--yes"},
      {"fill", book, "机器设备参数表", samples + "/machinery.csv", "--at", "C5"},
      {"set", book, "'首页'!E3", "2023-12-31"},
      {"run", book, "xuanzhongshebeidigao", "--answer", "7", "--yes"},
      {"run", book, "shengchengjiqishebeidigao", "--sheet", "机器设备参数表", "--yes"},
      {"run", book, "shengchengshebeiyucheliangdigao", "--sheet", "机器设备参数表", "--answer", "OK",
       "--answer", "20", "--yes"},
  };
  for (const auto& step : steps) {
    const Result r = runPapergen(folder.path(), step);
    ASSERT_EQ(r.status, 0) << step[0] << " " << step.back() << "\n" << r.out << r.err;
  }

  const Result dumped = runPapergen(folder.path(), {"dump", book, "--formats"});
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  engine::xlsx::LoadResult loaded = engine::xlsx::load(book);
  std::ostringstream here;
  engine::dumpWorkbook(*loaded.workbook, {.formats = true}, here);
  EXPECT_EQ(dumped.out, here.str()) << "the command prints the engine's dump";

  auto sheets = linesBySheet(dumped.out);
  // Five machines from the sample, numbered from 7: a page of 26 rows each, a form of 27.
  const char* const names[] = {"数控车床", "立式加工中心", "桥式起重机", "空气压缩机", "变压器"};
  const auto& papers = sheets["机器设备评估工作底稿"];
  const auto& surveys = sheets["国产设备状况调查表"];
  ASSERT_FALSE(papers.empty());
  ASSERT_FALSE(surveys.empty());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(names[k]);
    const std::string paper = std::to_string(7 + k), survey = std::to_string(20 + k);
    EXPECT_TRUE(has(papers, "J" + std::to_string(26 * k + 1) + "\t设备底稿编号：00" + paper));
    EXPECT_TRUE(has(papers, "C" + std::to_string(26 * k + 5) + "\t" + names[k]));
    EXPECT_TRUE(has(surveys, "I" + std::to_string(27 * k + 1) + "\t调查表编号：00" + survey));
    EXPECT_TRUE(has(surveys, "C" + std::to_string(27 * k + 5) + "\t" + names[k]));
    if (k > 0) {
      EXPECT_EQ(mergesOfPage(papers, 26 * k + 1, 26), mergesOfPage(papers, 1, 26));
      EXPECT_EQ(mergesOfPage(surveys, 27 * k + 1, 27), mergesOfPage(surveys, 1, 27));
    }
  }
  EXPECT_FALSE(mergesOfPage(papers, 1, 26).empty());
  EXPECT_FALSE(mergesOfPage(surveys, 1, 27).empty());
  // A break below every page, the last included.
  EXPECT_EQ(breaks(papers), (std::vector<int>{27, 53, 79, 105, 131}));
  EXPECT_EQ(breaks(surveys), (std::vector<int>{28, 55, 82, 109, 136}));

  // Both sheets shown and protected, their templates hidden, and both in the directory as shown:
  // ticked, their names red.
  auto startsWith = [](const std::string& line, const std::string& head) { return line.rfind(head, 0) == 0; };
  EXPECT_TRUE(startsWith(papers.front(), "sheet\t机器设备评估工作底稿\tvisible\tprotected"))
      << papers.front();
  EXPECT_TRUE(startsWith(surveys.front(), "sheet\t国产设备状况调查表\tvisible\tprotected"))
      << surveys.front();
  EXPECT_TRUE(startsWith(sheets["设备"].front(), "sheet\t设备\thidden")) << sheets["设备"].front();
  EXPECT_TRUE(startsWith(sheets["状况调查表"].front(), "sheet\t状况调查表\thidden"))
      << sheets["状况调查表"].front();
  const auto& home = sheets["首页"];
  EXPECT_TRUE(startsWith(home.front(), "sheet\t首页\tvisible\tprotected")) << home.front();
  EXPECT_TRUE(has(home, "C36\t机器设备评估工作底稿\tfont=3"));
  EXPECT_TRUE(has(home, "D36\t√"));
  EXPECT_TRUE(has(home, "C37\t国产设备状况调查表\tfont=3"));
  EXPECT_TRUE(has(home, "D37\t√"));
  EXPECT_TRUE(has(home, "C38\t进口设备底稿\tfont=0")) << "a sheet not made stays listed as hidden";
}

}  // namespace
