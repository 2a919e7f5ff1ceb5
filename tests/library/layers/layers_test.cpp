// The README's table of folders is the law of the dependencies: each row names a folder and what
// it may depend on. This test reads that table and checks every row against the includes of
// the sources, so the table and the code cannot drift apart. A folder may include its own
// headers, what its row names, and through those rows what they name in turn. Above the rows
// stand the floors the README names (engine and platform, library, desktop, front ends): no row
// and no include may reach a floor above its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The floors, lowest first, each the top folders on it, from the README's sentence
// "Dependencies run one way, floor by floor, lowest first: `engine` and `platform` ← ...".
std::vector<std::vector<std::string>> readFloors() {
  std::ifstream in(kRoot / "README.md");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string opening = "Dependencies run one way, floor by floor, lowest first:";
  const std::size_t start = text.find(opening);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(".\n", start);
  const std::string sentence = text.substr(start + opening.size(), end - start - opening.size());
  std::vector<std::vector<std::string>> floors;
  const std::string arrow = "←";
  for (std::size_t from = 0;;) {
    const std::size_t to = sentence.find(arrow, from);
    floors.push_back(backticked(sentence.substr(from, to == std::string::npos ? to : to - from)));
    if (to == std::string::npos) break;
    from = to + arrow.size();
  }
  return floors;
}

// The floor of a path by its top folder; -1 for a path on none (tests, samples, notes).
int floorOf(const std::vector<std::vector<std::string>>& floors, const std::string& path) {
  for (std::size_t f = 0; f < floors.size(); ++f)
    for (const std::string& top : floors[f])
      if (under(path, top)) return static_cast<int>(f);
  return -1;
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

struct Include {
  int line;
  std::string text;    // #include "library/core/outcome.h"
  std::string target;  // library/core/outcome.h
};

// The includes of a source that name a folder (a file beside it names none).
std::vector<Include> includesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("#include \"", 0) != 0) continue;
    std::string target = line.substr(10, line.find('"', 10) - 10);
    if (target.find('/') != std::string::npos) found.push_back({n, line, std::move(target)});
  }
  return found;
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
  for (const std::string top : {"engine", "library", "platform", "desktop", "cli", "template", "bench"}) {
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (!e.is_regular_file() || !isSource(e.path())) continue;
      const std::string relative = fs::relative(e.path(), kRoot).generic_string();
      const Row* row = rowOf(rows, relative);
      ASSERT_NE(row, nullptr) << relative << " lies in no folder of the README's table";
      if (row->everything) continue;
      const auto allowed = reachable(rows, *row);
      for (const Include& include : includesOf(e.path())) {
        bool ok = false;
        for (const std::string& a : allowed) ok = ok || under(include.target, a);
        EXPECT_TRUE(ok) << relative << ":" << include.line << ": " << include.text << " (the row of "
                        << row->folder << " does not allow it)";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

TEST(Layers, TheFloorsHoldEveryFolderOfTheTable) {
  const auto floors = readFloors();
  ASSERT_EQ(floors.size(), 4u) << "the sentence of the floors was not found in README.md";
  for (const auto& floor : floors) {
    ASSERT_FALSE(floor.empty());
    for (const std::string& top : floor) EXPECT_TRUE(fs::is_directory(kRoot / top)) << top;
  }
  // Every folder of the table that depends on anything stands on a floor.
  for (const Row& r : readTable())
    if (!r.deps.empty() || r.everything) {
      EXPECT_GE(floorOf(floors, r.folder), 0) << r.folder;
    }
}

// The table may not point up, and neither may any include, whatever the row allows: a front end
// whose row allows the whole library still includes nothing from a floor above it.
TEST(Layers, NothingReachesAFloorAboveItsOwn) {
  const auto floors = readFloors();
  ASSERT_FALSE(floors.empty());
  for (const Row& r : readTable())
    for (const std::string& dep : r.deps)
      EXPECT_LE(floorOf(floors, dep), floorOf(floors, r.folder)) << r.folder << " names " << dep;
  int checked = 0;
  for (const auto& floor : floors) {
    for (const std::string& top : floor) {
      for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
        if (!e.is_regular_file() || !isSource(e.path())) continue;
        const std::string relative = fs::relative(e.path(), kRoot).generic_string();
        for (const Include& include : includesOf(e.path())) {
          EXPECT_LE(floorOf(floors, include.target), floorOf(floors, relative))
              << relative << ":" << include.line << ": " << include.text;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// No toolkit below the desktop: the commands and the prompter interface serve every front end.
TEST(Layers, NoToolkitBelowTheDesktop) {
  for (const char* top : {"engine", "platform", "library"}) {
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (!e.is_regular_file() || !isSource(e.path())) continue;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#include", 0) != 0) continue;
        EXPECT_EQ(line.find("<Q"), std::string::npos)
            << fs::relative(e.path(), kRoot).generic_string() << ":" << n;
      }
    }
  }
}

}  // namespace
