// The launcher's memory: sheetbar is a long-lived program that keeps one workbook open and
// runs command after command in one process, saving after each. This runs what it runs, in
// the same way and on the same allocator: a workbook from the template with N machines,
// 选中底稿 once, then 生成底稿 and a save three times, printing the resident memory after each
// command and after the program has sat idle. It runs on the launcher's allocator; MALLOC_CONF
// overrides its settings, so one build compares handing freed memory back with keeping it:
//
//   bench_launcher_memory [N] [--idle SECONDS]                        (default: 10000, 15 s)
//   MALLOC_CONF=dirty_decay_ms:-1,muzzy_decay_ms:-1 bench_launcher_memory     (kept, as papergen)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/commands/job.h"
#include "bench/machinery_rows.h"
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"

namespace {

namespace fs = std::filesystem;

// The resident memory of this process now (VmRSS), in MiB.
double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 10000;
  int idle = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--idle" && i + 1 < argc) idle = std::atoi(argv[++i]);
    else n = std::atoi(arg.c_str());
  }
  const char* conf = std::getenv("MALLOC_CONF");
  std::printf("launcher memory n=%d malloc_conf=\"%s\"\n", n, conf ? conf : "(the launcher's own)");

  auto& app = host::embedded::processApplication();
  host::installHost(&app);
  bench::AlwaysOk boxes;
  ui::installPrompter(&boxes);
  const fs::path file =
      fs::temp_directory_path() / ("papergen-launcher-memory-" + std::to_string(getpid()) + ".xlsx");
  app.open(core::templatePath());
  bench::call(27);
  host::Worksheet& sheet = app.activeWorkbook().worksheet("机器设备参数表");
  sheet.range("C1").setValue(host::Variant::date(45000));
  bench::fillMachines(sheet, n);
  bench::phase("launcher memory", n, "select", [] { bench::call(23); });
  app.activeWorkbook().saveAs(file);
  std::printf("launcher memory n=%d after=select resident_mib=%.0f\n", n, residentMiB());
  for (int round = 1; round <= 3; ++round) {
    const std::string name = "working_papers_" + std::to_string(round);
    bench::phase("launcher memory", n, name.c_str(), [&] {
      bench::call(24);
      app.activeWorkbook().saveAs(file);
    });
    std::printf("launcher memory n=%d after=%s resident_mib=%.0f\n", n, name.c_str(), residentMiB());
  }
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(idle));
  std::printf("launcher memory n=%d after=idle_%ds resident_mib=%.0f peak_memory_mib=%.0f\n", n, idle,
              residentMiB(), bench::peakMiB());
  fs::remove(file);
  ui::installPrompter(nullptr);
  return 0;
}
