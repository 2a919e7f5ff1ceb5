#include "library/commands/class1.h"

#include <exception>
#include <string>

#include "library/commands/method_table.h"
#include "platform/com/error_info.h"

namespace commands {

namespace {

std::string sourceOf(const Method& m) {
  return std::string(kProgId) + "." +
         (m.reserved() ? "position " + std::to_string(m.position) : std::string(m.name));
}

int positionOf(std::string_view name) {
  const Method* m = findMethod(name);
  return m ? m->position : -1;
}

}  // namespace

com::Status callPosition(int position) {
  const Method* m = methodAt(position);
  if (!m) return com::kMemberNotFound;
  // No exception may cross the binary interface: each becomes a status and its error info.
  takeNotBuiltPosition();
  try {
    if (run(position) == Outcome::Done) return com::kOk;
    const Method* missing = methodAt(takeNotBuiltPosition());
    if (!missing) missing = m;
    std::string why = std::string(missing->name) + " (position " + std::to_string(missing->position) +
                      ") is a command not available yet";
    if (missing != m) why += ", reached from " + std::string(m->name);
    com::setErrorInfo({sourceOf(*m), why});
    return com::kNotImplemented;
  } catch (const std::exception& e) {
    com::setErrorInfo({sourceOf(*m), e.what()});
  } catch (...) {
    com::setErrorInfo({sourceOf(*m), "an unknown failure"});
  }
  return com::kFail;
}

const com::ClassInfo& class1() {
  static const com::ClassInfo info{
      kClsid, kIid,          kLibid,        kProgId,    "Class1", "_Class1", "机器设备底稿系统",
      "1.0",  kLastPosition, &callPosition, &positionOf};
  return info;
}

}  // namespace commands
