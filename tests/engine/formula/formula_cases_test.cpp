// Runs the formula case files (cases/*.txt, format in case_file.h) twice: once as written, and
// once after every formula has been printed in R1C1 and read back as R1C1 (as the FormulaR1C1
// property reads it), so that the printer and both readers are held to the same results.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/base/text.h"
#include "engine/formula/formula.h"
#include "engine/formula/functions.h"
#include "tests/engine/formula/case_file.h"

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
      if (k.sheet == name && r.contains({k.row, k.col}))
        visit({k.row, k.col}, cellValue(name, {k.row, k.col}));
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

using cases::CaseGroup;

std::string show(const Value& v) { return v.isText() ? "\"" + v.asText() + "\"" : v.toDisplayText(); }

enum class Mode { AsWritten, ThroughR1C1 };

std::vector<CaseGroup> allGroups() {
  std::vector<CaseGroup> groups;
  for (const auto& file : cases::caseFiles(FORMULA_CASES_DIR)) {
    auto g = cases::readCaseFile(file);
    groups.insert(groups.end(), g.begin(), g.end());
  }
  return groups;
}

class FormulaCases : public ::testing::TestWithParam<Mode> {};

TEST_P(FormulaCases, ComputeAsExpected) {
  int checked = 0;
  for (const CaseGroup& group : allGroups()) {
    FakeSheet sheet;
    for (const auto& c : group.cells) {
      const std::string where = group.file + ":" + std::to_string(c.line);
      const std::string sheetName = c.sheet.empty() ? std::string(kOwnSheet) : c.sheet;
      if (c.content.empty()) continue;
      if (c.content[0] != '=') {
        sheet.set(sheetName, c.cell, {cases::parseConstant(c.content), Formula()});
        continue;
      }
      Formula f;
      try {
        f = Formula::parse(c.content, c.cell);
        if (GetParam() == Mode::ThroughR1C1) {
          const std::string r1c1 = f.toR1C1();
          f = Formula::parse(r1c1, c.cell, Notation::R1C1);
          EXPECT_EQ(f.toR1C1(), r1c1) << where;
        }
        // Printing in A1 and reading back must give the same tree, unless a reference fell
        // off the sheet (it prints as #REF!).
        const std::string a1 = f.toA1(c.cell);
        if (a1.find("#REF!") == std::string::npos) {
          EXPECT_EQ(Formula::parse(a1, c.cell).toR1C1(), f.toR1C1()) << where;
        }
      } catch (const ParseError& e) {
        ADD_FAILURE() << where << ": " << e.what() << " at " << e.position();
        continue;
      }
      sheet.set(sheetName, c.cell, {Value(), f});
    }
    for (const auto& c : group.cells) {
      const std::string sheetName = c.sheet.empty() ? std::string(kOwnSheet) : c.sheet;
      const Value got = sheet.cellValue(sheetName, c.cell);
      if (!c.expected) continue;
      const bool same = got.type() == c.expected->type() && show(got) == show(*c.expected);
      EXPECT_TRUE(same) << group.file << ":" << c.line << " [" << group.title << "] " << toA1(c.cell)
                        << ": got " << show(got) << ", expected " << show(*c.expected);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// What one evaluation may build is bounded: an array or a text past the bound is #VALUE!,
// never the gigabytes it would take (these are not case-file rows, which LibreOffice would
// be asked to compute too). Just within the bounds, the same shapes still compute.
TEST(BoundedEvaluation, PastTheBoundIsValueErrorWithinItComputes) {
  FakeSheet sheet;
  sheet.set(std::string(kOwnSheet), {1, 1}, {Value(), Formula::parse("=REPT(\"x\",20000)", {1, 1})});
  const struct {
    const char* formula;
    const char* expected;
  } cases[] = {
      {"=SUMPRODUCT(ROW(A1:A1048576)*COLUMN(A1:XFD1))", "#VALUE!"},         // a column by a row: 17 billion
      {"=SUMPRODUCT(LEN(REPT(\"x\",32767)&ROW(A1:A1048576)))", "#VALUE!"},  // a million long texts
      {"=SUMPRODUCT(LEN(A1&ROW(A1:A1048576)))", "#VALUE!"},
      {"=LEN(A1&A1)", "#VALUE!"},  // a text longer than a cell holds
      {"=LEN(CONCATENATE(A1,A1))", "#VALUE!"},
      {"=LEN(SUBSTITUTE(REPT(\"a\",1000),\"a\",REPT(\"b\",1000)))", "#VALUE!"},
      {"=LEN(REPLACE(A1,1,0,A1))", "#VALUE!"},
      {"=LEN(TEXTJOIN(\",\",TRUE,A1,A1))", "#VALUE!"},
      {"=SUMPRODUCT(ROW(A1:A1000)*COLUMN(A1:J1))", "27527500"},
      {"=SUMPRODUCT(ROW(A1:A1048576))", "549756338176"},
      {"=LEN(REPT(\"x\",32767))", "32767"},
      {"=LEN(A1&REPT(\"y\",12767))", "32767"},
  };
  for (const auto& c : cases) {
    const Value got = Formula::parse(c.formula, {2, 2}).evaluate({2, 2}, sheet);
    EXPECT_EQ(show(got), c.expected) << c.formula;
  }

  // Each cell of a chain holds a column's array while the cell below it is computed: the
  // chain shares one budget, and what a finished cell built is given back.
  FakeSheet chain;
  const std::string own(kOwnSheet);
  for (int row = 1; row <= 30; ++row)
    chain.set(own, {row, 3},
              {Value(), Formula::parse("=SUMPRODUCT(ROW($A$1:$A$1048576)*0+C" + std::to_string(row + 1) + ")",
                                       {row, 3})});
  chain.set(own, {31, 3}, {Value::number(1), Formula()});
  EXPECT_EQ(show(chain.cellValue(own, {1, 3})), "#VALUE!");
  EXPECT_EQ(show(chain.cellValue(own, {29, 3})), "1099511627776");  // two deep: within the budget
  for (int row = 1; row <= 3; ++row)  // the same arrays, one after another, never all at once
    chain.set(own, {row, 4}, {Value(), Formula::parse("=SUMPRODUCT(ROW($A$1:$A$1048576)*0+1)", {row, 4})});
  chain.set(own, {4, 4}, {Value(), Formula::parse("=D1+D2+D3", {4, 4})});
  EXPECT_EQ(show(chain.cellValue(own, {4, 4})), "3145728");
}

// Every function has its cases: its name stands in some formula of the case files.
TEST(FormulaCases, EveryFunctionHasCases) {
  std::set<std::string> used;
  for (const CaseGroup& group : allGroups())
    for (const auto& c : group.cells) {
      if (c.content.empty() || c.content[0] != '=') continue;
      const std::string upper = asciiUppered(c.content);
      for (const auto& f : allFunctions())
        if (upper.find(std::string(f.name) + "(") != std::string::npos) used.insert(std::string(f.name));
    }
  for (const auto& f : allFunctions())
    EXPECT_TRUE(used.count(std::string(f.name))) << f.name << " has no cases";
}

INSTANTIATE_TEST_SUITE_P(Modes, FormulaCases, ::testing::Values(Mode::AsWritten, Mode::ThroughR1C1),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                           return p.param == Mode::AsWritten ? "AsWritten" : "ThroughR1C1";
                         });

}  // namespace
}  // namespace engine::formula
