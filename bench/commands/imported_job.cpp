// The imported job as an appraiser runs it, through Class1's positions on the embedded host:
// a new workbook from the template, the imported parameter sheet shown (which makes imported
// the current type), N imported machines pasted into "进口设备参数表", then 选中底稿 (start
// number 1), 生成底稿 and a save, then 清空本页 (not in the job's seconds). Every box is answered with OK and
// the start number 1. Each N runs in its own process, so its peak memory is its own. Prints one line per
// figure: wall and CPU seconds per phase, the job's seconds from select to save, file size, peak memory.
//
//   bench_imported_job [N ...] [--folder /tmp] [--keep]          (default N: 1000 10000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/commands/job.h"
#include "bench/imported_rows.h"
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"

namespace {

namespace fs = std::filesystem;
using bench::call;

constexpr const char* kJob = "imported job";

void runJob(int n, const fs::path& folder, bool keep) {
  auto& app = host::embedded::processApplication();
  host::installHost(&app);
  bench::AlwaysOk boxes;
  ui::installPrompter(&boxes);
  const fs::path file = folder / ("papergen-imported-job-" + std::to_string(n) + ".xlsx");
  auto phase = [&](const char* name, const std::function<void()>& work) {
    bench::phase(kJob, n, name, work);
  };

  phase("new_from_template", [&] { app.open(core::templatePath()); });
  phase("show_parameter_sheet", [&] { call(28); });
  phase("fill", [&] {
    host::Worksheet& sheet = app.activeWorkbook().worksheet("进口设备参数表");
    sheet.range("C1").setValue(host::Variant::date(45000));  // base date (an unlocked cell)
    bench::fillImportedMachines(sheet, n);
  });
  const auto job0 = std::chrono::steady_clock::now();
  const double jobCpu0 = bench::cpuSeconds();
  phase("select", [&] { call(23); });
  phase("working_papers", [&] { call(24); });
  const std::string closing = boxes.last;
  phase("save", [&] { app.activeWorkbook().saveAs(file); });
  const double job = std::chrono::duration<double>(std::chrono::steady_clock::now() - job0).count();
  phase("clear", [&] { call(37); });

  std::printf("%s n=%d job_seconds=%.3f job_cpu_seconds=%.3f\n", kJob, n, job, bench::cpuSeconds() - jobCpu0);
  std::printf("%s n=%d file_mib=%.1f peak_memory_mib=%.1f\n", kJob, n,
              static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0), bench::peakMiB());
  std::printf("%s n=%d papers_closing=\"%s\"\n", kJob, n, closing.substr(0, 120).c_str());
  if (!keep) fs::remove(file);
  ui::installPrompter(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::JobOptions o = bench::jobOptions(argc, argv);
  return bench::runEachSize("bench_imported_job", o.sizes, [&](int n) { runJob(n, o.folder, o.keep); });
}
