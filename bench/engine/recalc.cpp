// Recalculation by the direction formulas refer in: a chain of cells each reading the cell
// below it (directly, through INDIRECT, or as one shared tree as a file's shared formula gives),
// against the same chain reading upward. Each is written, then its top is read (which computes
// the whole chain), then the bottom is changed and the top read again. Each case runs in a
// child process; prints one line per case with wall and CPU seconds and peak memory.
//
//   bench_recalc [cells=100000]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/measure.h"
#include "engine/model/workbook.h"

using namespace engine;

namespace {

void run(const std::string& name, int cells, const std::function<void(Worksheet&, int)>& fill, CellAddr top,
         CellAddr bottom) {
  const bool clean = bench::inChild([&] {
    Workbook book;
    Worksheet& sheet = book.addSheet("S");
    fill(sheet, cells);
    const double cpu0 = bench::cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const Value first = sheet.value(top);
    sheet.setValue(bottom, Value::number(1));
    const Value second = sheet.value(top);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("recalc\t%s\tcells %d\twall_s %.3f\tcpu_s %.3f\tpeak_MiB %.0f\ttop %s %s\n", name.c_str(),
                cells, wall, bench::cpuSeconds() - cpu0, bench::peakMiB(), first.toDisplayText().c_str(),
                second.toDisplayText().c_str());
  });
  if (!clean) std::printf("recalc\t%s\tFAILED\n", name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int cells = argc > 1 ? std::atoi(argv[1]) : 100000;
  run("downward", cells,
      [](Worksheet& s, int n) {
        for (int row = 1; row < n; ++row) s.enterText({row, 1}, "=A" + std::to_string(row + 1) + "+1");
        s.setValue({n, 1}, Value::number(0));
      },
      {1, 1}, {cells, 1});
  // One tree for every cell, as the followers of a shared formula in a file have.
  run("downward, one shared tree", cells * 10,
      [](Worksheet& s, int n) {
        for (int row = 1; row < n; ++row) s.enterText({row, 1}, "=R[1]C+1");
        s.setValue({n, 1}, Value::number(0));
      },
      {1, 1}, {cells * 10, 1});
  run("downward through INDIRECT", cells,
      [](Worksheet& s, int n) {
        for (int row = 1; row < n; ++row) s.enterText({row, 1}, "=INDIRECT(\"A\"&ROW()+1)+1");
        s.setValue({n, 1}, Value::number(0));
      },
      {1, 1}, {cells, 1});
  run("upward", cells,
      [](Worksheet& s, int n) {
        s.setValue({1, 1}, Value::number(0));
        for (int row = 2; row <= n; ++row) s.enterText({row, 1}, "=A" + std::to_string(row - 1) + "+1");
      },
      {cells, 1}, {1, 1});
  return 0;
}
