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

#include "bench/machinery_rows.h"
#include "library/commands/class1.h"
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
  ui::Answer messageBox(const ui::MessageBox& box) override {
    last = box.text;
    return ui::Answer::Ok;
  }
  std::string inputBox(const ui::InputBox&) override { return "1"; }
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
  if (commands::callPosition(position) != com::kOk) {
    const auto error = com::takeErrorInfo();
    std::fprintf(stderr, "position %d failed: %s\n", position, error ? error->description.c_str() : "?");
    std::exit(1);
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
  bench::fillMachines(sheet, n);
  fs::path file = folder / ("papergen-office-job-" + std::to_string(n) + ".xlsx");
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
      std::printf("office job n=%d calls=\"%s\" count=%ld seconds=%.3f\n", n, t.what.c_str(), t.calls,
                  t.seconds);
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
