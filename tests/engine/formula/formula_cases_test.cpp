// Runs the formula cases of cases.txt twice: once as written, and once after every formula
// has been printed in R1C1 and read back as R1C1 (as the FormulaR1C1 property reads it), so
// that the printer and both readers are held to the same results.
//
// The file is a list of groups. "@ title" starts a group on an empty sheet; then lines
//   A1 12.5              a constant: number, "text", TRUE/FALSE, #ERROR!
//   Data!A1 7            a constant on another sheet
//   B1 =A1*2             a formula cell
//   B1 =A1*2 -> 25       a formula cell and the value it must compute
//   B1 -> 25             the value a cell must have
// Expected numbers are compared as a spreadsheet shows them (15 significant digits).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/formula/formula.h"

namespace engine::formula {
namespace {

constexpr std::string_view kOwnSheet = "本表";

struct Key {
  std::string sheet;
  int row, col;
  auto operator<=>(const Key&) const = default;
};

// A sheet of constants and formulas; formulas are computed on demand.
class FakeSheet final : public EvalContext {
public:
  struct Cell {
    Value value;
    Formula formula;
  };
  std::map<Key, Cell> cells;

  Value cellValue(std::string_view sheet, CellAddr a) override {
    const std::string name(sheet.empty() ? kOwnSheet : sheet);
    if (name != kOwnSheet && !sheets_.count(name)) return Value::error(ErrorCode::Ref);
    auto it = cells.find({name, a.row, a.col});
    if (it == cells.end()) return {};
    if (!it->second.formula) return it->second.value;
    if (!computing_.insert(it->first).second) return Value::error(ErrorCode::Ref);  // a cycle
    Value v = it->second.formula.evaluate(a, *this);
    computing_.erase(it->first);
    return v;
  }

  bool forEachCell(std::string_view sheet, const RangeAddr& r,
                   const std::function<void(CellAddr, const Value&)>& visit) override {
    const std::string name(sheet.empty() ? kOwnSheet : sheet);
    if (name != kOwnSheet && !sheets_.count(name)) return false;
    for (auto& [k, c] : cells)
      if (k.sheet == name && r.contains({k.row, k.col})) visit({k.row, k.col}, cellValue(name, {k.row, k.col}));
    return true;
  }

  double today() override { return 45000; }  // 2023-03-15

  void set(const std::string& sheet, CellAddr a, Cell c) {
    if (sheet != kOwnSheet) sheets_.insert(sheet);
    cells[{sheet, a.row, a.col}] = std::move(c);
  }

private:
  std::set<std::string> sheets_;
  std::set<Key> computing_;
};

std::string trim(std::string s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

Value parseConstant(const std::string& t) {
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

std::string show(const Value& v) {
  return v.isText() ? "\"" + v.asText() + "\"" : v.toDisplayText();
}

enum class Mode { AsWritten, ThroughR1C1 };

class FormulaCases : public ::testing::TestWithParam<Mode> {};

TEST_P(FormulaCases, ComputeAsExpected) {
  std::ifstream in(FORMULA_CASES_FILE);
  ASSERT_TRUE(in) << FORMULA_CASES_FILE;
  struct Expect {
    std::string sheet;
    CellAddr cell;
    Value value;
    int line;
  };
  FakeSheet sheet;
  std::vector<Expect> expects;
  std::string title;
  int checked = 0;

  auto finishGroup = [&] {
    for (const auto& e : expects) {
      const Value got = sheet.cellValue(e.sheet, e.cell);
      const bool same = got.type() == e.value.type() && show(got) == show(e.value);
      EXPECT_TRUE(same) << "cases.txt:" << e.line << " [" << title << "] " << toA1(e.cell)
                        << ": got " << show(got) << ", expected " << show(e.value);
      ++checked;
    }
    expects.clear();
    sheet = FakeSheet();
  };

  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      finishGroup();
      title = trim(line.substr(1));
      continue;
    }
    const auto space = line.find_first_of(" \t");
    ASSERT_NE(space, std::string::npos) << "cases.txt:" << lineNo;
    std::string where = line.substr(0, space);
    std::string rest = trim(line.substr(space));
    std::string sheetName(kOwnSheet);
    if (const auto bang = where.find('!'); bang != std::string::npos) {
      sheetName = where.substr(0, bang);
      where = where.substr(bang + 1);
    }
    const auto cell = parseA1Cell(where);
    ASSERT_TRUE(cell) << "cases.txt:" << lineNo << ": bad cell " << where;

    std::string expected;
    if (const auto arrow = rest.rfind("->"); arrow != std::string::npos) {
      expected = trim(rest.substr(arrow + 2));
      rest = trim(rest.substr(0, arrow));
    }
    if (!rest.empty() && rest[0] == '=') {
      Formula f;
      try {
        f = Formula::parse(rest, *cell);
        if (GetParam() == Mode::ThroughR1C1) {
          const std::string r1c1 = f.toR1C1();
          f = Formula::parse(r1c1, *cell, Notation::R1C1);
          EXPECT_EQ(f.toR1C1(), r1c1) << "cases.txt:" << lineNo;
        }
        // Printing in A1 and reading back must give the same tree, unless a reference fell
        // off the sheet (it prints as #REF!).
        const std::string a1 = f.toA1(*cell);
        if (a1.find("#REF!") == std::string::npos) {
          EXPECT_EQ(Formula::parse(a1, *cell).toR1C1(), f.toR1C1()) << "cases.txt:" << lineNo;
        }
      } catch (const ParseError& e) {
        ADD_FAILURE() << "cases.txt:" << lineNo << ": " << e.what() << " at " << e.position();
        continue;
      }
      sheet.set(sheetName, *cell, {Value(), f});
    } else if (!rest.empty()) {
      sheet.set(sheetName, *cell, {parseConstant(rest), Formula()});
    }
    if (!expected.empty()) expects.push_back({sheetName, *cell, parseConstant(expected), lineNo});
  }
  finishGroup();
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, FormulaCases,
                         ::testing::Values(Mode::AsWritten, Mode::ThroughR1C1),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                           return p.param == Mode::AsWritten ? "AsWritten" : "ThroughR1C1";
                         });

}  // namespace
}  // namespace engine::formula
