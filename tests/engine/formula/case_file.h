#pragma once
// Reads the formula case files (tests/engine/formula/cases/*.txt), shared by the unit test that
// computes them here and the interop test that has LibreOffice compute them.
//
// A file is a list of groups. "@ title" starts a group on an empty sheet; then lines
//   A1 12.5              a constant: number, "text", TRUE/FALSE, #ERROR!
//   Data!A1 7            a constant on another sheet
//   B1 =A1*2             a formula cell
//   B1 =A1*2 -> 25       a formula cell and the value it must compute
//   B1 -> 25             the value a cell must have
//   B1 =RAND() -> ~      a formula whose value is not fixed (computed, not compared)
// Expected numbers are compared as a spreadsheet shows them (15 significant digits).
// "# " starts a comment line; "#! reason" after a line's expectation marks a value on which
// LibreOffice follows a convention of its own (the interop test reports it, not fails it).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/value.h"

namespace engine::formula::cases {

struct CaseCell {
  std::string sheet;  // "" for the group's own sheet
  CellAddr cell;
  std::string content;             // "=..." for a formula, else the constant's text
  std::optional<Value> expected;   // nullopt: nothing to compare
  std::string libreOfficeDiffers;  // the reason LibreOffice's value may differ, if it does
  int line = 0;
};

struct CaseGroup {
  std::string file;
  std::string title;
  std::vector<CaseCell> cells;
};

inline std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

inline Value parseConstant(const std::string& t) {
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    std::string s;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
      s += t[i];
      if (t[i] == '"') ++i;
    }
    return Value::text(s);
  }
  if (t == "TRUE" || t == "FALSE") return Value::boolean(t == "TRUE");
  if (auto e = parseErrorText(t)) return Value::error(*e);
  std::size_t used = 0;
  const double d = std::stod(t, &used);
  if (used != t.size()) throw std::runtime_error("not a value: " + t);
  return Value::number(d);
}

inline std::vector<CaseGroup> readCaseFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<CaseGroup> groups;
  std::string raw;
  int lineNo = 0;
  const std::string name = path.filename().string();
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = trimmed(raw);
    if (line.empty() || (line[0] == '#' && (line.size() == 1 || line[1] == ' '))) continue;
    auto where = [&] { return name + ":" + std::to_string(lineNo); };
    if (line[0] == '@') {
      groups.push_back({name, trimmed(line.substr(1)), {}});
      continue;
    }
    if (groups.empty()) throw std::runtime_error(where() + ": a case before the first '@' group");
    CaseCell c;
    c.line = lineNo;
    if (const auto note = line.rfind("#! "); note != std::string::npos) {
      c.libreOfficeDiffers = trimmed(line.substr(note + 3));
      line = trimmed(line.substr(0, note));
    }
    const auto space = line.find_first_of(" \t");
    if (space == std::string::npos) throw std::runtime_error(where() + ": no content");
    std::string at = line.substr(0, space);
    std::string rest = trimmed(line.substr(space));
    if (const auto bang = at.find('!'); bang != std::string::npos) {
      c.sheet = at.substr(0, bang);
      at = at.substr(bang + 1);
    }
    const auto cell = parseA1Cell(at);
    if (!cell) throw std::runtime_error(where() + ": bad cell " + at);
    c.cell = *cell;
    if (const auto arrow = rest.rfind("->"); arrow != std::string::npos) {
      const std::string expected = trimmed(rest.substr(arrow + 2));
      if (expected != "~") c.expected = parseConstant(expected);
      rest = trimmed(rest.substr(0, arrow));
    }
    if (!rest.empty() && rest[0] != '=') parseConstant(rest);  // checks it now
    c.content = rest;
    groups.back().cells.push_back(std::move(c));
  }
  return groups;
}

// Every case file, sorted by name.
inline std::vector<std::filesystem::path> caseFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace engine::formula::cases
