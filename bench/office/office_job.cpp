// The machinery job through the office host: a workbook with N machines is made on the
// embedded host and saved; then, in a headless office, it is opened, 选中底稿 (start number 1)
// and 生成底稿 run, and it is saved. Prints one line per figure: wall seconds per phase, and
// where the time over the pipe went (calls to the office by kind, largest first).
//
//   bench_office_job [N ...] [--folder /tmp]                 (default N: 1000)
// The office is one of its own (a pipe and profile named after the process), unless
// PAPERGEN_OFFICE_PIPE names one that already runs.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/core/class1.h"
#include "library/core/library_files.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/office/call_profile.h"
#include "library/host/office/office_host.h"
#include "platform/com/error_info.h"
#include "platform/ui/prompter.h"

namespace {

namespace fs = std::filesystem;

class AlwaysOk final : public ui::Prompter {
public:
  host::Answer messageBox(const host::MessageBox& box) override {
    last = box.text;
    return host::Answer::Ok;
  }
  std::string inputBox(const host::InputBox&) override { return "1"; }
  std::string last;
};

void phase(int n, const char* name, const std::function<void()>& work) {
  const auto wall0 = std::chrono::steady_clock::now();
  work();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("office job n=%d phase=%s seconds=%.3f\n", n, name, wall);
  std::fflush(stdout);
}

void call(int position) {
  if (core::callPosition(position) != com::kOk) {
    const auto error = com::takeErrorInfo();
    std::fprintf(stderr, "position %d failed: %s\n", position, error ? error->description.c_str() : "?");
    std::exit(1);
  }
}

// N machines as they come from an appraisal table (the same rows as the embedded job's).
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

fs::path makeWorkbook(int n, const fs::path& folder) {
  auto& app = host::embedded::processApplication();
  app.reset();
  host::installHost(&app);
  app.open(core::templatePath());
  call(27);  // shows the parameter sheet
  host::Worksheet& sheet = app.activeWorkbook().worksheet("机器设备参数表");
  sheet.range("C1").setValue(host::Variant::date(45000));
  fillMachines(sheet, n);
  const fs::path file = folder / ("papergen-office-job-" + std::to_string(n) + ".xlsx");
  app.activeWorkbook().saveAs(file);
  app.reset();
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  fs::path folder = fs::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
    else sizes.push_back(std::atoi(arg.c_str()));
  }
  if (sizes.empty()) sizes = {1000};

  host::office::OfficeSettings settings = host::office::OfficeSettings::fromEnvironment();
  if (!std::getenv("PAPERGEN_OFFICE_PIPE")) {
    settings.pipe = "papergen-bench-" + std::to_string(::getpid());
    settings.profile = (folder / settings.pipe).string();
  }
  settings.headless = true;
  std::unique_ptr<host::office::OwnOffice> office;
  phase(0, "office_start", [&] { office = std::make_unique<host::office::OwnOffice>(settings); });

  AlwaysOk boxes;
  ui::installPrompter(&boxes);
  for (int n : sizes) {
    const fs::path file = makeWorkbook(n, folder);
    host::office::OfficeApplication app(settings);
    host::installHost(&app);
    host::office::resetCallProfile();
    phase(n, "open", [&] { app.open(file); });
    phase(n, "select", [&] { call(23); });
    phase(n, "working_papers", [&] { call(24); });
    std::printf("office job n=%d papers_closing=\"%s\"\n", n, boxes.last.substr(0, 90).c_str());
    phase(n, "save", [&] { app.activeWorkbook().saveAs(file); });
    for (const auto& t : host::office::callProfile())
      std::printf("office job n=%d calls=\"%s\" count=%ld seconds=%.3f\n", n, t.what.c_str(), t.calls, t.seconds);
    app.activeWorkbook().close();
    host::installHost(nullptr);
    app.disconnect();
    fs::remove(file);
  }
  ui::installPrompter(nullptr);
  office.reset();
  if (!std::getenv("PAPERGEN_OFFICE_PIPE")) fs::remove_all(settings.profile);
  return 0;
}
