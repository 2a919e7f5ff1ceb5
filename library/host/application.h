#pragma once
// The host application: the open workbooks, the active workbook, sheet and cell, the window,
// screen updating, the status bar and visibility.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "library/host/range.h"

namespace host {

class Workbook;
class Worksheet;

// The active window of the host.
class Window {
public:
  virtual ~Window() = default;
  // Row and column headings of the active sheet.
  virtual bool displayHeadings() const = 0;
  virtual void setDisplayHeadings(bool shown) = 0;
  // SelectedSheets.HPageBreaks.Add(Before): a manual page break above the row of `before`,
  // on the selected (active) sheet.
  virtual void addPageBreak(const Range& before) = 0;
};

class Application {
public:
  virtual ~Application() = default;

  // ---- workbooks
  // Refused when no workbook is open.
  virtual Workbook& activeWorkbook() = 0;
  virtual bool hasActiveWorkbook() const = 0;
  virtual std::size_t workbookCount() const = 0;
  virtual Workbook& workbook(std::size_t index) = 0;  // 0-based, in order of opening
  // Workbooks.Open(FileName): opens a workbook file and makes it active. A template file gives
  // a new, unsaved workbook based on it, and the template stays untouched. A file already open
  // is activated, not opened twice.
  virtual Workbook& open(const std::filesystem::path& file) = 0;

  // ---- the active workbook's sheets and cells
  virtual Worksheet& activeSheet() = 0;
  virtual Range activeCell() = 0;
  virtual Range selection() = 0;
  virtual Window& activeWindow() = 0;
  Worksheet& worksheets(std::string_view name);
  Worksheet& sheets(std::string_view name) { return worksheets(name); }
  // Range, Cells, Columns and Rows of the active sheet.
  Range range(std::string_view address);
  Range cells(int row, int column);
  Range cells();
  Range columns(std::string_view address);
  Range rows(std::string_view address);

  // ---- application state
  virtual bool screenUpdating() const = 0;
  virtual void setScreenUpdating(bool on) = 0;
  // The status bar text, or nullopt while the host shows its own.
  virtual std::optional<std::string> statusBar() const = 0;
  virtual void setStatusBar(std::string_view text) = 0;
  // StatusBar = False: gives the status bar back to the host.
  virtual void resetStatusBar() = 0;
  virtual bool visible() const = 0;
  virtual void setVisible(bool visible) = 0;
};

}  // namespace host
