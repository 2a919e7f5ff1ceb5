#pragma once
// The binary object interface: an object is a pointer to a table of functions, and callers
// reach a function by its position in that table. Positions 0 to 2 are the lifetime and
// interface queries every object has, 3 to 6 the late-bound call by name, and from 7 on the
// methods of the object's own interface, in a fixed order. A caller compiled against nothing
// but this layout can call any method by its position.
//
// Strings cross as UTF-8. Every function takes the object as its first argument and returns a
// Status (AddRef and Release return the new reference count).
// The platform layer knows no command and no host: nothing of library/ or engine/ may be
// included under platform/com.

#include <cstdint>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/status.h"

namespace com {

// A type-erased slot of a function table; each slot is cast back to its exact type before the
// call, which is well defined for function pointers.
using Slot = void (*)();

// An object as callers see it: its first word points to its table of functions.
struct Interface {
  const Slot* table;
};

// Positions every object shares.
inline constexpr int kQueryInterface = 0;
inline constexpr int kAddRef = 1;
inline constexpr int kRelease = 2;
inline constexpr int kGetTypeInfoCount = 3;
inline constexpr int kGetTypeInfo = 4;
inline constexpr int kGetIDsOfNames = 5;
inline constexpr int kInvoke = 6;
inline constexpr int kFirstMethod = 7;
// The class factory's own positions, after the first three.
inline constexpr int kCreateInstance = 3;
inline constexpr int kLockServer = 4;

// Arguments of a late-bound call. The methods served here take none.
struct DispatchParams {
  const void* args = nullptr;
  const std::int32_t* namedArgs = nullptr;
  std::uint32_t argCount = 0;
  std::uint32_t namedArgCount = 0;
};

// What a late-bound call reports when the method failed (Invoke answers kException).
struct ExceptionInfo {
  Status status = kOk;  // the method's own failure status
  char source[64] = {};
  char description[512] = {};
};

inline constexpr std::uint16_t kDispatchMethod = 1;

// The exact type of each shared slot.
using QueryInterfaceFn = Status (*)(Interface* self, const Guid* iid, Interface** out);
using AddRefFn = std::uint32_t (*)(Interface* self);
using ReleaseFn = std::uint32_t (*)(Interface* self);
using GetTypeInfoCountFn = Status (*)(Interface* self, std::uint32_t* count);
using GetTypeInfoFn = Status (*)(Interface* self, std::uint32_t index, std::uint32_t locale,
                                 Interface** typeInfo);
using GetIDsOfNamesFn = Status (*)(Interface* self, const Guid* reserved, const char* const* names,
                                   std::uint32_t count, std::uint32_t locale, std::int32_t* ids);
using InvokeFn = Status (*)(Interface* self, std::int32_t id, const Guid* reserved, std::uint32_t locale,
                            std::uint16_t flags, const DispatchParams* params, void* result,
                            ExceptionInfo* exception, std::uint32_t* argError);
using MethodFn = Status (*)(Interface* self);
using CreateInstanceFn = Status (*)(Interface* self, Interface* outer, const Guid* iid, Interface** out);
using LockServerFn = Status (*)(Interface* self, std::int32_t lock);

// The four entry points an in-process server library exports with C linkage.
using DllGetClassObjectFn = Status (*)(const Guid* clsid, const Guid* iid, Interface** out);
using DllCanUnloadNowFn = Status (*)();
using DllRegisterServerFn = Status (*)();
using DllUnregisterServerFn = Status (*)();

template <class Fn>
Fn slotAs(const Interface* object, int position) {
  return reinterpret_cast<Fn>(object->table[position]);
}

// ---- calling helpers, written once for every caller
Status queryInterface(Interface* object, const Guid& iid, Interface** out);
std::uint32_t addRef(Interface* object);
std::uint32_t release(Interface* object);
// Calls the parameterless method at `position` (7 and up) of the object's table.
Status callByPosition(Interface* object, int position);
// Name lookup through the object's late-bound interface; kUnknownName when it has no such name.
Status idOfName(Interface* object, std::string_view name, std::int32_t* id);
// A late-bound call of a parameterless method; on kException `exception` says why.
Status invoke(Interface* object, std::int32_t id, ExceptionInfo* exception);

}  // namespace com
