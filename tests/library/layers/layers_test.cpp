// The README's table of folders is the law of the dependencies: each row names a folder and what
// it may depend on. This test reads that table and checks every row against the includes of
// the sources, so the table and the code cannot drift apart. A folder may include its own
// headers, what its row names, and through those rows what they name in turn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PAPERGEN_SOURCE_DIR;

// The backticked words of a table cell.
std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> words;
  for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    words.push_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return words;
}

std::string withoutSlash(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

struct Row {
  std::string folder;             // "library/core"
  std::vector<std::string> deps;  // folders or files, "engine/model", "library/core/workbook_model.h"
  bool everything = false;        // the row allows every module of the library
};

// The folders the library is made of, which "libpapergen.so" and the benchmarks may reach.
const std::vector<std::string> kLibraryModules = {"engine", "library", "platform"};

std::vector<Row> readTable() {
  std::ifstream in(kRoot / "README.md");
  std::vector<Row> rows;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("| folder |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("|---", 0) == 0) continue;
    if (line.rfind('|', 0) != 0) break;
    std::vector<std::string> cells;
    std::stringstream cellsOf(line.substr(1));
    for (std::string cell; std::getline(cellsOf, cell, '|');) cells.push_back(cell);
    if (cells.size() < 3) continue;
    const auto folder = backticked(cells[0]);
    if (folder.size() != 1) continue;
    Row row{withoutSlash(folder[0]), {}, false};
    for (const std::string& dep : backticked(cells[2])) {
      if (dep == "libpapergen.so") row.everything = true;
      else if (dep.find('/') != std::string::npos) row.deps.push_back(withoutSlash(dep));
    }
    if (cells[2].find("everything below the front ends") != std::string::npos) row.everything = true;
    rows.push_back(row);
  }
  return rows;
}

bool under(const std::string& path, const std::string& prefix) {
  return path == prefix || path.rfind(prefix + "/", 0) == 0;
}

// The row whose folder holds `path` most closely.
const Row* rowOf(const std::vector<Row>& rows, const std::string& path) {
  const Row* best = nullptr;
  for (const Row& r : rows)
    if (under(path, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
  return best;
}

// What a row may include: its own folder, its dependencies, and theirs, to the end.
std::set<std::string> reachable(const std::vector<Row>& rows, const Row& start) {
  std::set<std::string> seen;
  std::vector<std::string> todo = {start.folder};
  while (!todo.empty()) {
    const std::string dep = todo.back();
    todo.pop_back();
    if (!seen.insert(dep).second) continue;
    if (const Row* r = rowOf(rows, dep); r && (r->folder == dep || fs::is_directory(kRoot / dep)))
      for (const std::string& next : r->deps) todo.push_back(next);
  }
  return seen;
}

bool isSource(const fs::path& p) {
  const auto e = p.extension();
  return e == ".h" || e == ".cpp";
}

TEST(Layers, TheReadmeTableNamesFoldersThatExist) {
  const auto rows = readTable();
  ASSERT_GE(rows.size(), 15u) << "the table of folders was not found in README.md";
  for (const Row& r : rows) {
    EXPECT_TRUE(fs::exists(kRoot / r.folder)) << r.folder;
    for (const std::string& dep : r.deps)
      EXPECT_TRUE(fs::exists(kRoot / dep)) << r.folder << " names " << dep;
  }
}

TEST(Layers, EverySourceIncludesOnlyWhatItsRowAllows) {
  const auto rows = readTable();
  ASSERT_FALSE(rows.empty());
  int checked = 0;
  for (const std::string top : {"engine", "library", "platform", "cli", "template", "bench"}) {
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (!e.is_regular_file() || !isSource(e.path())) continue;
      const std::string relative = fs::relative(e.path(), kRoot).generic_string();
      const Row* row = rowOf(rows, relative);
      ASSERT_NE(row, nullptr) << relative << " lies in no folder of the README's table";
      if (row->everything) continue;
      const auto allowed = reachable(rows, *row);
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::string target = line.substr(10, line.find('"', 10) - 10);
        if (target.find('/') == std::string::npos) continue;  // a file beside it
        bool ok = false;
        for (const std::string& a : allowed) ok = ok || under(target, a);
        EXPECT_TRUE(ok) << relative << ":" << n << ": " << line << " (the row of " << row->folder
                        << " does not allow it)";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// No toolkit below the front ends: the commands and the prompter interface serve every one.
TEST(Layers, NoToolkitBelowTheFrontEnds) {
  for (const char* top : {"library", "platform/ui/prompter.h", "platform/ui/message_box.h"}) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(kRoot / top)) {
      files.push_back(kRoot / top);
    } else {
      for (const auto& e : fs::recursive_directory_iterator(kRoot / top))
        if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    }
    for (const fs::path& file : files) {
      std::ifstream in(file);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#include", 0) != 0) continue;
        EXPECT_EQ(line.find("<Q"), std::string::npos)
            << fs::relative(file, kRoot).generic_string() << ":" << n;
      }
    }
  }
}

}  // namespace
