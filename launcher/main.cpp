// sheetbar: the launcher. A small always-on-top toolbar window that offers the commands of the
// command library, with its popup main menu, the global hot key Ctrl+D and the about box.
//
//   sheetbar [BOOK.xlsx]   with the embedded host, the commands work on BOOK.xlsx, which is
//                          saved after each command that changed it
//   sheetbar --register    registers the command library (every start runs this on its own)

#include <QApplication>
#include <cstring>
#include <iostream>

#include "desktop/dialogs/dialog_views.h"
#include "desktop/print/devices.h"
#include "desktop/prompter/qt_prompter.h"
#include "launcher/command_runner.h"
#include "launcher/registration.h"
#include "launcher/toolbar_window.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/error.h"
#include "library/host/selection/selection.h"
#include "library/navigation/dialog.h"

namespace {

bool embeddedHost() {
  try {
    return dynamic_cast<host::embedded::EmbeddedApplication*>(&host::attach()) != nullptr;
  } catch (const host::Error&) {
    return false;  // an unknown host: every command will say so
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], launcher::kRegisterOption) == 0) return launcher::registerLibrary();
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::cerr << "usage: sheetbar [BOOK.xlsx]\n";
    return 2;
  }
  host::selectHost();
  QApplication app(argc, argv);
  QApplication::setApplicationName("sheetbar");
  QApplication::setDesktopFileName("sheetbar");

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

  // The set-up steps of the window: the hot key, the registration (not waited for), then shown on
  // top of everything; only then a word on a missing hot key, over the window.
  const bool hotKey = window.registerHotKey();
  registration.start(QCoreApplication::applicationFilePath());
  window.show();
  if (!hotKey) window.sayHotKeyIsMissing();

  if (argc == 2) {
    if (!embeddedHost()) {
      ui::messageBox("命令在桌面电子表格当前的工作簿上执行，不打开文件 " + std::string(argv[1]) + "。", 64);
    } else {
      try {
        runner.openWorkbook(argv[1]);
      } catch (const host::Error& e) {
        ui::messageBox("无法打开工作簿：\n\n" + std::string(e.what()), 48, "提示");
      }
    }
  }
  const int status = QApplication::exec();
  // The dialogs still open go before the window they belong to.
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
