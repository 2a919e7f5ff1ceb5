#include "library/papers/protection.h"

#include "library/core/protection_password.h"

namespace papers {

void protectPlain(host::Worksheet& sheet) { sheet.protect(core::protectionPassword()); }

void protectFull(host::Worksheet& sheet) {
  host::ProtectOptions full;
  full.drawingObjects = true;
  full.contents = true;
  full.scenarios = true;
  full.allowFormattingCells = true;
  sheet.protect(core::protectionPassword(), full);
}

void unprotect(host::Worksheet& sheet) { sheet.unprotect(core::protectionPassword()); }

void protectStructure(host::Workbook& book) { book.protect(core::protectionPassword()); }

void unprotectStructure(host::Workbook& book) { book.unprotect(core::protectionPassword()); }

}  // namespace papers
