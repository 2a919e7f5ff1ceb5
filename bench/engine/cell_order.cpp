// What a sheet costs by where and in which order its cells arrive: one cell at the last row,
// and a million cells written in order, right to left and bottom to top. Each case runs in a
// child process so its peak memory is its own; prints one line per case with CPU seconds and
// peak memory.
//
//   bench_engine_cell_order [cells=1000000]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/measure.h"
#include "engine/model/workbook.h"

using namespace engine;

namespace {

void run(const char* name, const std::function<void(Worksheet&)>& fill) {
  const bool clean = bench::inChild([&] {
    Workbook book;
    Worksheet& sheet = book.addSheet("S");
    const double cpu0 = bench::cpuSeconds();
    fill(sheet);
    std::printf("cell_order\t%s\tcpu_s %.3f\tpeak_MiB %.0f\n", name, bench::cpuSeconds() - cpu0,
                bench::peakMiB());
  });
  if (!clean) std::printf("cell_order\t%s\tFAILED\n", name);
}

}  // namespace

int main(int argc, char** argv) {
  const int cells = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int side = static_cast<int>(std::sqrt(static_cast<double>(cells)));
  run("empty sheet", [](Worksheet&) {});
  run("one cell at row 1048576", [](Worksheet& s) { s.setValue({kMaxRows, 1}, Value::number(1)); });
  // A few sheets only: each costs what one does, and the machine is shared.
  run("one cell at row 1048576 in each of 4 sheets", [](Worksheet& s) {
    Workbook& book = s.workbook();
    for (int i = 0; i < 4; ++i) {
      Worksheet& each = i == 0 ? s : book.addSheet("S" + std::to_string(i));
      each.setValue({kMaxRows, 1}, Value::number(1));
    }
  });
  const std::string grid = std::to_string(side) + "x" + std::to_string(side) + " cells ";
  run((grid + "in order").c_str(), [&](Worksheet& s) {
    for (int r = 1; r <= side; ++r)
      for (int c = 1; c <= side; ++c) s.setValue({r, c}, Value::number(r + c));
  });
  run((grid + "right to left").c_str(), [&](Worksheet& s) {
    for (int r = 1; r <= side; ++r)
      for (int c = side; c >= 1; --c) s.setValue({r, c}, Value::number(r + c));
  });
  run((grid + "bottom to top").c_str(), [&](Worksheet& s) {
    for (int r = side; r >= 1; --r)
      for (int c = 1; c <= side; ++c) s.setValue({r, c}, Value::number(r + c));
  });
  run("16 full rows of 16384 cells right to left", [&](Worksheet& s) {
    for (int r = 1; r <= 16; ++r)
      for (int c = kMaxColumns; c >= 1; --c) s.setValue({r, c}, Value::number(r + c));
  });
  return 0;
}
