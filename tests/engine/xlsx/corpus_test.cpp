// Load, save and reload every workbook of the corpus (tests/data/corpus: small files written by
// LibreOffice Calc), then let LibreOffice compare each saved file with its original: values,
// formulas, styles, names, validations, conditional formats, hyperlinks, comments, charts and
// images, print settings, tab colours, row heights, breaks, filters, pivot tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/xlsx/xlsx.h"
#include "tests/engine/xlsx/test_files.h"
#include "tests/support/libreoffice.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

const std::filesystem::path kCorpus = PAPERGEN_TEST_DATA_DIR "/corpus";

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(kCorpus)) {
    std::string ext = e.path().extension().string();
    if (ext == ".xlsx" || ext == ".xlsm" || ext == ".xltx") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::size_t formulaCells(const Workbook& book) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < book.sheetCount(); ++i)
    for (int r = 1; r <= book.sheet(i).maxRow(); ++r)
      for (const CellEntry& e : book.sheet(i).rowCells(r)) n += e.cell.formula ? 1 : 0;
  return n;
}

std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(Corpus, EverySavedWorkbookKeepsWhatItHeld) {
  auto files = corpusFiles();
  ASSERT_GE(files.size(), 30u);
  TempDir dir;
  std::filesystem::create_directories(dir / "saved");
  std::size_t loaded = 0, formulas = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    LoadResult r;
    ASSERT_NO_THROW(r = load(file));
    ++loaded;
    std::size_t before = formulaCells(*r.workbook);
    formulas += before;
    std::vector<std::string> lost = save(*r.workbook, dir / "saved" / file.filename(), r.kind);
    EXPECT_TRUE(lost.empty()) << lost.front();
    LoadResult again = load(dir / "saved" / file.filename());
    EXPECT_EQ(again.kind, r.kind);
    EXPECT_EQ(formulaCells(*again.workbook), before);  // no formula became a constant
  }
  std::cout << "corpus: " << loaded << " of " << files.size() << " workbooks load and save, " << formulas
            << " formula cells kept\n";

  PAPERGEN_NEED(test_support::haveSoffice(), "soffice");
  PAPERGEN_NEED(test_support::havePythonUno(), "python3-uno");
  std::string report = run("timeout 900 /usr/bin/python3 '" + (kCorpus / "check_corpus.py").string() + "' '" +
                           kCorpus.string() + "' '" + (dir / "saved").string() + "' 2>&1");
  // What the model is known not to keep yet, by file and feature; the load says so too.
  const std::set<std::pair<std::string, std::string>> knownLosses = {{"rich-text.xlsx", "rich text"}};
  // FILE<TAB>FEATURE<TAB>ok, or what differs.
  std::map<std::string, std::pair<int, int>> byFeature;  // feature -> (intact, checked)
  std::istringstream lines(report);
  std::set<std::string> opened;
  for (std::string line; std::getline(lines, line);) {
    std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    std::string file = line.substr(0, t1), feature = line.substr(t1 + 1, t2 - t1 - 1),
                verdict = line.substr(t2 + 1);
    auto& [intact, checked] = byFeature[feature];
    ++checked;
    if (verdict == "ok") ++intact;
    else if (!knownLosses.count({file, feature})) ADD_FAILURE() << file << ": " << feature << ": " << verdict;
    if (feature == "file" && verdict == "ok") opened.insert(file);
  }
  EXPECT_EQ(opened.size(), files.size()) << report;
  for (const auto& [feature, counts] : byFeature)
    std::cout << "corpus: " << feature << ": intact in " << counts.first << " of " << counts.second << "\n";
}

}  // namespace
}  // namespace engine::xlsx
