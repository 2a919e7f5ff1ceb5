#pragma once
// The entry points of the command library, with C linkage, as an in-process server exports
// them: registration into the registry (PAPERGEN_REGISTRY), the class factory, and the unload
// check.

#include "platform/com/binary.h"

extern "C" {
com::Status DllRegisterServer();
com::Status DllUnregisterServer();
com::Status DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, com::Interface** out);
com::Status DllCanUnloadNow();
}
