#pragma once
// Status codes of calls across the binary object interface: zero or positive is success,
// negative is failure. The values are those every caller of such objects already knows.

#include <cstdint>
#include <string>

namespace com {

using Status = std::int32_t;

inline constexpr Status kOk = 0;
inline constexpr Status kFalse = 1;
inline constexpr Status kNotImplemented = static_cast<Status>(0x80004001);
inline constexpr Status kNoInterface = static_cast<Status>(0x80004002);
inline constexpr Status kPointer = static_cast<Status>(0x80004003);
inline constexpr Status kFail = static_cast<Status>(0x80004005);
inline constexpr Status kUnexpected = static_cast<Status>(0x8000FFFF);
inline constexpr Status kOutOfMemory = static_cast<Status>(0x8007000E);
inline constexpr Status kInvalidArgument = static_cast<Status>(0x80070057);
inline constexpr Status kMemberNotFound = static_cast<Status>(0x80020003);
inline constexpr Status kUnknownName = static_cast<Status>(0x80020006);
inline constexpr Status kException = static_cast<Status>(0x80020009);
inline constexpr Status kBadParamCount = static_cast<Status>(0x8002000E);
inline constexpr Status kNoAggregation = static_cast<Status>(0x80040110);
inline constexpr Status kClassNotAvailable = static_cast<Status>(0x80040111);
inline constexpr Status kClassNotRegistered = static_cast<Status>(0x80040154);
inline constexpr Status kInvalidClassString = static_cast<Status>(0x800401F3);
inline constexpr Status kRegisterClassFailed = static_cast<Status>(0x80040201);

inline bool succeeded(Status s) { return s >= 0; }
inline bool failed(Status s) { return s < 0; }

// "0x80004001 (not implemented)".
std::string statusText(Status s);

}  // namespace com
