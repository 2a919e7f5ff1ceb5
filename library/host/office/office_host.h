#pragma once
// The office host: the host interface over a running LibreOffice Calc, driven over its UNO API
// through a named pipe. Front ends include this to open a workbook hidden for one command, to
// watch the status bar and to let go of the office; commands never do (they see
// library/host/host.h only).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/host/host.h"
#include "library/host/office/settings.h"

namespace host::office {

class OfficeWorkbook;
class Connection;

class OfficeApplication final : public Application {
public:
  explicit OfficeApplication(const OfficeSettings& settings);
  ~OfficeApplication() override;

  // ---- host::Application
  Workbook& activeWorkbook() override;
  bool hasActiveWorkbook() const override;
  std::size_t workbookCount() const override;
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
  // Called with every status bar change (nullopt: given back to the office).
  void onStatusBar(std::function<void(const std::optional<std::string>&)> listener);
  // Sends every buffered write and the cursor to the office.
  void flush();
  // Forgets every workbook and lets go of the pipe; an office this process started stops.
  void disconnect();
  // Whether this process started the office it speaks to.
  bool startedOffice() const;
  // The office this process started holds a person's work now: letting go leaves it running.
  void keepOfficeRunning();
  const OfficeSettings& settings() const { return *settings_; }

  // ---- for the workbooks of this host
  Connection& connection();
  void activate(OfficeWorkbook& book) { active_ = &book; }
  void closed(OfficeWorkbook& book);
  struct Clipboard {
    OfficeWorkbook* book = nullptr;
    std::string sheet;
    Area area;
  };
  void setClipboard(Clipboard clip) { clipboard_ = std::move(clip); }
  const std::optional<Clipboard>& clipboard() const { return clipboard_; }

private:
  class ActiveWindow;
  class StatusIndicator;
  // The status text in the office's own status bar, where the person looks during a batch.
  void showStatusInOffice();
  // The open spreadsheet documents of the office, each wrapped once, in order of opening.
  void refreshBooks() const;

  std::unique_ptr<OfficeSettings> settings_;
  std::unique_ptr<Connection> connection_;
  mutable std::vector<std::unique_ptr<OfficeWorkbook>> books_;
  OfficeWorkbook* active_ = nullptr;
  std::unique_ptr<ActiveWindow> window_;
  std::unique_ptr<StatusIndicator> indicator_;
  std::optional<Clipboard> clipboard_;
  bool screenUpdating_ = true;
  bool visible_ = false;
  std::optional<std::string> statusBar_;
  std::function<void(const std::optional<std::string>&)> statusListener_;
};

// An office of one's own, for tests and benchmarks: started on the settings' pipe and profile
// (or attached to, when one already answers there), and stopped when this goes if it was started.
class OwnOffice {
public:
  explicit OwnOffice(const OfficeSettings& settings);
  ~OwnOffice();
  OwnOffice(const OwnOffice&) = delete;
  OwnOffice& operator=(const OwnOffice&) = delete;

private:
  std::unique_ptr<Connection> connection_;
};

// The office host of this process, attached on first use with the settings of the environment.
OfficeApplication& processApplication();
// Whether processApplication() has been made (so that letting go of it does not attach first).
bool processApplicationExists();

}  // namespace host::office
