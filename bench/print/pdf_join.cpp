// Two halves of a PDF export joined into one, as the export on two threads does. The halves are
// the given files, or else two documents of PAGES/2 pages each written by QPdfWriter, every page
// a grid of Chinese and Latin text (fonts embedded per half, content deflated). The join alone
// is timed: its first run (fresh memory, as in an export) and the best of three. Where libqpdf
// is installed the same halves are joined with it too, as a yardstick (its page copying, the
// stream data kept as it is, as ours keeps it). Prints one line per figure.
//
//   bench_pdf_join [PAGES] [FILE ...]     (default PAGES: 8000)

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/print/qpdf_join.h"
#include "desktop/print/devices.h"
#include "desktop/print/pdf_join.h"

namespace {

std::string half(int pages, int first) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  QPainter painter(&writer);
  painter.setFont(QFont("Noto Sans CJK SC", 9));
  for (int p = 0; p < pages; ++p) {
    if (p > 0) writer.newPage();
    for (int row = 0; row < 40; ++row)
      painter.drawText(QPointF(400, 400 + row * 300),
                       QString("机器设备评估工作底稿 %1 资产 %2 185,000.00").arg(first + p).arg(row));
  }
  painter.end();
  return bytes.toStdString();
}

std::string read(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Join = std::string (*)(const std::vector<std::string>&);

std::string joinOurs(const std::vector<std::string>& documents) {
  return print::joinPdfs({documents.begin(), documents.end()});
}

// The join `name` of `documents`, three times: one line of figures.
void measure(const char* name, Join join, const std::vector<std::string>& documents) {
  std::size_t bytes = 0;
  for (const std::string& d : documents) bytes += d.size();
  double first = 0;
  double best = 1e9;
  double cpu = 0;
  std::size_t out = 0;
  for (int run = 0; run < 3; ++run) {
    const double cpu0 = bench::cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const std::string joined = join(documents);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (run == 0) first = seconds;
    if (seconds < best) {
      best = seconds;
      cpu = bench::cpuSeconds() - cpu0;
    }
    out = joined.size();
  }
  std::printf(
      "%s documents=%zu input_mib=%.1f output_mib=%.1f first_seconds=%.3f best_seconds=%.3f cpu_seconds=%.3f peak_memory_mib=%.1f\n",
      name, documents.size(), static_cast<double>(bytes) / (1024.0 * 1024.0),
      static_cast<double>(out) / (1024.0 * 1024.0), first, best, cpu, bench::peakMiB());
}

}  // namespace

int main(int argc, char** argv) {
  int pages = 8000;
  std::vector<std::string> documents;
  for (int i = 1; i < argc; ++i) {
    if (i == 1 && std::isdigit(static_cast<unsigned char>(argv[1][0]))) pages = std::stoi(argv[1]);
    else documents.push_back(read(argv[i]));
  }
  if (documents.empty()) {
    print::ensureApplication();
    documents = {half(pages / 2, 1), half(pages - pages / 2, pages / 2 + 1)};
  }
  measure("pdf_join", joinOurs, documents);
#ifdef PAPERGEN_BENCH_QPDF
  // Peak memory is the process's: this line's includes the run above.
  measure("pdf_join_qpdf", bench::joinWithQpdf, documents);
#endif
  return 0;
}
