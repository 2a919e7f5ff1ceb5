#include "library/commands/class1.h"

#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "library/commands/method_table.h"
#include "library/host/error.h"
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

com::Status statusOf(core::Ending e) {
  switch (e) {
    case core::Ending::Done:
      return com::kOk;
    case core::Ending::DoneWithWarnings:
      return com::kFalse;
    case core::Ending::Cancelled:
      return kCancelled;
    case core::Ending::Unfinished:
      return kUnfinished;
    case core::Ending::Refused:
      return kRefused;
    case core::Ending::NotBuilt:
      return com::kNotImplemented;
  }
  return com::kFail;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

com::Status callPosition(int position) {
  const Method* m = methodAt(position);
  if (!m) return com::kMemberNotFound;
  // No exception may cross the binary interface: each becomes a status and its error info.
  try {
    const Outcome outcome = run(position);
    if (outcome == core::Ending::Done) return com::kOk;
    std::string why =
        outcome == core::Ending::DoneWithWarnings ? joinedLines(outcome.warnings()) : outcome.reason();
    if (outcome == core::Ending::NotBuilt && why.find(std::string(m->name) + " (") != 0)
      why += ", reached from " + std::string(m->name);
    com::setErrorInfo({sourceOf(*m), why});
    return statusOf(outcome.ending());
  } catch (const host::Error& e) {
    com::setErrorInfo({sourceOf(*m), e.what(), host::refusalText(e)});
    if (e.kind() == host::Refusal::HostGone) return kHostGone;
  } catch (const std::exception& e) {
    com::setErrorInfo({sourceOf(*m), e.what()});
  } catch (...) {
    com::setErrorInfo({sourceOf(*m), "an unknown failure"});
  }
  return com::kFail;
}

core::Outcome outcomeOfCall(com::Status status, const std::string& reason) {
  if (status == com::kOk) return core::Outcome::done();
  if (status == com::kFalse) {
    std::vector<std::string> lines;
    std::istringstream in(reason);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return core::Outcome::doneWithWarnings(std::move(lines));
  }
  if (status == kCancelled) return core::Outcome::cancelled(reason);
  if (status == kRefused) return core::Outcome::refused(reason);
  if (status == com::kNotImplemented) return core::Outcome::notBuilt(reason);
  if (com::succeeded(status)) return core::Outcome::done();
  // kUnfinished, and a failure that reached the object: part of the work may be written.
  return core::Outcome::unfinished(reason.empty() ? com::statusText(status) : reason);
}

const com::ClassInfo& class1() {
  static const com::ClassInfo info{
      kClsid, kIid,          kLibid,        kProgId,    "Class1", "_Class1", "机器设备底稿系统",
      "1.0",  kLastPosition, &callPosition, &positionOf};
  return info;
}

}  // namespace commands
