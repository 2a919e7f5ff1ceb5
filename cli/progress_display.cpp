#include "cli/progress_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "cli/language.h"
#include "library/host/progress.h"
#include "library/host/selection/selection.h"

namespace cli {

namespace {

// A terminal redrawn more often than this costs more than it tells.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

std::string clock(long seconds) {
  char buf[32];
  if (seconds >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld", seconds / 60, seconds % 60);
  return buf;
}

}  // namespace

// A quick batch finishes before its bar would be worth the flicker: `quietStart`.
ProgressDisplay::ProgressDisplay(std::ostream& out, bool bar, int columns, Clock::duration quietStart)
    : out_(out), bar_(bar), columns_(columns), quietStart_(quietStart) {}

ProgressDisplay::~ProgressDisplay() {
  if (listening_) {
    host::onProgress(nullptr);
    try {
      host::onStatusBar(nullptr);
    } catch (...) {
      // The host is gone already: nothing listens any more.
    }
  }
  wipeBar();
}

void ProgressDisplay::listen() {
  host::onStatusBar([this](const std::optional<std::string>& text) { statusText(text); });
  host::onProgress([this](int done, int total) { progress(done, total); });
  listening_ = true;
}

void ProgressDisplay::statusText(const std::optional<std::string>& text) {
  // A batch sets the same text at every row; it is news only once.
  if (!text) {
    lastText_.clear();
    return;
  }
  if (*text == lastText_) return;
  lastText_ = *text;
  wipeBar();
  out_ << "progress: " << *text << "\n" << std::flush;
}

void ProgressDisplay::progress(int done, int total) {
  if (!bar_ || total <= 0) return;
  const auto now = Clock::now();
  if (total != lastTotal_ || done <= 1) {  // a new batch
    lastTotal_ = total;
    started_ = now;
    wipeBar();
    return;
  }
  if (now - started_ < quietStart_ || (barShown_ && now - drawn_ < kRedrawEvery && done < total)) return;
  drawn_ = now;
  out_ << "\r" << barLine(done, total, now - started_, columns_) << "\x1B[K" << std::flush;
  barShown_ = true;
}

void ProgressDisplay::wipeBar() {
  if (!barShown_) return;
  out_ << "\r\x1B[K" << std::flush;
  barShown_ = false;
}

std::string ProgressDisplay::barLine(int done, int total, Clock::duration elapsed, int columns) {
  done = std::clamp(done, 0, total);
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double rate = seconds > 0 ? done / seconds : 0;
  const std::string left = rate > 0 ? clock(std::lround((total - done) / rate)) : "?";
  char rateText[32];
  std::snprintf(rateText, sizeof rateText, rate >= 10 ? "%.0f" : "%.1f", rate);
  std::string figures = subst(_("%1/%2 rows, %3 a second, %4 left"),
                              {std::to_string(done), std::to_string(total), rateText, left});
  // The figures hold CJK text under some languages: two columns a character, counted roughly.
  int figureColumns = 0;
  for (unsigned char c : figures) figureColumns += (c & 0xC0) != 0x80 ? (c >= 0xE0 ? 2 : 1) : 0;
  const int width = std::min(40, columns - figureColumns - 4);
  if (width < 5) return figures;
  const int filled = static_cast<int>(static_cast<long long>(width) * done / total);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "] " + figures;
}

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

int terminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace cli
