// The generation workload on the engine alone: for each page, 23 value writes into a page
// template, the template's two blocks pasted at the next free row of the output sheet, six
// row heights and one page break. Prints pages per second and peak memory per page count;
// each count runs in a child process so its peak memory is its own.
//
//   bench_engine_generation [N ...]      (default: 1000 10000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "engine/model/workbook.h"

using namespace engine;

namespace {

CellAddr at(const char* a1) { return *parseA1Cell(a1); }

// A page template shaped like a working paper: labels, boxes, merges and its own formulas.
void buildTemplate(Workbook& book, Worksheet& page) {
  Style label;
  label.font.size = 10;
  label.borders = {
      {BorderStyle::Thin, {}}, {BorderStyle::Thin, {}}, {BorderStyle::Thin, {}}, {BorderStyle::Thin, {}}};
  const StyleId labelId = book.styles().intern(label);
  Style title = label;
  title.font.size = 16;
  title.font.bold = true;
  title.alignment.horizontal = HAlign::Center;
  const StyleId titleId = book.styles().intern(title);
  for (int row = 1; row <= 26; ++row)
    for (int col = 1; col <= 12; ++col) page.setCellStyle({row, col}, labelId);
  page.setCellStyle(at("A2"), titleId);
  page.setValue(at("A2"), Value::text("机器设备评估工作底稿"));
  page.merge(*parseA1Range("A2:L2"));
  const char* labels[] = {"A5",  "E5",  "I5",  "A6",  "E6",  "I6",  "A7",  "E7",  "A8",  "I8", "A11",
                          "A12", "A13", "A14", "G11", "G12", "G13", "G14", "A22", "A23", "E23"};
  for (const char* a : labels) page.setValue(at(a), Value::text("设备名称及规格型号"));
  page.enterText(at("D15"), "=D12*(1+D13+D14+J11+J12+J14)");
  page.enterText(at("D16"), "=D15*J13/2");
  page.enterText(at("D17"), "=ROUND(D15+D16,0)*C7");
  page.enterText(at("G22"), "=ROUND(D23/(D23+2)*100,0)");
  page.enterText(at("G24"), "=ROUND(D17*G23/100,0)");
  page.merge(*parseA1Range("A10:L10"));
  page.merge(*parseA1Range("C26:L26"));
}

double run(int pages) {
  Workbook book;
  Worksheet& out = book.addSheet("机器设备评估工作底稿");
  Worksheet& page = book.addSheet("设备");
  buildTemplate(book, page);
  const char* mapped[] = {"C5",  "G5",  "K5",  "C6",  "C7",  "D8",  "K8",  "G6",  "G7",  "K6",  "A10", "D11",
                          "D12", "D13", "D14", "J11", "J12", "J13", "J14", "D22", "D23", "G23", "C26"};
  std::vector<CellAddr> cells;
  for (const char* a : mapped) cells.push_back(at(a));

  const auto start = std::chrono::steady_clock::now();
  out.setRowHeight(1, kMaxRows, 20);
  int r = 1;
  int refusedBreaks = 0;
  for (int k = 0; k < pages; ++k) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string text = i % 3 == 0 ? "车床 CA6140-" + std::to_string(k) : std::to_string(k * 7 + i);
      page.enterText(cells[i], text);
    }
    page.enterText(at("J1"), "设备底稿编号：00" + std::to_string(k + 1));
    out.paste(page.copy(*parseA1Range("A1:L9")), {r, 1});
    for (int offset : {0, 1, 9, 13, 23, 24}) out.setRowHeight(r + offset, r + offset, 25);
    out.paste(page.copy(*parseA1Range("A10:L26")), {r + 9, 1});
    r += 26;
    try {
      out.addRowBreak(r);
    } catch (const Refused&) {
      ++refusedBreaks;  // past the file format's limit; the command reports these
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (out.maxRow() != 26 * pages) std::abort();
  (void)refusedBreaks;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000};
  for (int n : counts) {
    const bool ok = bench::inChild([&] {
      const double seconds = run(n);
      std::printf("engine generation pages=%d seconds=%.3f pages_per_second=%.0f peak_memory_mb=%.1f\n", n,
                  seconds, n / seconds, bench::peakMiB());
    });
    if (!ok) return 1;
  }
  return 0;
}
