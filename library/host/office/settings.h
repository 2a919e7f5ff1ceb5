#pragma once
// Where the office host finds its office, and how it prints. Read from the environment, each
// setting with its default.

#include <unistd.h>

#include <string>

#include "library/host/office/pipe_socket.h"

namespace host::office {

struct OfficeSettings {
  std::string pipe = defaultPipeName(::geteuid());  // PAPERGEN_OFFICE_PIPE: the pipe of the accept string
  std::string profile;              // PAPERGEN_OFFICE_PROFILE: a folder; empty = the user's own
  std::string program = "soffice";  // PAPERGEN_OFFICE_PROGRAM
  bool headless = true;             // PAPERGEN_OFFICE_HEADLESS=0/1; default: 1 without a display
  std::string printer;              // PAPERGEN_PRINTER: empty = the office's default printer

  static OfficeSettings fromEnvironment();
};

}  // namespace host::office
