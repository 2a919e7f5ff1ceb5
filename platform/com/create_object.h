#pragma once
// The caller side: CreateObject("papergen.Class1") finds the class of a programmatic identifier
// in the registry, loads the library registered for it and asks its class factory for a new
// object. The library stays loaded for the life of the process, as objects and dialogs of it
// may outlive any one reference.

#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/com/binary.h"
#include "platform/com/registry_store.h"

namespace com {

// Why an object could not be created, with the status a caller of the platform would get.
class CreateError : public std::runtime_error {
public:
  CreateError(Status status, const std::string& what) : std::runtime_error(what), status_(status) {}
  Status status() const { return status_; }

private:
  Status status_;
};

// One reference to an object, released when it goes.
class ObjectRef {
public:
  ObjectRef() = default;
  explicit ObjectRef(Interface* adopted) : p_(adopted) {}
  ObjectRef(ObjectRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ObjectRef& operator=(ObjectRef&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;
  ~ObjectRef() { reset(); }

  Interface* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_) release(std::exchange(p_, nullptr));
  }

private:
  Interface* p_ = nullptr;
};

// Throws CreateError: kInvalidClassString for an unknown identifier, kClassNotRegistered when
// the class has no library, kFail when the library does not load or lacks DllGetClassObject,
// and the factory's own status when it refuses.
ObjectRef createObject(std::string_view progId, const RegistryStore& registry);
ObjectRef createObject(std::string_view progId);  // the default registry file

// The same through a class factory entry point already at hand (a library the caller links).
ObjectRef createObject(DllGetClassObjectFn getClassObject, const Guid& clsid);

}  // namespace com
