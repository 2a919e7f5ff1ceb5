#pragma once
// What every command shares with the method table above it: how it checks the workbook marker,
// how it ends, and its signature.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What a method does when the active workbook is not a system workbook: Message shows the
// refusal box and ends, Silent ends without a word, None does not check.
enum class Marker { Message, Silent, None };

// The ways a command can end. Only the first two made everything the person asked for, so only
// they let a front end keep the work (save the file); every other ending leaves a file as it was.
enum class Ending {
  Done,
  DoneWithWarnings,  // everything made; something the file cannot hold was left out, and said
  Cancelled,         // the person answered Cancel (or No) to a question
  Unfinished,        // a step failed: part of the work was written, part not
  Refused,           // the command would not start: a foreign workbook, a wrong sheet, bad input
  NotBuilt,          // the command is not available yet: nothing was done
};

// How a command ended, with the one line (English, for a log or a command line) that says at
// which step and what was and was not written, and the warnings of a batch that was made whole.
// A command has no other way to tell its caller: every return gives one, and none can be
// dropped unread.
class [[nodiscard]] Outcome {
public:
  static Outcome done() { return Outcome(Ending::Done, {}); }
  static Outcome doneWithWarnings(std::vector<std::string> warnings);
  static Outcome cancelled(std::string atStep) { return Outcome(Ending::Cancelled, std::move(atStep)); }
  static Outcome unfinished(std::string what) { return Outcome(Ending::Unfinished, std::move(what)); }
  static Outcome refused(std::string why) { return Outcome(Ending::Refused, std::move(why)); }
  static Outcome notBuilt(std::string which = {}) { return Outcome(Ending::NotBuilt, std::move(which)); }

  Ending ending() const { return ending_; }
  const std::string& reason() const { return reason_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Everything asked for was made: the work may be kept.
  bool madeAll() const { return ending_ == Ending::Done || ending_ == Ending::DoneWithWarnings; }

  friend bool operator==(const Outcome& o, Ending e) { return o.ending_ == e; }

private:
  Outcome(Ending ending, std::string reason) : ending_(ending), reason_(std::move(reason)) {}

  Ending ending_;
  std::string reason_;
  std::vector<std::string> warnings_;
};

std::string_view endingName(Ending e);  // "done", "cancelled", ...
std::ostream& operator<<(std::ostream& os, Ending e);
std::ostream& operator<<(std::ostream& os, const Outcome& o);

// A step that may end the command: nullopt lets it go on, otherwise it says how the command ends.
using Stop = std::optional<Outcome>;

// The refusal of a command started on a workbook that is not an appraisal workbook.
Outcome notAppraisalWorkbook();

using Command = Outcome (*)();

}  // namespace core
