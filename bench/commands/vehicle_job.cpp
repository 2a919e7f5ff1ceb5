// The vehicle job as an appraiser runs it, through Class1's positions on the embedded host:
// a new workbook from the template, N vehicles pasted into "交通车辆参数表", then 选中底稿
// (start number 1), 生成底稿, 生成调查表 (survey start number 1), a save, and 清空底稿. Every box is
// answered with OK. Each N runs in its own process, so its peak memory is its own. Prints one
// line per figure: wall and CPU seconds per phase, the file, peak memory, the closing messages.
//
//   bench_vehicle_job [N ...] [--without-surveys] [--folder /tmp] [--keep]
//                                                         (default N: 1000 10000)
// --without-surveys leaves out the surveys, to time select, working papers and save alone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/commands/job.h"
#include "bench/vehicle_rows.h"
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"

namespace {

namespace fs = std::filesystem;
using bench::call;

void phase(int n, const char* name, const std::function<void()>& work) {
  bench::phase("vehicle job", n, name, work);
}

void runJob(int n, const fs::path& folder, bool keep, bool surveys) {
  auto& app = host::embedded::processApplication();
  host::installHost(&app);
  bench::AlwaysOk boxes;
  ui::installPrompter(&boxes);
  const fs::path file = folder / ("papergen-vehicle-job-" + std::to_string(n) + ".xlsx");

  phase(n, "new_from_template", [&] { app.open(core::templatePath()); });
  phase(n, "show_parameter_sheet", [&] { call(29); });
  phase(n, "fill", [&] {
    host::Worksheet& sheet = app.activeWorkbook().worksheet("交通车辆参数表");
    sheet.range("C1").setValue(host::Variant::date(45000));  // base date (an unlocked cell)
    bench::fillVehicles(sheet, n);
  });
  // The job proper, select to save, timed as a whole: what an appraiser waits for.
  const auto job0 = std::chrono::steady_clock::now();
  const double jobCpu0 = bench::cpuSeconds();
  phase(n, "select", [&] { call(23); });
  phase(n, "working_papers", [&] { call(24); });
  const std::string papersMessage = boxes.last;
  if (surveys) phase(n, "surveys", [&] { call(25); });
  const std::string surveysMessage = surveys ? boxes.last : std::string();
  phase(n, "save", [&] { app.activeWorkbook().saveAs(file); });
  const double jobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - job0).count();
  const double jobCpu = bench::cpuSeconds() - jobCpu0;
  phase(n, "clear", [&] { call(42); });

  std::printf("vehicle job n=%d job_seconds=%.3f job_cpu_seconds=%.3f\n", n, jobSeconds, jobCpu);

  std::printf("vehicle job n=%d file_mib=%.1f peak_memory_mib=%.1f\n", n,
              static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0), bench::peakMiB());
  std::printf("vehicle job n=%d papers_closing=\"%s\"\n", n, papersMessage.substr(0, 120).c_str());
  if (surveys)
    std::printf("vehicle job n=%d surveys_closing=\"%s\"\n", n, surveysMessage.substr(0, 120).c_str());
  if (!keep) fs::remove(file);
  ui::installPrompter(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::JobOptions o = bench::jobOptions(argc, argv);
  return bench::runEachSize("bench_vehicle_job", o.sizes,
                            [&](int n) { runJob(n, o.folder, o.keep, o.surveys); });
}
