// N machinery working papers to one PDF: the workbook is made by bench_machinery_job (select
// and working papers, no surveys), every sheet but "机器设备评估工作底稿" is hidden, and that
// file is exported by the page renderer (load and export timed apart, in a child process so its
// peak memory is its own) and by LibreOffice (headless, a profile of its own, same run).
// Prints one line per figure.
//
//   bench_pdf [N ...] [--folder /tmp] [--without-office] [--keep]     (default N: 10000)

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "desktop/print/devices.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/core/protection_password.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPapers = "机器设备评估工作底稿";

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The papers sheet alone visible, so both exports print the same pages.
void keepOnlyPapers(const fs::path& from, const fs::path& to) {
  auto loaded = engine::xlsx::load(from);
  engine::Workbook& book = *loaded.workbook;
  book.unprotectStructure(core::protectionPassword());
  engine::Worksheet& papers = *book.findSheet(kPapers);
  book.setSheetVisibility(papers, engine::Visibility::Visible);
  book.activateSheet(papers);
  for (std::size_t i = 0; i < book.sheetCount(); ++i)
    if (&book.sheet(i) != &papers) book.setSheetVisibility(book.sheet(i), engine::Visibility::Hidden);
  engine::xlsx::save(book, to);
}

void ourExport(int n, const fs::path& book, const fs::path& pdf) {
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = bench::cpuSeconds();
  auto loaded = engine::xlsx::load(book);
  const double load = since(t0);
  const auto t1 = std::chrono::steady_clock::now();
  const int pages = print::writePdf({loaded.workbook->findSheet(kPapers)}, book.filename().string(), pdf);
  const double exportSeconds = since(t1);
  std::printf(
      "pdf n=%d ours load_seconds=%.3f export_seconds=%.3f total_seconds=%.3f cpu_seconds=%.3f "
      "pages=%d pdf_mib=%.1f peak_memory_mib=%.1f\n",
      n, load, exportSeconds, since(t0), bench::cpuSeconds() - cpu0, pages,
      static_cast<double>(fs::file_size(pdf)) / (1024.0 * 1024.0), bench::peakMiB());
}

double officeExport(int n, const fs::path& book, const fs::path& folder) {
  const fs::path profile = folder / ("bench-pdf-lo-profile-" + std::to_string(getpid()));
  const fs::path out = folder / "office";
  fs::create_directories(out);
  const std::string command = "soffice --headless --norestore -env:UserInstallation=file://" +
                              profile.string() + " --convert-to pdf --outdir '" + out.string() + "' '" +
                              book.string() + "' >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = since(t0);
  const fs::path pdf = out / (book.stem().string() + ".pdf");
  int pages = 0;
  if (FILE* info = ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, info))
      if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    ::pclose(info);
  }
  std::printf("pdf n=%d office export_seconds=%.3f status=%d pages=%d pdf_mib=%.1f\n", n, seconds, status,
              pages, fs::exists(pdf) ? static_cast<double>(fs::file_size(pdf)) / (1024.0 * 1024.0) : 0.0);
  fs::remove_all(profile);
  return status == 0 && fs::exists(pdf) ? seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  fs::path folder = fs::temp_directory_path();
  bool office = true, keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (arg == "--without-office") office = false;
    else if (arg == "--keep") keep = true;
    else sizes.push_back(std::atoi(arg.c_str()));
  }
  if (sizes.empty()) sizes = {10000};
  for (int n : sizes) {
    const std::string job = std::string(PAPERGEN_MACHINERY_JOB) + " " + std::to_string(n) +
                            " --without-surveys --keep --folder '" + folder.string() + "' >/dev/null";
    if (std::system(job.c_str()) != 0) {
      std::fprintf(stderr, "bench_pdf: the machinery job for n=%d failed\n", n);
      return 1;
    }
    const fs::path made = folder / ("papergen-machinery-job-" + std::to_string(n) + ".xlsx");
    const fs::path book = folder / ("papergen-pdf-" + std::to_string(n) + ".xlsx");
    // In a child of its own, like the export: a parent that had held the workbook would pass
    // its memory on to the export's child, and the export's peak would count it.
    if (!bench::inChild([&] { keepOnlyPapers(made, book); })) {
      std::fprintf(stderr, "bench_pdf: preparing the workbook for n=%d failed\n", n);
      return 1;
    }
    fs::remove(made);
    const fs::path pdf = folder / ("papergen-pdf-" + std::to_string(n) + ".pdf");
    const auto t0 = std::chrono::steady_clock::now();
    if (!bench::inChild([&] { ourExport(n, book, pdf); })) {
      std::fprintf(stderr, "bench_pdf: our export for n=%d failed\n", n);
      return 1;
    }
    const double ours = since(t0);
    if (office) {
      const double theirs = officeExport(n, book, folder);
      if (theirs > 0) std::printf("pdf n=%d office_over_ours=%.1f\n", n, theirs / ours);
    }
    if (!keep) {
      fs::remove(book);
      fs::remove(pdf);
      fs::remove_all(folder / "office");
    }
  }
  return 0;
}
