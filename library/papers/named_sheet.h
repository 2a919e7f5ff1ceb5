#pragma once
// A sheet of the active workbook addressed by its name, as the commands address every sheet.
// It is looked up when a step first uses it, so a missing sheet fails that step (which the
// command skips or stops at, as it says), not the command before its first step. No command
// adds or removes sheets, so the sheet found stays the one meant.

#include <string_view>

#include "library/host/host.h"
#include "library/papers/texts.h"

namespace papers {

class NamedSheet {
public:
  NamedSheet(host::Application& app, std::string_view name) : app_(app), name_(name) {}

  host::Worksheet& operator()();
  std::string_view name() const { return name_; }

private:
  host::Application& app_;
  std::string_view name_;
  host::Worksheet* sheet_ = nullptr;
};

// Whether cs F1 holds `typeCode` while a sheet other than `parameterSheet` is active: a
// command of that type then tells the user that it works on its parameter sheet and goes
// there. False when either cannot be read.
bool startedAwayFrom(host::Application& app, std::string_view typeCode, std::string_view parameterSheet);

// When the command was started away from its parameter sheet (as startedAwayFrom says), tells
// the user so in an information box: `needsParameterSheet` names the sheet, `jumpLine` says what
// happens next, `readHelpLine` points to the help.
void tellWhenStartedAway(host::Application& app, std::string_view typeCode, std::string_view parameterSheet,
                         std::string_view needsParameterSheet, std::string_view jumpLine,
                         std::string_view readHelpLine = texts::kReadHelp);

// Records `typeCode` in cs F1 as the type the user works on, between unprotecting and
// protecting "cs" again. Each of the three steps is skipped when it fails.
void recordCurrentType(host::Application& app, std::string_view typeCode);

// The workbook structure unprotected, then `parameters` shown and active with the cursor on
// `cursorCell`. Each step is skipped when it fails.
void enterParameterSheet(host::Application& app, NamedSheet& parameters, std::string_view cursorCell);

}  // namespace papers
