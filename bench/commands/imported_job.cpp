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
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"

namespace {

namespace fs = std::filesystem;
using bench::call;

constexpr const char* kJob = "imported job";

// N imported machines as they come from an appraisal table: priced in euro or yen, ten years
// in use give or take, some rated on site.
void fillMachines(host::Worksheet& sheet, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(5 + i);
    auto put = [&](const char* column, const host::Variant& v) { sheet.range(column + row).setValue(v); };
    const bool euro = i % 2 == 0;
    put("C", host::Variant("五轴联动加工中心" + std::to_string(i + 1)));
    put("D", host::Variant("DMU 65 monoBLOCK"));
    put("E", host::Variant("台"));
    put("F", 1 + i % 3);
    put("G", host::Variant("一号厂房"));
    put("H", host::Variant(euro ? "DMG MORI AG" : "Yamazaki Mazak Corporation"));
    put("I", host::Variant::date(45000 - 3600 - i % 700));
    put("J", host::Variant(euro ? "德国" : "日本"));
    put("K", host::Variant("JK-" + std::to_string(20000 + i)));
    put("L", 1850000.0 + 10 * i);
    put("M", euro ? 385000.0 + i : 58500000.0 + 100 * i);
    put("N", 3);
    put("O", 0.3);
    put("P", euro ? 7.8592 : 0.050213);
    put("Q", 5);
    put("R", 13);
    put("S", 1.5);
    put("T", 0.3);
    put("U", 6000);
    put("V", 1.5);
    put("W", 2);
    put("X", 3.45);
    put("Y", 1);
    put("AA", 18000);
    if (i % 3 == 0) put("AC", 80);
    put("AD", 6 + i % 9);
  }
}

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
    fillMachines(sheet, n);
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
