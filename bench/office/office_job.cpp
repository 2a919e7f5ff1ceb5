// The three asset types' jobs on both hosts, side by side: for each type and N, a workbook with
// N rows is made on the embedded host and saved; then on each host it is opened, 选中底稿 (start
// number 1), 生成底稿 and, where the type has them, 生成调查表 run, and it is saved. The office is
// a headless one of the benchmark's own (a pipe and profile named after the process), unless
// PAPERGEN_OFFICE_PIPE names one that already runs. Prints one line per figure: wall seconds and
// CPU seconds per phase (on the office host the CPU of this process and, apart, of the office's),
// and where the time over the pipe went (calls to the office by kind, largest first).
//
//   bench_office_job [N ...] [--type machinery|imported|vehicles]... [--folder /tmp]
//                                                   (default: every type, N 200 and 1000)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/imported_rows.h"
#include "bench/machinery_rows.h"
#include "bench/measure.h"
#include "bench/vehicle_rows.h"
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

struct AssetType {
  const char* name;
  int showPosition;  // shows the type's parameter sheet; the type becomes the current one
  const char* sheet;
  void (*fill)(host::Worksheet&, int);
  bool surveys;
};

const AssetType kTypes[] = {
    {"machinery", 27, "机器设备参数表", bench::fillMachines, true},
    {"imported", 28, "进口设备参数表", bench::fillImportedMachines, false},
    {"vehicles", 29, "交通车辆参数表", bench::fillVehicles, true},
};

class AlwaysOk final : public ui::Prompter {
public:
  ui::Answer messageBox(const ui::MessageBox& box) override {
    last = box.text;
    return ui::Answer::Ok;
  }
  std::string inputBox(const ui::InputBox&) override { return "1"; }
  std::string last;
};

// CPU seconds of the office serving `pipe`, read from its process (0 when it cannot be found).
double officeCpuSeconds(const std::string& pipe) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (args.find("soffice.bin") == std::string::npos || args.find("name=" + pipe + ";") == std::string::npos)
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
      if (i >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  return 0;
}

// The first characters of a message, cut where a character begins.
std::string opening(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

void call(int position) {
  if (commands::callPosition(position) != com::kOk) {
    const auto error = com::takeErrorInfo();
    throw std::runtime_error("position " + std::to_string(position) +
                             " failed: " + (error ? error->description : "?"));
  }
}

fs::path makeWorkbook(const AssetType& type, int n, const fs::path& folder) {
  auto& app = host::embedded::processApplication();
  app.reset();
  host::installHost(&app);
  app.open(core::templatePath());
  call(type.showPosition);
  host::Worksheet& sheet = app.activeWorkbook().worksheet(type.sheet);
  sheet.range("C1").setValue(host::Variant::date(45000));  // base date (an unlocked cell)
  type.fill(sheet, n);
  fs::path file =
      folder / ("papergen-office-job-" + std::string(type.name) + "-" + std::to_string(n) + ".xlsx");
  app.activeWorkbook().saveAs(file);
  app.reset();
  host::installHost(nullptr);
  return file;
}

struct Run {
  const AssetType& type;
  int n;
  const char* hostName;
  std::string officePipe;  // empty on the embedded host
  AlwaysOk& boxes;

  void phase(const char* name, const std::function<void()>& work) const {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = bench::cpuSeconds();
    const double officeCpu0 = officePipe.empty() ? 0 : officeCpuSeconds(officePipe);
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("office job type=%s host=%s n=%d phase=%s seconds=%.3f cpu_seconds=%.3f", type.name, hostName,
                n, name, wall, bench::cpuSeconds() - cpu0);
    if (!officePipe.empty())
      std::printf(" office_cpu_seconds=%.3f", officeCpuSeconds(officePipe) - officeCpu0);
    std::printf("\n");
    std::fflush(stdout);
  }

  // The job proper, as the person waits for it: select, papers, surveys, save.
  void job(host::Application& app) const {
    const auto wall0 = std::chrono::steady_clock::now();
    phase("select", [&] { call(23); });
    phase("working_papers", [&] { call(24); });
    std::printf("office job type=%s host=%s n=%d papers_closing=\"%s\"\n", type.name, hostName, n,
                opening(boxes.last, 90).c_str());
    if (type.surveys) {
      phase("surveys", [&] { call(25); });
      std::printf("office job type=%s host=%s n=%d surveys_closing=\"%s\"\n", type.name, hostName, n,
                  opening(boxes.last, 90).c_str());
    }
    phase("save", [&] { app.activeWorkbook().saveAs(app.activeWorkbook().path()); });
    std::printf("office job type=%s host=%s n=%d job_seconds=%.3f\n", type.name, hostName, n,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count());
  }
};

void onEmbedded(const AssetType& type, int n, const fs::path& file, AlwaysOk& boxes) {
  const fs::path copy = fs::path(file).replace_extension(".embedded.xlsx");
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  auto& app = host::embedded::processApplication();
  app.reset();
  host::installHost(&app);
  const Run run{type, n, "embedded", {}, boxes};
  run.phase("open", [&] { app.open(copy); });
  run.job(app);
  app.reset();
  host::installHost(nullptr);
  fs::remove(copy);
}

void onOffice(const AssetType& type, int n, const fs::path& file, AlwaysOk& boxes,
              const host::office::OfficeSettings& settings) {
  host::office::OfficeApplication app(settings);
  host::installHost(&app);
  host::office::resetCallProfile();
  const Run run{type, n, "office", settings.pipe, boxes};
  try {
    run.phase("open", [&] { app.open(file); });
    run.job(app);
  } catch (...) {
    host::installHost(nullptr);
    app.disconnect();
    throw;
  }
  for (const auto& t : host::office::callProfile())
    std::printf("office job type=%s host=office n=%d calls=\"%s\" count=%ld seconds=%.3f\n", type.name, n,
                t.what.c_str(), t.calls, t.seconds);
  app.activeWorkbook().close();
  host::installHost(nullptr);
  app.disconnect();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::vector<const AssetType*> types;
  fs::path folder = fs::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--type" && i + 1 < argc) {
      const std::string name = argv[++i];
      for (const auto& t : kTypes)
        if (name == t.name) types.push_back(&t);
    } else {
      sizes.push_back(std::atoi(arg.c_str()));
    }
  }
  if (sizes.empty()) sizes = {200, 1000};
  if (types.empty())
    for (const auto& t : kTypes) types.push_back(&t);

  host::office::OfficeSettings settings = host::office::OfficeSettings::fromEnvironment();
  const bool ownOffice = !std::getenv("PAPERGEN_OFFICE_PIPE");
  if (ownOffice) {
    settings.pipe = "papergen-bench-" + std::to_string(::getpid());
    settings.profile = (folder / settings.pipe).string();
  }
  settings.headless = true;
  int status = 0;
  {
    std::unique_ptr<host::office::OwnOffice> office;
    const auto start0 = std::chrono::steady_clock::now();
    office = std::make_unique<host::office::OwnOffice>(settings);
    std::printf("office job office_start seconds=%.3f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start0).count());

    AlwaysOk boxes;
    ui::installPrompter(&boxes);
    try {
      for (const AssetType* type : types)
        for (int n : sizes) {
          const fs::path file = makeWorkbook(*type, n, folder);
          onEmbedded(*type, n, file, boxes);
          onOffice(*type, n, file, boxes, settings);
          fs::remove(file);
        }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_office_job: %s\n", e.what());
      status = 1;
    }
    ui::installPrompter(nullptr);
  }  // the office this benchmark started stops here, also after a failure
  if (ownOffice) fs::remove_all(settings.profile);
  return status;
}
