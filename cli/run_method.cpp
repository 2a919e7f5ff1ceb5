#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <iostream>
#include <memory>

#include "cli/arguments.h"
#include "cli/dialog_actions.h"
#include "cli/language.h"
#include "cli/progress_display.h"
#include "cli/session.h"
#include "cli/subcommands.h"
#include "cli/transcript.h"
#include "desktop/print/devices.h"
#include "library/commands/class1.h"
#include "library/commands/exports.h"
#include "library/commands/method_table.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "platform/com/create_object.h"
#include "platform/com/error_info.h"
#include "platform/ui/console_prompter.h"

namespace cli {

namespace {

bool allDigits(const std::string& s) {
  return !s.empty() && s.size() < 4 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string label(const commands::Method& m) {
  return subst(_("%1 (position %2)"), {m.reserved() ? "reserved" : m.name, std::to_string(m.position)});
}

// How the method was named on the command line: a late-bound caller names it, the launcher
// (a caption, a position) calls it by its place in the table.
enum class NamedBy { Position, Name, Caption };

struct Chosen {
  const commands::Method* method = nullptr;
  NamedBy by = NamedBy::Position;
};

Chosen chooseMethod(const std::string& word) {
  if (allDigits(word)) return {commands::methodAt(std::stoi(word)), NamedBy::Position};
  if (const commands::Method* m = commands::findMethod(word)) return {m, NamedBy::Name};
  return {commands::findCaption(word), NamedBy::Caption};
}

// Calls the method as the launcher does (by position) or as late-bound code does (by name),
// and returns how it ended.
core::Outcome call(const commands::Method& m, bool byName) {
  com::ObjectRef object = com::createObject(&DllGetClassObject, commands::kClsid);
  com::Status status;
  std::string why;
  if (byName) {
    std::int32_t id = -1;
    status = com::idOfName(object.get(), m.name, &id);
    if (com::succeeded(status)) {
      com::ExceptionInfo exception;
      status = com::invoke(object.get(), id, &exception);
      if (status == com::kException) {
        status = exception.status;
        why = exception.description;
      }
    }
  } else {
    status = com::callByPosition(object.get(), m.position);
  }
  // A call that succeeded with warnings leaves them in the error info too.
  if (auto e = com::takeErrorInfo(); e && why.empty()) why = e->description;
  return commands::outcomeOfCall(status, why);
}

// Whether the run keeps the command's work, decided from its outcome alone: done and done with
// warnings keep it (each warning on stderr, one line); every other ending fails the run, and
// the workbook is left as it was. `book` names the workbook, when there is one.
void keepOrRefuse(const core::Outcome& outcome, const std::string& method, const std::string& book) {
  const std::string notSaved = book.empty() ? "" : _("; the workbook was not saved");
  switch (outcome.ending()) {
    case core::Ending::Done:
      return;
    case core::Ending::DoneWithWarnings:
      for (const std::string& w : outcome.warnings())
        std::cerr << subst(_("papergen: run: %1: warning: %2\n"), {method, w});
      return;
    case core::Ending::Cancelled:
      throw CommandFailed(subst(_("run: %1 was cancelled: %2"), {method, outcome.reason()}) + notSaved);
    case core::Ending::Unfinished:
      throw CommandFailed(subst(_("run: %1 did not finish: %2"), {method, outcome.reason()}) + notSaved);
    case core::Ending::Refused:
      throw CommandFailed(subst(_("run: %1 refused %2: %3"), {method, book, outcome.reason()}));
    case core::Ending::NotBuilt:
      throw CommandFailed(subst(_("run: %1; nothing was done"), {outcome.reason()}));
  }
}

void runWithoutWorkbook(const commands::Method& m, bool byName) {
  auto& app = host::embedded::processApplication();
  keepOrRefuse(call(m, byName), label(m), "");
  if (app.hasActiveWorkbook())
    std::cerr << subst(
        _("papergen: %1 was made in memory only and is gone; `papergen new BOOK.xlsx` makes one on disk\n"),
        {app.activeWorkbook().name()});
}

// The active sheet with its active cell and selection: what a person sees of the view.
struct Cursor {
  std::string sheet, cell, selection;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor cursorOf(host::Application& app) {
  Cursor c;
  try {
    c.sheet = app.activeSheet().name();
    c.cell = app.activeCell().address();
    c.selection = app.selection().address();
  } catch (const host::Error&) {
    // No workbook open: no cursor.
  }
  return c;
}

}  // namespace

// papergen run [BOOK.xlsx|-] METHOD [--sheet NAME] [--cell REF] [--answer TEXT]... [--yes|--no]
//                               [--transcript FILE] [--dialog ACTIONS]... [--printer NAME]
void runMethod(const Args& args) {
  const Arguments a = parseArguments("run", args,
                                     {{"--sheet", true},
                                      {"--cell", true},
                                      {"--answer", true, true},
                                      {"--yes"},
                                      {"--no"},
                                      {"--transcript", true},
                                      {"--force"},
                                      {"--dialog", true, true},
                                      {"--printer", true}},
                                     1, 2);
  if (a.has("--yes") && a.has("--no")) throw UsageError(_("run: --yes and --no exclude each other"));
  const bool withBook = a.operands.size() == 2;
  const std::string& methodArg = a.operands.back();
  const Chosen chosen = chooseMethod(methodArg);
  const commands::Method* method = chosen.method;
  const bool byName = chosen.by == NamedBy::Name;
  if (!method) {
    if (!withBook)
      throw UsageError(
          _("run: missing operand (needs BOOK.xlsx METHOD, or a METHOD that needs no workbook)"));
    throw UsageError(
        subst(_("run: no method %1 in Class1: neither a caption, a name nor a position from 7 to 44 "
                "(`papergen methods` lists them)"),
              {methodArg}));
  }
  if (!withBook && !commands::worksWithoutWorkbook(*method))
    throw UsageError(
        subst(_("run: %1 works on a workbook: papergen run BOOK.xlsx %2"), {label(*method), methodArg}));
  if (!withBook && (a.has("--sheet") || a.has("--cell")))
    throw UsageError(_("run: --sheet and --cell put the cursor in a workbook; name the workbook first"));

  const std::vector<DialogAction> dialogActions = parseDialogActions(a.values("--dialog"));

  ui::ConsolePrompter::Options options;
  options.interactive = ::isatty(STDIN_FILENO) != 0;
  for (const auto& answer : a.values("--answer")) options.answers.push_back(answer);
  if (a.has("--yes")) options.policy = ui::ConsolePrompter::Policy::Yes;
  if (a.has("--no")) options.policy = ui::ConsolePrompter::Policy::No;
  ui::ConsolePrompter console(std::cin, std::cout, std::move(options));
  std::unique_ptr<TranscriptPrompter> transcript;
  if (auto file = a.value("--transcript"))
    transcript = std::make_unique<TranscriptPrompter>(
        console, *file, std::vector<std::filesystem::path>(a.operands.begin(), a.operands.end() - 1));
  ui::installPrompter(transcript ? static_cast<ui::Prompter*>(transcript.get()) : &console);
  struct Uninstall {
    ~Uninstall() { ui::installPrompter(nullptr); }
  } uninstall;

  const auto dialogViews = consoleDialogViews(std::cout);
  navigation::installDialogViews(dialogViews.get());
  struct UninstallViews {
    ~UninstallViews() { navigation::installDialogViews(nullptr); }
  } uninstallViews;

  SessionEnd end;
  const bool terminal = stderrIsTerminal();
  ProgressDisplay progress(std::cerr, terminal, terminal ? terminalColumns() : 80);
  progress.listen();
  // PrintPreview and PrintOut of the commands on the embedded host go to the page renderer.
  host::embedded::processApplication().onPrint(
      [printer = a.value("--printer").value_or("")](const host::embedded::PrintJob& job,
                                                    engine::Worksheet& sheet) {
        if (job.preview) return print::previewSheets({&sheet}, job.workbook);
        print::printSheets({&sheet}, job.workbook, {printer, job.copies, job.collate, {}});
      });
  if (!withBook) {
    runWithoutWorkbook(*method, byName);
    return;
  }
  host::Workbook& book = openWorkbook("run", a.operands[0], a.has("--force"));
  host::Application& app = host::attach();
  // The cursor is put as a person puts it: the sheet first, then the cell or range on it.
  try {
    if (auto sheet = a.value("--sheet")) book.worksheet(*sheet).select();
    if (auto cell = a.value("--cell")) app.range(*cell).select();
  } catch (const host::Error& e) {
    throw CommandFailed(subst(_("run: cannot put the cursor: %1"), {e.what()}));
  }
  const Cursor before = cursorOf(app);

  core::Outcome outcome = call(*method, byName);
  // A dialog the command opened goes on with its work: its buttons end the run.
  if (outcome.madeAll()) {
    core::Outcome pressed = driveOpenDialog(dialogActions, label(*method), std::cout);
    if (!pressed.madeAll() || outcome == core::Ending::Done) outcome = std::move(pressed);
  }
  keepOrRefuse(outcome, label(*method), a.operands[0]);
  // Where the command left the cursor belongs to the workbook as much as its cells do.
  const bool moved = cursorOf(app) != before;
  if (saveIfChanged("run", book, moved))
    std::cerr << subst(_("papergen: saved %1\n"), {book.path().string()});
}

}  // namespace cli
