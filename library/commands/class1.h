#pragma once
// Class1 as an object: its identity (programmatic identifier, class, interface and type
// library identifiers) and the description the object layer serves it from. Every call of a
// position runs the entry of the method table at that position.

#include <string>

#include "library/core/outcome.h"
#include "platform/com/automation_server.h"

namespace commands {

inline constexpr std::string_view kProgId = "papergen.Class1";
inline constexpr com::Guid kClsid = com::guid("{31C04369-805A-404C-9C08-D1E4B2E47375}");
inline constexpr com::Guid kIid = com::guid("{F576466E-AC04-4B92-A66C-B44AF2BBC536}");
inline constexpr com::Guid kLibid = com::guid("{C0535535-E9BC-40C0-9FE6-4FC65EB26845}");

const com::ClassInfo& class1();

// How a call of Class1 ended, as a status: kOk done; kFalse done with warnings; kCancelled,
// kUnfinished and kRefused as the command said; kNotImplemented a command not available yet;
// kFail a failure that reached the object from a command without a trap of its own. Every status
// but kOk leaves the thread's error info with the reason (the warnings, one a line).
inline constexpr com::Status kCancelled = static_cast<com::Status>(0x800704C7);  // "cancelled by the user"
inline constexpr com::Status kUnfinished = static_cast<com::Status>(0x80040301);
inline constexpr com::Status kRefused = static_cast<com::Status>(0x80040302);
// The spreadsheet program closed, or the connection to it broke, while the command ran.
inline constexpr com::Status kHostGone = static_cast<com::Status>(0x80040303);

// Runs the method at `position` for a caller of the object; no exception leaves it.
com::Status callPosition(int position);

// The outcome a caller of the object reads from a call's status and the reason in its error info:
// the one value a front end decides from.
core::Outcome outcomeOfCall(com::Status status, const std::string& reason);

}  // namespace commands
