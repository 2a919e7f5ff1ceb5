#include "platform/com/automation_server.h"

#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/com/error_info.h"

namespace com {

namespace {

std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

struct AutomationObject {
  Interface base;  // first: the object's address is its interface's address
  std::atomic<std::uint32_t> refs;
  const ClassInfo* info;
};
static_assert(std::is_standard_layout_v<AutomationObject>);

struct FactoryObject {
  Interface base;
  std::atomic<std::uint32_t> refs;
  const ClassInfo* info;
};
static_assert(std::is_standard_layout_v<FactoryObject>);

template <class Object>
Object* self(Interface* i) {
  return reinterpret_cast<Object*>(i);
}

template <class Fn>
Slot slot(Fn f) {
  return reinterpret_cast<Slot>(f);
}

void copyText(char* to, std::size_t size, std::string_view text) {
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

// ---- the class's objects

template <class Object>
std::uint32_t addRefOf(Interface* i) {
  return self<Object>(i)->refs.fetch_add(1) + 1;
}

template <class Object>
std::uint32_t releaseOf(Interface* i) {
  Object* o = self<Object>(i);
  const std::uint32_t left = o->refs.fetch_sub(1) - 1;
  if (left == 0) {
    delete o;
    --liveObjects;
  }
  return left;
}

Status objectQueryInterface(Interface* i, const Guid* iid, Interface** out) {
  if (!out || !iid) return kPointer;
  AutomationObject* o = self<AutomationObject>(i);
  if (*iid == kIidUnknown || *iid == kIidDispatch || *iid == o->info->iid) {
    addRefOf<AutomationObject>(i);
    *out = i;
    return kOk;
  }
  *out = nullptr;
  return kNoInterface;
}

Status getTypeInfoCount(Interface*, std::uint32_t* count) {
  if (!count) return kPointer;
  *count = 0;  // no type information: names are resolved by GetIDsOfNames alone
  return kOk;
}

Status getTypeInfo(Interface*, std::uint32_t, std::uint32_t, Interface** typeInfo) {
  if (typeInfo) *typeInfo = nullptr;
  return kNotImplemented;
}

Status getIDsOfNames(Interface* i, const Guid*, const char* const* names, std::uint32_t count, std::uint32_t,
                     std::int32_t* ids) {
  if (!names || !ids || count == 0) return kPointer;
  const ClassInfo& info = *self<AutomationObject>(i)->info;
  Status status = kOk;
  for (std::uint32_t n = 0; n < count; ++n) {
    // Only the method name comes first; the methods take no named arguments.
    const int position = n == 0 && names[n] ? info.positionOf(names[n]) : -1;
    ids[n] = position;
    if (position < 0) status = kUnknownName;
  }
  return status;
}

Status invoke(Interface* i, std::int32_t id, const Guid*, std::uint32_t, std::uint16_t flags,
              const DispatchParams* params, void*, ExceptionInfo* exception, std::uint32_t*) {
  const ClassInfo& info = *self<AutomationObject>(i)->info;
  if (id < kFirstMethod || id > info.lastPosition) return kMemberNotFound;
  if (!(flags & kDispatchMethod)) return kMemberNotFound;
  if (params && (params->argCount != 0 || params->namedArgCount != 0)) return kBadParamCount;
  const Status status = info.call(id);
  if (succeeded(status)) return status;
  auto error = takeErrorInfo();
  if (exception) {
    exception->status = status;
    copyText(exception->source, sizeof exception->source,
             error ? error->source : std::string_view(info.progId));
    copyText(exception->description, sizeof exception->description,
             error ? error->description : statusText(status));
  }
  return kException;
}

template <int Position>
Status methodAt(Interface* i) {
  const ClassInfo& info = *self<AutomationObject>(i)->info;
  if (Position > info.lastPosition) return kNotImplemented;
  return info.call(Position);
}

template <std::size_t... P>
std::array<Slot, kFirstMethod + sizeof...(P)> objectTable(std::index_sequence<P...>) {
  return {slot(&objectQueryInterface),
          slot(&addRefOf<AutomationObject>),
          slot(&releaseOf<AutomationObject>),
          slot(&getTypeInfoCount),
          slot(&getTypeInfo),
          slot(&getIDsOfNames),
          slot(&invoke),
          slot(&methodAt<kFirstMethod + static_cast<int>(P)>)...};
}

const Slot* objectSlots() {
  static const auto table = objectTable(std::make_index_sequence<kMaxPositions - kFirstMethod>());
  return table.data();
}

// ---- the class factory

Status factoryQueryInterface(Interface* i, const Guid* iid, Interface** out) {
  if (!out || !iid) return kPointer;
  if (*iid == kIidUnknown || *iid == kIidClassFactory) {
    addRefOf<FactoryObject>(i);
    *out = i;
    return kOk;
  }
  *out = nullptr;
  return kNoInterface;
}

Status factoryCreateInstance(Interface* i, Interface* outer, const Guid* iid, Interface** out) {
  if (!out || !iid) return kPointer;
  *out = nullptr;
  if (outer) return kNoAggregation;
  return createInstance(*self<FactoryObject>(i)->info, *iid, out);
}

Status factoryLockServer(Interface*, std::int32_t lock) {
  if (lock) ++serverLocks;
  else --serverLocks;
  return kOk;
}

const Slot* factorySlots() {
  static const std::array<Slot, 5> table = {slot(&factoryQueryInterface), slot(&addRefOf<FactoryObject>),
                                            slot(&releaseOf<FactoryObject>), slot(&factoryCreateInstance),
                                            slot(&factoryLockServer)};
  return table.data();
}

}  // namespace

Status createInstance(const ClassInfo& info, const Guid& iid, Interface** out) {
  if (!out) return kPointer;
  *out = nullptr;
  if (info.lastPosition >= kMaxPositions) return kUnexpected;
  auto* o = new (std::nothrow) AutomationObject{{objectSlots()}, {0}, &info};
  if (!o) return kOutOfMemory;
  ++liveObjects;
  addRefOf<AutomationObject>(&o->base);
  const Status s = objectQueryInterface(&o->base, &iid, out);
  releaseOf<AutomationObject>(&o->base);  // the query's reference is the caller's
  return s;
}

Status getClassObject(const ClassInfo& info, const Guid& clsid, const Guid& iid, Interface** out) {
  if (!out) return kPointer;
  *out = nullptr;
  if (clsid != info.clsid) return kClassNotAvailable;
  auto* f = new (std::nothrow) FactoryObject{{factorySlots()}, {0}, &info};
  if (!f) return kOutOfMemory;
  ++liveObjects;
  addRefOf<FactoryObject>(&f->base);
  const Status s = factoryQueryInterface(&f->base, &iid, out);
  releaseOf<FactoryObject>(&f->base);
  return s;
}

Status canUnloadNow() { return liveObjects == 0 && serverLocks <= 0 ? kOk : kFalse; }

// ---- registration

std::string progIdKey(const ClassInfo& info) {
  return std::string(kClassesRoot) + "\\" + std::string(info.progId);
}
std::string classKey(const Guid& clsid) { return std::string(kClassesRoot) + "\\CLSID\\" + toString(clsid); }
std::string interfaceKey(const Guid& iid) {
  return std::string(kClassesRoot) + "\\Interface\\" + toString(iid);
}
std::string typeLibKey(const Guid& libid) {
  return std::string(kClassesRoot) + "\\TypeLib\\" + toString(libid);
}

void registerServer(const ClassInfo& info, const std::filesystem::path& library, RegistryStore& store) {
  const std::string progId(info.progId), version(info.version);
  const std::string clsid = toString(info.clsid), libid = toString(info.libid);
  store.update([&](RegistryKey& root) {
    RegistryKey& prog = root.create(progIdKey(info));
    prog.values[""] = progId;
    prog.create("CLSID").values[""] = clsid;

    RegistryKey& cls = root.create(classKey(info.clsid));
    cls.values[""] = progId;
    RegistryKey& server = cls.create("InprocServer32");
    server.values[""] = library.string();
    server.values["ThreadingModel"] = "Apartment";
    cls.create("ProgID").values[""] = progId;
    cls.create("TypeLib").values[""] = libid;
    cls.create("VERSION").values[""] = version;

    RegistryKey& iface = root.create(interfaceKey(info.iid));
    iface.values[""] = std::string(info.interfaceName);
    RegistryKey& ifaceLib = iface.create("TypeLib");
    ifaceLib.values[""] = libid;
    ifaceLib.values["Version"] = version;

    RegistryKey& lib = root.create(typeLibKey(info.libid)).create(version);
    lib.values[""] = std::string(info.helpText);
    lib.create("0").create("linux").values[""] = library.string();
  });
}

void unregisterServer(const ClassInfo& info, RegistryStore& store) {
  store.update([&](RegistryKey& root) {
    root.remove(progIdKey(info));
    root.remove(classKey(info.clsid));
    root.remove(interfaceKey(info.iid));
    root.remove(typeLibKey(info.libid));
  });
}

}  // namespace com
