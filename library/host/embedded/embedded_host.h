#pragma once
// The embedded host: the host interface over our own spreadsheet engine, in this process.
// It keeps the open workbooks and which is active, the clipboard, screen updating, the status
// bar and visibility. Engine and file errors leave it as host::Error.
// Front ends and tests include this to open, adopt and save workbooks and to watch the status
// bar; commands never do (they see library/host/host.h only).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/workbook.h"
#include "library/host/host.h"

namespace host::embedded {

class EmbeddedWorkbook;
class EmbeddedWorksheet;

// A sheet given to the printer: PrintOut, or PrintPreview when `preview`.
struct PrintJob {
  std::string workbook;
  std::string sheet;
  int copies = 1;
  bool collate = true;
  bool preview = false;
};

class EmbeddedApplication final : public Application {
public:
  EmbeddedApplication();
  ~EmbeddedApplication() override;

  // ---- host::Application
  Workbook& activeWorkbook() override;
  bool hasActiveWorkbook() const override;
  std::size_t workbookCount() const override { return books_.size(); }
  Workbook& workbook(std::size_t index) override;
  Workbook& open(const std::filesystem::path& file) override;
  Worksheet& activeSheet() override;
  Range activeCell() override;
  Range selection() override;
  Window& activeWindow() override;
  bool screenUpdating() const override { return screenUpdating_; }
  void setScreenUpdating(bool on) override { screenUpdating_ = on; }
  std::optional<std::string> statusBar() const override { return statusBar_; }
  void setStatusBar(std::string_view text) override;
  void resetStatusBar() override;
  bool visible() const override { return visible_; }
  void setVisible(bool visible) override { visible_ = visible; }

  // ---- for front ends and tests
  // Takes a workbook built in memory, opens it and makes it active.
  Workbook& adopt(std::unique_ptr<engine::Workbook> book);
  // The engine workbook behind an open workbook of this host.
  engine::Workbook& model(Workbook& book);
  // Closes every workbook and forgets the clipboard, the status bar and the template counters.
  void reset();
  // Called with every status bar change (nullopt: given back to the host).
  void onStatusBar(std::function<void(const std::optional<std::string>&)> listener);
  // Receives print jobs; without one, printing is refused.
  void onPrint(std::function<void(const PrintJob&, engine::Worksheet&)> printer);
  // Lines the file reader left when it skipped parts of the last file opened.
  const std::vector<std::string>& openWarnings() const { return openWarnings_; }
  // Lines the file writer left about what it could not write back, for the last save.
  const std::vector<std::string>& saveWarnings() const { return saveWarnings_; }
  void noteSaveWarnings(std::vector<std::string> lines) { saveWarnings_ = std::move(lines); }

  // ---- for the workbooks and sheets of this host
  void activate(EmbeddedWorkbook& book);
  void close(EmbeddedWorkbook& book);
  bool isActive(const EmbeddedWorkbook& book) const;
  void setClipboard(engine::Clipboard clip) { clipboard_ = std::move(clip); }
  const std::optional<engine::Clipboard>& clipboard() const { return clipboard_; }
  void print(const PrintJob& job, engine::Worksheet& sheet);

private:
  class ActiveWindow;
  EmbeddedWorkbook& add(std::unique_ptr<engine::Workbook> book);

  std::vector<std::unique_ptr<EmbeddedWorkbook>> books_;
  EmbeddedWorkbook* active_ = nullptr;
  std::unique_ptr<ActiveWindow> window_;
  std::optional<engine::Clipboard> clipboard_;
  std::map<std::string, int> templateCounters_;  // by template file stem
  std::vector<std::string> openWarnings_;
  std::vector<std::string> saveWarnings_;
  bool screenUpdating_ = true;
  std::optional<std::string> statusBar_;
  bool visible_ = false;  // a host started for automation is invisible until shown
  std::function<void(const std::optional<std::string>&)> statusListener_;
  std::function<void(const PrintJob&, engine::Worksheet&)> printer_;
};

// The embedded host of this process, created on first use.
EmbeddedApplication& processApplication();

}  // namespace host::embedded
