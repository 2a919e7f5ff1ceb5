#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <iostream>
#include <memory>

#include "cli/arguments.h"
#include "cli/session.h"
#include "cli/subcommands.h"
#include "cli/transcript.h"
#include "library/core/class1.h"
#include "library/core/exports.h"
#include "library/core/method_table.h"
#include "library/core/prologue.h"
#include "platform/com/create_object.h"
#include "platform/com/error_info.h"
#include "platform/print/devices.h"
#include "platform/ui/console_prompter.h"

namespace cli {

namespace {

bool allDigits(const std::string& s) {
  return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string label(const core::Method& m) {
  return (m.reserved() ? std::string("reserved") : std::string(m.name)) + " (position " +
         std::to_string(m.position) + ")";
}

// Calls the method as the launcher does (by position) or as late-bound code does (by name),
// and returns its status with the reason of a failure.
com::Status call(const core::Method& m, bool byName, std::string& why) {
  com::ObjectRef object = com::createObject(&DllGetClassObject, core::kClsid);
  com::Status status;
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
    if (auto e = com::takeErrorInfo()) why = e->description;
  }
  if (why.empty() && com::failed(status)) why = com::statusText(status);
  return status;
}

}  // namespace

// papergen run BOOK.xlsx METHOD [--sheet NAME] [--cell REF] [--answer TEXT]... [--yes|--no]
//                               [--transcript FILE] [--printer NAME]
void runMethod(const Args& args) {
  const Arguments a = parseArguments(
      "run", args,
      {{"--sheet", true}, {"--cell", true}, {"--answer", true, true}, {"--yes"}, {"--no"},
       {"--transcript", true}, {"--printer", true}},
      2, 2);
  if (a.has("--yes") && a.has("--no")) throw UsageError("run: --yes and --no exclude each other");
  const std::string& methodArg = a.operands[1];
  const core::Method* method = allDigits(methodArg) ? core::methodAt(std::stoi(methodArg))
                                                    : core::findMethod(methodArg);
  if (!method)
    throw UsageError("run: no method " + methodArg + " in Class1 (positions 7 to 44; `papergen methods` lists them)");

  ui::ConsolePrompter::Options options;
  options.interactive = ::isatty(STDIN_FILENO) != 0;
  for (const auto& answer : a.values("--answer")) options.answers.push_back(answer);
  if (a.has("--yes")) options.policy = ui::ConsolePrompter::Policy::Yes;
  if (a.has("--no")) options.policy = ui::ConsolePrompter::Policy::No;
  ui::ConsolePrompter console(std::cin, std::cout, std::move(options));
  std::unique_ptr<TranscriptPrompter> transcript;
  if (auto file = a.value("--transcript")) transcript = std::make_unique<TranscriptPrompter>(console, *file);
  ui::installPrompter(transcript ? static_cast<ui::Prompter*>(transcript.get()) : &console);
  struct Uninstall {
    ~Uninstall() { ui::installPrompter(nullptr); }
  } uninstall;

  auto& app = host::embedded::processApplication();
  app.onStatusBar([](const std::optional<std::string>& text) {
    if (text) std::cerr << "progress: " << *text << "\n" << std::flush;
  });
  // PrintPreview and PrintOut of the commands go to the page renderer.
  app.onPrint([printer = a.value("--printer").value_or("")](const host::embedded::PrintJob& job,
                                                              engine::Worksheet& sheet) {
    if (job.preview) return print::previewSheets({&sheet}, job.workbook);
    print::printSheets({&sheet}, job.workbook, {printer, job.copies, job.collate, {}});
  });
  host::Workbook& book = openWorkbook("run", a.operands[0]);
  try {
    if (auto sheet = a.value("--sheet")) book.worksheet(*sheet).select();
    if (auto cell = a.value("--cell")) app.range(*cell).select();
  } catch (const host::Error& e) {
    throw CommandFailed("run: cannot put the cursor: " + std::string(e.what()));
  }

  std::string why;
  const com::Status status = call(*method, !allDigits(methodArg), why);
  if (status == com::kNotImplemented)
    throw CommandFailed("run: " + label(*method) + " is not built yet; nothing was done");
  if (com::failed(status)) throw CommandFailed("run: " + label(*method) + " failed: " + why);
  if (method->marker != core::Marker::None && !core::isSystemWorkbook(app))
    throw CommandFailed("run: " + label(*method) + " refused " + a.operands[0] +
                        ": it is not an appraisal workbook (the sheet \"cs\" lacks the workbook marker)");
  if (saveIfChanged("run", book)) std::cerr << "papergen: saved " << book.path().string() << "\n";
}

}  // namespace cli
