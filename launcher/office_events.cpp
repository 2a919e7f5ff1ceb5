#include "launcher/office_events.h"

#include <QMetaObject>
#include <QPointer>

#include "launcher/command_runner.h"
#include "library/core/workbook_model.h"
#include "library/host/error.h"

namespace launcher {

namespace {
constexpr int kStartUp = 8;         // qidongshiyincangcanshubiao
constexpr int kGuardSettings = 13;  // yincanghz
constexpr int kWatchEveryMs = 3000;
}  // namespace

OfficeEvents::OfficeEvents(CommandRunner& runner) : runner_(runner) {
  connect(&timer_, &QTimer::timeout, this, [this] { keepWatching(); });
  timer_.start(kWatchEveryMs);
  keepWatching();
}

OfficeEvents::~OfficeEvents() = default;

void OfficeEvents::keepWatching() {
  if (watch_ && watch_->alive()) return;
  watch_.reset();
  QPointer<OfficeEvents> self(this);
  bool reachable = true;
  try {
    watch_ = host::watchHost([self](const host::HostEvent& event) {
      // From the office's thread to the window's: the answer is a command like any other.
      QMetaObject::invokeMethod(
          self.data(),
          [self, event] {
            if (self) self->answer(event);
          },
          Qt::QueuedConnection);
    });
  } catch (const host::Error&) {
    reachable = false;  // no office listening yet: the next turn of the timer tries again
  }
  if (reachable && !watch_) timer_.stop();  // a host nobody else changes tells nothing
}

void OfficeEvents::answer(const host::HostEvent& event) {
  if (event.kind == host::HostEvent::Kind::WorkbookOpened)
    runner_.answerWorkbookOpened(event.workbook, kStartUp);
  else if (event.sheet == core::model::kSettingsSheet) runner_.answerSheetActivated(kGuardSettings);
}

}  // namespace launcher
