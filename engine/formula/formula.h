#pragma once
// Formulas: parsed once from A1 or R1C1 text into an immutable tree, printed back in either
// notation, evaluated against a context that supplies cell values.
//
// References are held relative to the formula's own cell where the text made them relative
// (B5 written in C7 is "two rows up, one column left"), so one parsed formula serves every
// cell it is copied to: copying a block shares the tree, it does not re-parse.
//
// Depends on engine/base only; knows nothing of sheets or workbooks.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/value.h"

namespace engine::formula {

struct Node;  // the parsed tree; see ast.h

// Thrown for text that is not a formula in either notation; `position` is the 0-based offset
// into the text where parsing failed.
class ParseError : public std::runtime_error {
public:
  ParseError(const std::string& what, std::size_t position) : std::runtime_error(what), position_(position) {}
  std::size_t position() const { return position_; }

private:
  std::size_t position_;
};

enum class Notation { A1, R1C1 };

// One reference of a formula resolved at a given cell: the sheet named in the text
// ("" when the formula names none, meaning its own sheet) and the absolute rectangle.
// `valid` is false when the reference points outside the sheet from that cell (#REF!).
struct ResolvedRef {
  std::string sheet;
  RangeAddr range;
  bool valid = true;
};

// What evaluation needs from the outside world.
class EvalContext {
public:
  virtual ~EvalContext() = default;
  // The value of one cell; formula cells are computed on demand by the context, which
  // also detects circular references and answers them with an error value.
  // `sheet` is "" for the formula's own sheet. An unknown sheet gives #REF!.
  virtual Value cellValue(std::string_view sheet, CellAddr cell) = 0;
  // Calls `visit` for every cell of the range that holds a value or a formula, in row-major
  // order, skipping empty cells; whole-column ranges therefore cost only what is stored.
  // Returns false when the sheet is unknown.
  virtual bool forEachCell(std::string_view sheet, const RangeAddr& range,
                           const std::function<void(CellAddr, const Value&)>& visit) = 0;
  // Today's date as a serial number (1900 system), for TODAY().
  virtual double today() = 0;
};

class Formula {
public:
  Formula() = default;  // empty: no formula

  // Parses `text` (with or without its leading "=") written into cell `origin`.
  // As the spreadsheet host does, text that is not valid A1 is read as R1C1.
  // Throws ParseError when neither notation reads it.
  static Formula parse(std::string_view text, CellAddr origin);
  static Formula parse(std::string_view text, CellAddr origin, Notation notation);

  // A formula this engine cannot read or compute, kept as the text (without "=") the file
  // had: it prints as that text and evaluates to `cached`, the value the file gave it, so
  // no error value the file did not hold appears and nothing that depends on it changes.
  static Formula kept(std::string_view text, const Value& cached);
  // The same for the formula of an array (entered over `range`, written in its first cell).
  static Formula keptArray(std::string_view text, const Value& cached, const RangeAddr& range);
  bool isKept() const;
  // The range of a kept array formula, nullopt for any other.
  std::optional<RangeAddr> keptArrayRange() const;
  // Whether the formula calls a function this engine does not have (its result would be
  // #NAME? here, where the file's application computed a value).
  bool callsUnknownFunction() const;

  bool empty() const { return root_ == nullptr; }
  explicit operator bool() const { return root_ != nullptr; }

  // Text with the leading "=", as the Formula and FormulaR1C1 properties read it back.
  // Parentheses, function names and reference forms are kept as written, so a text read
  // back equals the text written (up to the notation).
  std::string toA1(CellAddr origin) const;
  std::string toR1C1() const;
  // A1 text as a workbook file holds it: newer functions carry their "_xlfn." prefix.
  std::string toFileText(CellAddr origin) const;

  // Evaluates the formula in cell `origin`. Never throws for spreadsheet errors: those are
  // values (#DIV/0!, #REF!, ...). A formula whose result is a range yields its top-left value.
  Value evaluate(CellAddr origin, EvalContext& context) const;

  // Every cell or range the formula reads, resolved at `origin`.
  std::vector<ResolvedRef> references(CellAddr origin) const;

  // The formula of a cell that moves from `oldOrigin` to `newOrigin` because `count` rows
  // starting at `firstRow` were deleted from sheet `deletedSheet`, while the formula's own
  // cell lies on sheet `ownSheet`. References below the deleted rows move up with their cells,
  // references into deleted rows become #REF!, ranges that only partly overlap shrink.
  // Returns the formula unchanged (sharing its tree) when nothing in it moves.
  Formula afterRowsDeleted(std::string_view ownSheet, CellAddr oldOrigin, CellAddr newOrigin,
                           std::string_view deletedSheet, int firstRow, int count) const;

  // Whether the trees are the same object (cheap identity for shared, copied formulas).
  bool sharesTreeWith(const Formula& other) const { return root_ == other.root_; }

  // The nesting depth of the tree, for the file reader's limits.
  int depth() const;

private:
  explicit Formula(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
  std::shared_ptr<const Node> root_;
  friend struct FormulaAccess;
  friend class FileTextPrinter;
};

// Prints the file text of many formulas, as a save does. Most are copies of a few shared
// trees (pasted pages, a column of one formula), so a tree seen again is cut once into the text
// that does not depend on the cell and the references that do; each further copy then costs
// only its references. Keeps the trees it has seen alive.
class FileTextPrinter {
public:
  FileTextPrinter();
  ~FileTextPrinter();
  FileTextPrinter(const FileTextPrinter&) = delete;
  FileTextPrinter& operator=(const FileTextPrinter&) = delete;
  // Appends what formula.toFileText(origin) returns.
  void append(std::string& out, const Formula& formula, CellAddr origin);

private:
  struct Shapes;
  std::unique_ptr<Shapes> shapes_;
};

}  // namespace engine::formula
