#include "platform/com/binary.h"

#include <cstdio>
#include <string>

namespace com {

Status queryInterface(Interface* object, const Guid& iid, Interface** out) {
  return slotAs<QueryInterfaceFn>(object, kQueryInterface)(object, &iid, out);
}

std::uint32_t addRef(Interface* object) { return slotAs<AddRefFn>(object, kAddRef)(object); }

std::uint32_t release(Interface* object) { return slotAs<ReleaseFn>(object, kRelease)(object); }

Status callByPosition(Interface* object, int position) {
  if (position < kFirstMethod) return kInvalidArgument;
  return slotAs<MethodFn>(object, position)(object);
}

Status idOfName(Interface* object, std::string_view name, std::int32_t* id) {
  const std::string text(name);
  const char* names[] = {text.c_str()};
  return slotAs<GetIDsOfNamesFn>(object, kGetIDsOfNames)(object, &kIidNull, names, 1, 0, id);
}

Status invoke(Interface* object, std::int32_t id, ExceptionInfo* exception) {
  DispatchParams none;
  std::uint32_t argError = 0;
  return slotAs<InvokeFn>(object, kInvoke)(object, id, &kIidNull, 0, kDispatchMethod, &none, nullptr,
                                           exception, &argError);
}

std::string statusText(Status s) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(s));
  const char* meaning = nullptr;
  switch (s) {
    case kOk:
      meaning = "success";
      break;
    case kFalse:
      meaning = "false";
      break;
    case kNotImplemented:
      meaning = "not implemented";
      break;
    case kNoInterface:
      meaning = "no such interface";
      break;
    case kPointer:
      meaning = "null pointer";
      break;
    case kFail:
      meaning = "failed";
      break;
    case kUnexpected:
      meaning = "unexpected failure";
      break;
    case kOutOfMemory:
      meaning = "out of memory";
      break;
    case kInvalidArgument:
      meaning = "invalid argument";
      break;
    case kMemberNotFound:
      meaning = "member not found";
      break;
    case kUnknownName:
      meaning = "unknown name";
      break;
    case kException:
      meaning = "the method failed";
      break;
    case kBadParamCount:
      meaning = "wrong number of arguments";
      break;
    case kNoAggregation:
      meaning = "aggregation not supported";
      break;
    case kClassNotAvailable:
      meaning = "class not available";
      break;
    case kClassNotRegistered:
      meaning = "class not registered";
      break;
    case kInvalidClassString:
      meaning = "invalid class string";
      break;
    case kRegisterClassFailed:
      meaning = "registration failed";
      break;
    default:
      break;
  }
  return meaning ? std::string(code) + " (" + meaning + ")" : std::string(code);
}

}  // namespace com
