#pragma once
// Class1 as an object: its identity (programmatic identifier, class, interface and type
// library identifiers) and the description the object layer serves it from. Every call of a
// position runs the entry of the method table at that position.

#include "platform/com/automation_server.h"

namespace commands {

inline constexpr std::string_view kProgId = "papergen.Class1";
inline constexpr com::Guid kClsid = com::guid("{31C04369-805A-404C-9C08-D1E4B2E47375}");
inline constexpr com::Guid kIid = com::guid("{F576466E-AC04-4B92-A66C-B44AF2BBC536}");
inline constexpr com::Guid kLibid = com::guid("{C0535535-E9BC-40C0-9FE6-4FC65EB26845}");

const com::ClassInfo& class1();

// Runs the method at `position` for a caller of the object: kOk when it is done (also when
// it refused a foreign workbook, as the commands never report that), kNotImplemented when its
// command is not available yet, and a failure status with the thread's error info set when it failed.
com::Status callPosition(int position);

}  // namespace commands
