#include "library/commands/exports.h"

#include <exception>

#include "library/commands/class1.h"
#include "library/navigation/dialog.h"
#include "platform/com/error_info.h"
#include "platform/com/module_path.h"

namespace {

const char anchor = 0;  // lies inside this library

com::Status registration(bool add) {
  try {
    com::RegistryStore store(com::RegistryStore::defaultFile());
    if (add) com::registerServer(commands::class1(), com::modulePath(&anchor), store);
    else com::unregisterServer(commands::class1(), store);
    return com::kOk;
  } catch (const std::exception& e) {
    com::setErrorInfo({std::string(commands::kProgId), e.what()});
    return com::kRegisterClassFailed;
  }
}

}  // namespace

extern "C" {

com::Status DllRegisterServer() { return registration(true); }

com::Status DllUnregisterServer() { return registration(false); }

com::Status DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, com::Interface** out) {
  if (!clsid || !iid || !out) return com::kPointer;
  return com::getClassObject(commands::class1(), *clsid, *iid, out);
}

// An open dialog still calls into the library when a person presses its buttons.
com::Status DllCanUnloadNow() { return navigation::anyDialogOpen() ? com::kFalse : com::canUnloadNow(); }
}
