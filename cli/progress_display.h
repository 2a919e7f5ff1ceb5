#pragma once
// What a command says while it works, on stderr. The status bar's texts are lines
// ("progress: TEXT"), each once. On a terminal a long batch also gets a bar that redraws itself
// in place: rows done of all, rows a second, and the time left; it appears only once the
// batch has run a moment, so quick commands stay quiet, and it is wiped when the command ends.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

class ProgressDisplay {
public:
  using Clock = std::chrono::steady_clock;

  // `bar`: draw the bar (stderr is a terminal). `columns`: the terminal's width. `quietStart`:
  // how long a batch runs before its bar appears.
  ProgressDisplay(std::ostream& out, bool bar, int columns,
                  Clock::duration quietStart = std::chrono::milliseconds(500));
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  void statusText(const std::optional<std::string>& text);
  void progress(int done, int total);

  // Listens to the host of this process; stops listening when the display goes.
  void listen();

  // The bar line for `done` of `total` after `elapsed`, at most `columns` wide.
  static std::string barLine(int done, int total, Clock::duration elapsed, int columns);

private:
  void wipeBar();

  std::ostream& out_;
  bool bar_;
  int columns_;
  Clock::duration quietStart_;
  bool listening_ = false;
  bool barShown_ = false;
  std::string lastText_;
  int lastTotal_ = -1;
  Clock::time_point started_{}, drawn_{};
};

// Whether stderr is a terminal, and its width.
bool stderrIsTerminal();
int terminalColumns();

}  // namespace cli
