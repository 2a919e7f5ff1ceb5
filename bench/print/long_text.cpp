// One long text in a cell, to PDF: unwrapped and running over the empty cells beside it (cut
// where they end), and wrapped in a tall merged area. What it costs should follow the text's
// length, not its square. Prints one line per case.
//
//   bench_pdf_long_text [CHARACTERS=16000]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/measure.h"
#include "desktop/print/devices.h"
#include "engine/model/workbook.h"

using namespace engine;

int main(int argc, char** argv) {
  const int length = argc > 1 ? std::atoi(argv[1]) : 16000;
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("papergen-long-text-" + std::to_string(::getpid()) + ".pdf");
  for (const bool wrapped : {false, true}) {
    bench::inChild([&] {
      Workbook book;
      Worksheet& sheet = book.addSheet("S");
      Style style;
      style.alignment.wrap = wrapped;
      sheet.setCellStyle({1, 1}, book.styles().intern(style));
      sheet.setValue({1, 1}, Value::text(std::string(static_cast<std::size_t>(length), 'x')));
      if (wrapped) sheet.merge({{1, 1}, {300, 3}});
      const auto start = std::chrono::steady_clock::now();
      const int pages = print::writePdf({&sheet}, "long.xlsx", pdf);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("long text\t%s\t%d characters\t%d pages\t%.2f s wall\t%.2f s cpu\n",
                  wrapped ? "wrapped in a merged area" : "unwrapped, running over its row", length, pages,
                  seconds, bench::cpuSeconds());
    });
  }
  std::filesystem::remove(pdf);
}
