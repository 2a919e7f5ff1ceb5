#pragma once
// Why the last call on this thread failed, for callers that reach a method by position and so
// get only its status. The object layer sets it on every failing call; the caller takes it.

#include <optional>
#include <string>

namespace com {

struct ErrorInfo {
  std::string source;       // "papergen.Class1.xzgcsb"
  std::string description;  // what went wrong, for a log or a command line
  std::string forBox = {};  // the same in the words of a message box, when the object has them
};

void setErrorInfo(ErrorInfo info);
// The error of the last failing call on this thread, once; nullopt when none is waiting.
std::optional<ErrorInfo> takeErrorInfo();

}  // namespace com
