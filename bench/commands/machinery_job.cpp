// The machinery job as an appraiser runs it, through Class1's positions on the embedded host:
// a new workbook from the template, N machines pasted into "机器设备参数表", then
// 选中底稿 (start number 1), 生成底稿, 生成调查表, and a save. Every box is answered with OK
// and the start number 1. Each N runs in its own process, so its peak memory is its own.
// Prints one line per figure: wall and CPU seconds per phase, pages made, peak memory.
//
//   bench_machinery_job [N ...] [--without-surveys] [--folder /tmp] [--keep]
//                                                           (default N: 1000 10000)
// --without-surveys leaves out the surveys, to time select, working papers and save alone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/commands/job.h"
#include "library/core/library_files.h"
#include "library/host/embedded/embedded_host.h"

namespace {

namespace fs = std::filesystem;
using bench::call;

void phase(int n, const char* name, const std::function<void()>& work) {
  bench::phase("machinery job", n, name, work);
}

// N machines as they come from an appraisal table: ten years in use, some rated on site.
void fillMachines(host::Worksheet& sheet, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(5 + i);
    auto put = [&](const char* column, const host::Variant& v) { sheet.range(column + row).setValue(v); };
    put("C", host::Variant("数控车床" + std::to_string(i + 1)));
    put("D", host::Variant("CK6150"));
    put("E", host::Variant("台"));
    put("F", 1 + i % 3);
    put("H", host::Variant("沈阳机床股份有限公司"));
    put("I", host::Variant::date(45000 - 3600 - i % 700));
    put("J", host::Variant("SB-" + std::to_string(10000 + i)));
    put("O", 185000.0 + 10 * i);
    put("P", 0.03);
    put("Q", 0.05);
    put("S", 0.02);
    put("T", 0.0435);
    if (i % 3 == 0) put("V", 0.8);
    put("W", 6 + i % 9);
    put("X", host::Variant("设备运行正常，维护保养良好，主要部件无明显磨损。"));
    put("AH", host::Variant("采用成本法评估，重置全价按现行市场价格确定。"));
  }
}

void runJob(int n, const fs::path& folder, bool keep, bool surveys) {
  auto& app = host::embedded::processApplication();
  bench::AlwaysOk boxes;
  ui::installPrompter(&boxes);
  const fs::path file = folder / ("papergen-machinery-job-" + std::to_string(n) + ".xlsx");

  phase(n, "new_from_template", [&] { app.open(core::templatePath()); });
  phase(n, "show_parameter_sheet", [&] { call(27); });
  phase(n, "fill", [&] {
    host::Worksheet& sheet = app.activeWorkbook().worksheet("机器设备参数表");
    sheet.range("C1").setValue(host::Variant::date(45000));  // base date (an unlocked cell)
    fillMachines(sheet, n);
  });
  phase(n, "select", [&] { call(23); });
  phase(n, "working_papers", [&] { call(24); });
  const std::string papersMessage = boxes.last;
  if (surveys) phase(n, "surveys", [&] { call(25); });
  const std::string surveysMessage = surveys ? boxes.last : std::string();
  phase(n, "save", [&] { app.activeWorkbook().saveAs(file); });

  std::printf("machinery job n=%d file_mib=%.1f peak_memory_mib=%.1f\n", n,
              static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0), bench::peakMiB());
  std::printf("machinery job n=%d papers_closing=\"%s\"\n", n, papersMessage.substr(0, 120).c_str());
  if (surveys)
    std::printf("machinery job n=%d surveys_closing=\"%s\"\n", n, surveysMessage.substr(0, 120).c_str());
  if (!keep) fs::remove(file);
  ui::installPrompter(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  fs::path folder = fs::temp_directory_path();
  bool keep = false;
  bool surveys = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (arg == "--keep") keep = true;
    else if (arg == "--without-surveys") surveys = false;
    else sizes.push_back(std::atoi(arg.c_str()));
  }
  if (sizes.empty()) sizes = {1000, 10000};

  for (int n : sizes) {
    if (!bench::inChild([&] { runJob(n, folder, keep, surveys); })) {
      std::fprintf(stderr, "bench_machinery_job: the job for n=%d failed\n", n);
      return 1;
    }
  }
  return 0;
}
