// The formula pipeline on the row pass's workload: the three valuation formulas of the
// machinery sheet parsed for every row (the same R1C1 text each time), the same formulas in
// A1 (a different text in every row), printing, and evaluation against a dense sheet.
// Prints one line per figure.
//
//   bench_formula [ROWS]      (default: 10000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formula/formula.h"

using namespace engine;
using namespace engine::formula;

namespace {

const char* const kTexts[] = {
    "=ROUND((RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])+RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+"
    "RC[-16]+RC[-14])*RC[-15]/2),0)*RC[-29]",
    "=IF(RC[-14]<>0,ROUND((RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100)*0.4+RC[-14]*0.6*100,0),"
    "ROUND(RC[-13]/((R1C3-RC[-27])/360+RC[-13])*100,0))",
    "=ROUND(RC[-2]*RC[-1]/100,0)",
};
constexpr int kFirstCol = 35;  // AI, AJ, AK

// A dense grid of numbers: what the model answers, minus its bookkeeping.
class Grid final : public EvalContext {
public:
  Grid(int rows, int cols) : rows_(rows), cols_(cols), v_(static_cast<std::size_t>(rows * cols)) {}
  Value& at(int r, int c) {
    return v_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
              static_cast<std::size_t>(c - 1)];
  }
  Value cellValue(std::string_view, CellAddr a) override {
    if (a.row > rows_ || a.col > cols_) return {};
    return at(a.row, a.col);
  }
  bool forEachCell(std::string_view, const RangeAddr& r,
                   const std::function<void(CellAddr, const Value&)>& visit) override {
    for (int row = r.first.row; row <= std::min(r.last.row, rows_); ++row)
      for (int col = r.first.col; col <= std::min(r.last.col, cols_); ++col)
        if (!at(row, col).isEmpty()) visit({row, col}, at(row, col));
    return true;
  }
  double today() override { return 45000; }

private:
  int rows_, cols_;
  std::vector<Value> v_;
};

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  constexpr int first = 5;
  const int last = first + rows - 1;

  std::vector<Formula> formulas(static_cast<std::size_t>(rows) * 3);
  const auto slot = [](int r, int k) {
    return static_cast<std::size_t>(r - first) * 3 + static_cast<std::size_t>(k);
  };
  const double parseR1C1 = seconds([&] {
    for (int r = first; r <= last; ++r)
      for (int k = 0; k < 3; ++k) formulas[slot(r, k)] = Formula::parse(kTexts[k], {r, kFirstCol + k});
  });
  std::printf("parse R1C1 (row pass, same text per row): %.0f formulas/s\n", rows * 3 / parseR1C1);

  std::vector<std::string> a1Texts;
  a1Texts.reserve(formulas.size());
  const double printA1 = seconds([&] {
    for (int r = first; r <= last; ++r)
      for (int k = 0; k < 3; ++k) a1Texts.push_back(formulas[slot(r, k)].toA1({r, kFirstCol + k}));
  });
  std::printf("print A1: %.0f formulas/s\n", rows * 3 / printA1);

  std::size_t sink = 0;
  const double printR1C1 = seconds([&] {
    for (const auto& f : formulas) sink += f.toR1C1().size();
  });
  std::printf("print R1C1: %.0f formulas/s\n", rows * 3 / printR1C1);

  const double parseA1 = seconds([&] {
    for (int r = first; r <= last; ++r)
      for (int k = 0; k < 3; ++k) sink += Formula::parse(a1Texts[slot(r, k)], {r, kFirstCol + k}).depth();
  });
  std::printf("parse A1 (a new text per row): %.0f formulas/s\n", rows * 3 / parseA1);

  Grid grid(last, kFirstCol + 2);
  grid.at(1, 3) = Value::number(43831);
  for (int r = first; r <= last; ++r) {
    grid.at(r, 6) = Value::number(1 + r % 3);         // F quantity
    grid.at(r, 9) = Value::number(40231 + r % 400);   // I start date
    grid.at(r, 15) = Value::number(1000 + r);         // O base price
    grid.at(r, 16) = Value::number(0.1);              // P
    grid.at(r, 20) = Value::number(0.2);              // T
    grid.at(r, 22) = Value::number(r % 2 ? 0.8 : 0);  // V
    grid.at(r, 23) = Value::number(10);               // W
  }
  double total = 0;
  const double eval = seconds([&] {
    for (int r = first; r <= last; ++r)
      for (int k = 0; k < 3; ++k) {
        const Value v = formulas[slot(r, k)].evaluate({r, kFirstCol + k}, grid);
        grid.at(r, kFirstCol + k) = v;
        if (v.isNumber()) total += v.asNumber();
      }
  });
  std::printf("evaluate: %.0f formulas/s (checksum %.0f)\n", rows * 3 / eval, total);
  return sink == 0;
}
