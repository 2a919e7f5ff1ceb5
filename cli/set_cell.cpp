#include <iostream>

#include "cli/arguments.h"
#include "cli/language.h"
#include "cli/session.h"
#include "cli/subcommands.h"

namespace cli {

namespace {

struct CellRef {
  std::string sheet;
  std::string cell;
};

// 'SHEET'!REF (quotes doubled inside) or SHEET!REF.
CellRef parseCellRef(const std::string& text) {
  if (!text.empty() && text.front() == '\'') {
    std::string sheet;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] != '\'') {
        sheet += text[i];
        continue;
      }
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        sheet += '\'';
        ++i;
        continue;
      }
      if (i + 1 < text.size() && text[i + 1] == '!' && i + 2 < text.size())
        return {sheet, text.substr(i + 2)};
      break;
    }
  } else if (auto bang = text.rfind('!'); bang != std::string::npos && bang > 0 && bang + 1 < text.size()) {
    return {text.substr(0, bang), text.substr(bang + 1)};
  }
  throw UsageError(subst(_("set: \"%1\" is not a cell reference like 'SHEET'!B3"), {text}));
}

}  // namespace

// papergen set BOOK.xlsx 'SHEET'!REF TEXT: types TEXT into the cell, as a person would.
void setCell(const Args& args) {
  const Arguments a = parseArguments("set", args, {{"--force"}}, 3, 3);
  const CellRef ref = parseCellRef(a.operands[1]);
  SessionEnd end;
  host::Workbook& book = openWorkbook("set", a.operands[0], a.has("--force"));
  try {
    book.worksheet(ref.sheet).range(ref.cell).setFormula(a.operands[2]);
  } catch (const host::Error& e) {
    throw CommandFailed(subst(_("set: '%1'!%2: %3"), {ref.sheet, ref.cell, e.what()}));
  }
  saveIfChanged("set", book);
}

}  // namespace cli
