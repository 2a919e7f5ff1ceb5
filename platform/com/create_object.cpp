#include "platform/com/create_object.h"

#include <dlfcn.h>

#include "platform/com/automation_server.h"

namespace com {

ObjectRef createObject(DllGetClassObjectFn getClassObjectFn, const Guid& clsid) {
  Interface* factory = nullptr;
  Status s = getClassObjectFn(&clsid, &kIidClassFactory, &factory);
  if (failed(s) || !factory)
    throw CreateError(s, "the library has no class " + toString(clsid) + ": " + statusText(s));
  ObjectRef factoryRef(factory);
  Interface* object = nullptr;
  s = slotAs<CreateInstanceFn>(factory, kCreateInstance)(factory, nullptr, &kIidDispatch, &object);
  if (failed(s) || !object)
    throw CreateError(s, "the class factory of " + toString(clsid) + " refused: " + statusText(s));
  return ObjectRef(object);
}

ObjectRef createObject(std::string_view progId, const RegistryStore& registry) {
  const std::string name(progId);
  const std::string where = " (registry " + registry.file().string() + ")";
  const auto clsidText = registry.value(std::string(kClassesRoot) + "\\" + name + "\\CLSID");
  if (!clsidText) throw CreateError(kInvalidClassString, "\"" + name + "\" is not registered" + where);
  const auto clsid = parseGuid(*clsidText);
  if (!clsid)
    throw CreateError(kInvalidClassString, "\"" + name + "\" names the class \"" + *clsidText +
                                               "\", which is not a class identifier" + where);
  const auto library = registry.value(classKey(*clsid) + "\\InprocServer32");
  if (!library || library->empty())
    throw CreateError(kClassNotRegistered,
                      "the class " + *clsidText + " of \"" + name + "\" has no library registered" + where);
  // Loaded once and kept: its objects and dialogs may outlive any one reference.
  void* handle = ::dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw CreateError(kFail, "cannot load " + *library + ": " + ::dlerror());
  void* entry = ::dlsym(handle, "DllGetClassObject");
  if (!entry) throw CreateError(kFail, *library + " has no entry point DllGetClassObject");
  return createObject(reinterpret_cast<DllGetClassObjectFn>(entry), *clsid);
}

ObjectRef createObject(std::string_view progId) {
  return createObject(progId, RegistryStore(RegistryStore::defaultFile()));
}

}  // namespace com
