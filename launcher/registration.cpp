#include "launcher/registration.h"

#include <iostream>

#include "launcher/system_information.h"
#include "library/commands/exports.h"
#include "platform/com/error_info.h"
#include "platform/com/registry_store.h"

namespace launcher {

void Registration::start(const QString& program) {
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  process_.start(program, {QString::fromLatin1(kRegisterOption)});
}

void Registration::waitUntilDone() {
  if (process_.state() != QProcess::NotRunning) process_.waitForFinished(30'000);
}

int registerLibrary() {
  if (com::failed(DllRegisterServer())) {
    const auto info = com::takeErrorInfo();
    std::cerr << "sheetbar: cannot register the command library"
              << (info ? ": " + info->description : std::string()) << "\n";
    return 1;
  }
  try {
    com::RegistryStore store(com::RegistryStore::defaultFile());
    recordSystemInformation(store);
  } catch (const std::exception& e) {
    std::cerr << "sheetbar: cannot record the system-information program: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace launcher
