#pragma once
// Refusals of the model: misuse a real spreadsheet would also refuse (writing a locked cell
// of a protected sheet, hiding the last visible sheet, a wrong password, a width out of range).
// The message says what was refused and where, for a person to read; the kind and the sheet
// and cells it names let a host word it in its own language.

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

class Refused : public std::runtime_error {
public:
  enum class Kind {
    Other,
    LockedCells,
    ProtectedSheet,
    ProtectedStructure,
    WrongPassword,  // without a sheet: the workbook's password
    HiddenSheet,
    LastVisibleSheet,
    OutsideSheet,
    MergedCells,
    PageBreakLimit,
    InvalidFormula,
    OutOfRange,
  };

  explicit Refused(const std::string& message) : std::runtime_error(message) {}
  Refused(Kind kind, std::string sheet, std::string cells, const std::string& message)
      : std::runtime_error(message), kind_(kind), sheet_(std::move(sheet)), cells_(std::move(cells)) {}

  Kind kind() const { return kind_; }
  const std::string& sheet() const { return sheet_; }
  const std::string& cells() const { return cells_; }  // "A1:L9", "5:7", or empty

private:
  Kind kind_ = Kind::Other;
  std::string sheet_;
  std::string cells_;
};

}  // namespace engine
