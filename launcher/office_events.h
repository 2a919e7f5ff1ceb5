#pragma once
// The launcher answers what the office tells, as a workbook's own code would: when an appraisal
// workbook opens, the start-up command hides its parameter sheets; when "cs" becomes the active
// sheet, the settings-sheet guard closes it. The office tells on threads of its own; the answers
// run on the window's thread, between the person's clicks. An office that is not listening yet,
// or that went away, is watched again as soon as it answers.

#include <QObject>
#include <QTimer>
#include <memory>

#include "library/host/attach.h"
#include "library/host/selection/selection.h"

namespace launcher {

class CommandRunner;

class OfficeEvents final : public QObject {
public:
  explicit OfficeEvents(CommandRunner& runner);
  ~OfficeEvents() override;

private:
  void keepWatching();
  void answer(const host::HostEvent& event);

  CommandRunner& runner_;
  QTimer timer_;
  std::unique_ptr<host::HostWatch> watch_;
};

}  // namespace launcher
