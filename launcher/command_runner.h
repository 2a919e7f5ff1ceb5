#pragma once
// Carries out the launcher's commands. Each one creates a fresh Class1 from "papergen.Class1",
// calls one method by its position and releases the object. The library's boxes are the
// commands' own; what the object layer reports back (no object, a method not built, a failure)
// is told in a box of the launcher's, never swallowed.
//
// With the embedded host the commands work on one workbook file: it is saved after each command
// that changed it, and opened again from the file after a command that failed half way, so the
// file and what the next command sees stay the same workbook. A host over a pipe (the office)
// is let go of after each command, as after one of the CLI.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xlsx/workbook_lock.h"
#include "library/core/outcome.h"
#include "library/host/workbook.h"

namespace launcher {

class Registration;

class CommandRunner {
public:
  // `registration` (may be null) is waited for before the first object is created.
  explicit CommandRunner(Registration* registration = nullptr);

  // Locks the workbook file for the launcher's run, opens it in the embedded host and makes it
  // the one saved after commands. Throws host::Error naming the file.
  void openWorkbook(const std::filesystem::path& file);
  // The same for a person: says in Chinese, in a box, why the file could not be opened, and
  // returns whether it was.
  bool openEmbeddedWorkbook(const std::filesystem::path& file);
  // Opens the file in the office, in a window of its own, where the commands then work on it
  // as on any document active there; an office started for it stays running with it. Says in a
  // box why it could not. Returns the workbook's name when the office loaded it now (not when it
  // was open there already), else nullopt.
  std::optional<std::string> openInOffice(const std::filesystem::path& file);
  // Where the commands work, for a person: the office's active document, or the file.
  std::string whereCommandsWork() const;
  const std::optional<std::filesystem::path>& workbookFile() const { return file_; }

  // Runs the method at `position`; `what` names the command in the boxes (a caption or a tip).
  // Returns false when it did not make everything asked for (cancelled, refused, unfinished). A call made
  // while another command is still running (a hot key pressed while a box is open) is dropped.
  bool call(int position, std::string_view what);

  // The office opened the workbook named `workbook`: an appraisal workbook gets the start-up
  // command at `position`, on it whichever document is active, as its own code would run it; any
  // other is left alone, without a word. Nothing happens while a command runs.
  void answerWorkbookOpened(const std::string& workbook, int position);
  // A sheet's guard at `position`, when that sheet became the active one in the office.
  void answerSheetActivated(int position);

  // The hot key: the workbook marker is checked first; a foreign workbook (or none) gets the
  // refusal box and no call.
  void hotKey(int position);

  bool busy() const { return busy_; }

  // A dialog's button did its work on the workbook after the command that opened the dialog
  // had returned, and ended as `outcome`: the work is handed over as after a command, the file
  // saved (or read again) or the office let go of. `what` names the dialog in the boxes.
  void afterDialogWork(std::string_view what, const core::Outcome& outcome);

private:
  bool settle(const core::Outcome& outcome);
  bool officeHasWorkbook(int position, std::string_view what);
  void keepFileInStep(bool succeeded);
  bool handBackToHost(std::string_view what, bool quietly = false);
  void tellWarnings(const std::vector<std::string>& lines, std::string_view when);

  Registration* registration_;
  std::unique_ptr<engine::xlsx::WorkbookLock> lock_;
  std::optional<std::filesystem::path> file_;
  std::optional<std::filesystem::path> opened_;  // opened in the office as the launcher started
  std::vector<std::string> lastSaveWarnings_;
  host::Workbook* book_ = nullptr;
  bool busy_ = false;
};

}  // namespace launcher
