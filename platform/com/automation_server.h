#pragma once
// The in-process server side of the binary object interface, for a library with one creatable
// class: its objects (reference counted, answering to the unknown, dispatch and class interface
// identifiers, callable by position and by name), its class factory, the module's unload check,
// and its registration. The library describes its class once in a ClassInfo; its exported entry
// points hand that description to the functions below.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/com/binary.h"
#include "platform/com/registry_store.h"

namespace com {

struct ClassInfo {
  Guid clsid;
  Guid iid;
  Guid libid;
  std::string_view progId;         // "papergen.Class1"
  std::string_view className;      // "Class1"
  std::string_view interfaceName;  // "_Class1"
  std::string_view helpText;       // the type library's help text
  std::string_view version;        // "1.0"
  // Methods sit at positions kFirstMethod to lastPosition; dispatch identifiers are positions.
  int lastPosition;
  // Runs the method at `position`. A failing method returns its failure status and leaves an
  // ErrorInfo on the thread (setErrorInfo) saying why.
  Status (*call)(int position);
  // The position of a method by name, or -1.
  int (*positionOf)(std::string_view name);
};

// The most positions an object's table holds; a class with more does not fit.
inline constexpr int kMaxPositions = 64;

// A new object of the class, answering to `iid`.
Status createInstance(const ClassInfo& info, const Guid& iid, Interface** out);
// DllGetClassObject: the class factory of `info` when `clsid` is its class.
Status getClassObject(const ClassInfo& info, const Guid& clsid, const Guid& iid, Interface** out);
// DllCanUnloadNow: kOk when no object or factory lock is alive, else kFalse.
Status canUnloadNow();

// DllRegisterServer and DllUnregisterServer: write or remove the programmatic identifier, the
// class with the library's path, the interface and the type library.
void registerServer(const ClassInfo& info, const std::filesystem::path& library, RegistryStore& store);
void unregisterServer(const ClassInfo& info, RegistryStore& store);

// Registry paths of the registration.
inline constexpr std::string_view kClassesRoot = "HKEY_CLASSES_ROOT";
std::string progIdKey(const ClassInfo& info);  // HKEY_CLASSES_ROOT\papergen.Class1
std::string classKey(const Guid& clsid);       // HKEY_CLASSES_ROOT\CLSID\{...}
std::string interfaceKey(const Guid& iid);     // HKEY_CLASSES_ROOT\Interface\{...}
std::string typeLibKey(const Guid& libid);     // HKEY_CLASSES_ROOT\TypeLib\{...}

}  // namespace com
