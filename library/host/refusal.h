#pragma once
// What kind of refusal a host::Error is and which sheet and cells it names, set by whichever
// host refused, so that a message box words it in Chinese from one table (refusalText) while
// the English message stays for logs and the command line.

#include <string>

namespace host {

enum class Refusal {
  Unclassified,        // no kind known: a general wording, with the places when they are known
  Worded,              // the message is already worded for a person (a command's own check)
  LockedCells,         // writing or pasting into locked cells of a protected sheet
  ProtectedSheet,      // formats, rows, columns or a deletion on a protected sheet
  ProtectedStructure,  // showing or hiding a sheet under workbook protection
  WrongPassword,  // the password does not open the sheet's (or, without a sheet, the workbook's) protection
  MissingSheet,   // no sheet of that name
  BadAddress,     // a text that names no cell, range, rows or columns
  OutsideSheet,   // a cell, block or rows beyond the edge of the sheet
  HiddenSheet,    // selecting a hidden sheet
  LastVisibleSheet,  // hiding the last visible sheet
  NotActiveSheet,    // selecting or pasting on a sheet that is not the active one
  NothingCopied,     // pasting before anything was copied
  MergedCells,       // a paste or merge that would cut through merged cells
  PageBreakLimit,    // more manual page breaks than a sheet holds
  InvalidFormula,    // a formula or text that cannot be written
  OutOfRange,        // a width, height, colour index or pattern outside what the host takes
  NoWorkbook,        // no workbook is open
  NoPrinter,         // printing or previewing with nothing to print on or show in
  HostGone,          // the spreadsheet program closed, or the connection to it broke: no step can
                     // go on, so none is skipped past it
};

// Where a refusal happened: the sheet's name and the cells as the host spells them ("A1:L9",
// "5:7", "M:IV"); either may be empty.
struct Places {
  std::string sheet;
  std::string cells;
};

}  // namespace host
