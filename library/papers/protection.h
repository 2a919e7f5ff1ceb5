#pragma once
// The three forms of protection, always with the one protection password.

#include "library/host/host.h"

namespace papers {

// Plain sheet protection: the password alone.
void protectPlain(host::Worksheet& sheet);
// Full sheet protection: drawing objects, contents and scenarios protected, formatting of
// cells still allowed.
void protectFull(host::Worksheet& sheet);
void unprotect(host::Worksheet& sheet);

// Workbook protection of the structure (Structure and Windows not passed).
void protectStructure(host::Workbook& book);
void unprotectStructure(host::Workbook& book);

}  // namespace papers
