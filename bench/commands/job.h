#pragma once
// What the whole-job benchmarks share: their command line, a run per size in a process of its
// own, a prompter that answers OK and the start number 1, a phase timed and printed as one line,
// and a call of Class1 by position that stops the run when the method fails.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "platform/ui/prompter.h"

namespace bench {

//   bench_X_job [N ...] [--without-surveys] [--folder /tmp] [--keep]   (default N: 1000 10000)
struct JobOptions {
  std::vector<int> sizes;
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  bool keep = false;    // the workbook stays in the folder
  bool surveys = true;  // for the jobs that make surveys
};

inline JobOptions jobOptions(int argc, char** argv) {
  JobOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) o.folder = argv[++i];
    else if (arg == "--keep") o.keep = true;
    else if (arg == "--without-surveys") o.surveys = false;
    else o.sizes.push_back(std::atoi(arg.c_str()));
  }
  if (o.sizes.empty()) o.sizes = {1000, 10000};
  return o;
}

// Runs `job` for each size, each in a child process so that its peak memory is its own; the
// exit status of main.
inline int runEachSize(const char* program, const std::vector<int>& sizes,
                       const std::function<void(int)>& job) {
  for (int n : sizes) {
    if (!inChild([&] { job(n); })) {
      std::fprintf(stderr, "%s: the job for n=%d failed\n", program, n);
      return 1;
    }
  }
  return 0;
}

// OK to every message box, 1 to every input box; keeps the last message.
class AlwaysOk final : public ui::Prompter {
public:
  ui::Answer messageBox(const ui::MessageBox& box) override {
    ++messages;
    last = box.text;
    return ui::Answer::Ok;
  }
  std::string inputBox(const ui::InputBox&) override {
    ++inputs;
    return "1";
  }
  int messages = 0, inputs = 0;
  std::string last;
};

// Times one phase of job `job` for `n` rows and prints its line.
inline void phase(const char* job, int n, const char* name, const std::function<void()>& work) {
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = cpuSeconds();
  work();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("%s n=%d phase=%s seconds=%.3f cpu_seconds=%.3f\n", job, n, name, wall, cpuSeconds() - cpu0);
  std::fflush(stdout);
}

// Calls the method at `position`; a failure ends the run. Done with warnings (S_FALSE: a batch
// past 1,023 papers leaves out the breaks a sheet cannot hold) made all it was asked for.
inline void call(int position) {
  const com::Status status = commands::callPosition(position);
  if (status == com::kFalse) {
    (void)com::takeErrorInfo();
  } else if (status != com::kOk) {
    const auto error = com::takeErrorInfo();
    std::fprintf(stderr, "position %d failed: %s\n", position, error ? error->description.c_str() : "?");
    std::exit(1);
  }
}

}  // namespace bench
