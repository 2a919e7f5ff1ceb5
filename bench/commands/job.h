#pragma once
// What the whole-job benchmarks share: a prompter that answers OK and the start number 1, one
// timed phase printed as one line, and a call of a Class1 position that ends the run when it fails.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/measure.h"
#include "library/commands/class1.h"
#include "platform/com/error_info.h"
#include "platform/ui/prompter.h"

namespace bench {

// OK to every message box, 1 to every input box; keeps the last message shown.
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

// Times one phase of the job named `job` and prints its line.
inline void phase(const char* job, int n, const char* name, const std::function<void()>& work) {
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = cpuSeconds();
  work();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("%s n=%d phase=%s seconds=%.3f cpu_seconds=%.3f\n", job, n, name, wall, cpuSeconds() - cpu0);
  std::fflush(stdout);
}

inline void call(int position) {
  if (commands::callPosition(position) != com::kOk) {
    const auto error = com::takeErrorInfo();
    std::fprintf(stderr, "position %d failed: %s\n", position, error ? error->description.c_str() : "?");
    std::exit(1);
  }
}

}  // namespace bench
