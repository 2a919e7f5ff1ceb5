#pragma once
// `papergen run BOOK METHOD --dialog 'ACTIONS'`: the dialog the method opened, driven as a
// person at it would, with no screen. While the command runs, every dialog prints on stdout
// when it shows, hides or closes. Actions, separated by ";":
//   tick ITEM | untick ITEM            the paper chooser's check boxes
//   select List1 ITEM | select List2 ITEM   an item of the print dialog's lists
//   type TEXT                          the column width dialog's text
//   press BUTTON                       by its caption, with or without "(&Y)", or its letter
//   close                              the close box
// ITEM is a position from 1, as the listing shows it, or the item's text.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "library/core/outcome.h"
#include "library/navigation/dialog.h"

namespace cli {

struct DialogAction {
  std::string verb;      // tick, untick, select, type, press, close
  std::string list;      // select: List1 or List2
  std::string argument;  // the item, the text or the button
  std::string written;   // as given, for messages
};

// The actions of every --dialog value, in order. Throws UsageError on an action no dialog has.
std::vector<DialogAction> parseDialogActions(const std::vector<std::string>& values);

// Views that print each dialog on `out`.
std::unique_ptr<navigation::DialogViews> consoleDialogViews(std::ostream& out);

// Applies `actions` to the dialog open on this thread; a dialog left open at the end is closed
// as with its close box. Returns how the work of its buttons ended (done when none wrote into the
// workbook). Throws CommandFailed when an action does not fit the dialog (no such item or button,
// the dialog closed already), or when actions are given and no dialog is open.
core::Outcome driveOpenDialog(const std::vector<DialogAction>& actions, const std::string& method,
                              std::ostream& out);

}  // namespace cli
