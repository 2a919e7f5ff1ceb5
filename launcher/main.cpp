// sheetbar: the launcher. A small always-on-top toolbar window that offers the commands of the
// command library, with its popup main menu, the global hot key Ctrl+D and the about box.
//
//   sheetbar [BOOK.xlsx]   on a desktop with LibreOffice Calc, the commands work on the document
//                          active in Calc, and BOOK.xlsx is opened there; elsewhere (or with
//                          PAPERGEN_HOST=embedded) they work on BOOK.xlsx in the embedded
//                          engine, which saves it after each command that made all it was asked
//   sheetbar --register    registers the command library (every start runs this on its own)

#include <QApplication>
#include <QElapsedTimer>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "desktop/dialogs/dialog_views.h"
#include "desktop/print/devices.h"
#include "desktop/prompter/qt_prompter.h"
#include "launcher/command_runner.h"
#include "launcher/host_choice.h"
#include "launcher/office_events.h"
#include "launcher/registration.h"
#include "launcher/toolbar_window.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"
#include "library/host/progress.h"
#include "library/host/selection/selection.h"
#include "library/navigation/dialog.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], launcher::kRegisterOption) == 0) return launcher::registerLibrary();
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::cerr << "usage: sheetbar [BOOK.xlsx]\n";
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("sheetbar");
  QApplication::setDesktopFileName("sheetbar");
  // Chosen once, before any command attaches.
  const launcher::HostChoice choice = launcher::chooseHost(launcher::desktopOfThisProcess());
  host::selectHost(choice.host);

  launcher::Registration registration;
  launcher::CommandRunner runner(&registration);
  launcher::ToolbarWindow window(runner);
  ui::QtPrompter prompter(&window);
  ui::installPrompter(&prompter);
  ui::dialogs::QtDialogViews dialogs(
      &window, [&runner](const core::Outcome& outcome) { runner.afterDialogWork("对话框", outcome); });
  navigation::installDialogViews(&dialogs);
  // Preview and print of the commands and the print dialog, on the embedded host, go to the page
  // renderer: the preview over the launcher, pages to the system's default printer.
  host::embedded::processApplication().onPrint(
      [](const host::embedded::PrintJob& job, engine::Worksheet& sheet) {
        if (job.preview) return print::previewSheets({&sheet}, job.workbook);
        print::printSheets({&sheet}, job.workbook, {"", job.copies, job.collate, {}});
      });

  // A long command keeps the screen painted: each report of a batch's progress lets Qt paint, at
  // most ten times a second, without taking the person's clicks meanwhile.
  QElapsedTimer painted;
  painted.start();
  host::onProgress([&painted](int, int) {
    if (painted.elapsed() < 100) return;
    painted.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });

  // The set-up steps of the window: the hot key, the registration (not waited for), then shown on
  // top of everything; only then a word on a missing hot key, over the window.
  const bool hotKey = window.registerHotKey();
  registration.start(QCoreApplication::applicationFilePath());
  window.show();
  if (!hotKey) window.sayHotKeyIsMissing();

  std::optional<std::string> loadedInOffice;
  if (argc == 2) {
    if (choice.host == "office") loadedInOffice = runner.openInOffice(argv[1]);
    else runner.openEmbeddedWorkbook(argv[1]);
  }
  // What the office tells is answered as the workbook's own code would: from here on, and for a
  // workbook the launcher itself opened there, now.
  std::unique_ptr<launcher::OfficeEvents> officeEvents;
  if (choice.host == "office") {
    officeEvents = std::make_unique<launcher::OfficeEvents>(runner);
    if (loadedInOffice) runner.answerWorkbookOpened(*loadedInOffice, 8);
  }
  // Which spreadsheet the buttons act on is in sight: the window's tool tip says it.
  window.setToolTip(QString::fromStdString(runner.whereCommandsWork() + "\n" + choice.why));
  const int status = QApplication::exec();
  // The dialogs still open go before the window they belong to.
  officeEvents.reset();
  host::onProgress(nullptr);
  navigation::releaseDialogs();
  navigation::installDialogViews(nullptr);
  host::embedded::processApplication().onPrint(nullptr);
  ui::installPrompter(nullptr);
  try {
    host::detach();
  } catch (const std::exception& e) {
    std::cerr << "sheetbar: letting go of the host: " << e.what() << "\n";
  }
  return status;
}
