#pragma once
// Last stage of the pipeline: computes a tree's value in one cell. Spreadsheet errors are
// values that flow through the computation; nothing here throws for them.
//
// Two ways to evaluate: `eval` where one value is wanted (a range there meets the formula's
// own row or column: implicit intersection), and `evalArray` where a function takes arrays
// (SUMPRODUCT and the like): operators and one-value functions then work element by element,
// and the functions called inside see array arguments as ranges.

#include <forward_list>
#include <functional>
#include <string_view>

#include "engine/base/address.h"
#include "engine/base/value.h"
#include "engine/formula/array.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

class Interpreter {
public:
  Interpreter(EvalContext& context, CellAddr origin);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The value of a node as a single value: a range gives the cell it shares with the formula's
  // row or column, or #VALUE!; an empty cell gives the empty value (callers decide whether
  // that is 0 or "").
  Value eval(const Node& n);

  // The value of a node element by element.
  Array evalArray(const Node& n);

  // Whether a function that takes arrays is being evaluated: its arguments, and the arguments
  // of the functions inside it, are arrays rather than single values.
  bool arrayMode() const { return arrayMode_; }
  class ArrayModeScope {
  public:
    explicit ArrayModeScope(Interpreter& in) : in_(in), saved_(in.arrayMode_) { in.arrayMode_ = true; }
    ~ArrayModeScope() { in_.arrayMode_ = saved_; }
    ArrayModeScope(const ArrayModeScope&) = delete;
    ArrayModeScope& operator=(const ArrayModeScope&) = delete;

  private:
    Interpreter& in_;
    bool saved_;
  };

  // The area a node names when it is a reference (parentheses looked through, intersections
  // taken). Returns nullptr when the node is no reference; sets `area` otherwise, and `valid`
  // false when the reference falls off the sheet or the intersection is empty.
  const Reference* referenceOf(const Node& n, RangeAddr& area, bool& valid);
  // Why the last reference that referenceOf found was not valid.
  ErrorCode referenceError() const { return refError_; }

  // Keeps a reference made during evaluation (INDIRECT's text) for as long as the evaluation.
  const Reference* keep(Reference r) { return &made_.emplace_front(std::move(r)); }

  // Visits the stored cells of a reference node. Returns false when the reference is outside
  // the sheet or names an unknown sheet (#REF!).
  template <class F>
  bool forEachCell(const Reference& ref, const RangeAddr& area, F&& visit) {
    auto* fp = &visit;
    return context_.forEachCell(ref.sheet, area, [fp](CellAddr a, const Value& v) { (*fp)(a, v); });
  }

  Value cellValue(const Reference& ref, CellAddr cell) { return context_.cellValue(ref.sheet, cell); }

  // The cells of a reference as an array (empty cells empty).
  Array rangeArray(const Reference& ref, const RangeAddr& area);

  EvalContext& context() { return context_; }

  // Counts what the evaluation builds against kMaxEvaluationBytes: false once the budget is
  // spent, and from then on for the rest of the evaluation. The budget is shared with the
  // evaluations of the cells this one reads while it runs (what it built is still held then),
  // and what those built is given back when they end. An array of `cells` elements is refused
  // outright past kMaxArrayCells.
  bool afford(std::size_t bytes) {
    *spent_ += bytes;
    return *spent_ <= kMaxEvaluationBytes;
  }
  bool affordCells(long long cells) {
    return cells <= kMaxArrayCells && afford(static_cast<std::size_t>(cells) * sizeof(Value));
  }
  CellAddr origin() const { return origin_; }

private:
  Value binary(const Node& n);
  Value intersect(const Reference& ref, const RangeAddr& area);
  Array callArray(const Node& n);

  EvalContext& context_;
  CellAddr origin_;
  bool arrayMode_ = false;
  std::forward_list<Reference> made_;  // unlike a deque, costs nothing while empty
  Reference noReference_;
  ErrorCode refError_ = ErrorCode::Ref;
  std::size_t* spent_;           // the count of the outermost evaluation on this thread
  std::size_t spentBefore_ = 0;  // what the evaluations around this one had spent
  std::size_t ownSpent_ = 0;     // the count, when this is the outermost
};

// The operators on single values, shared by both ways of evaluating.
Value applyBinary(BinaryOp op, const Value& a, const Value& b);
Value applyUnary(NodeKind kind, const Value& v);

}  // namespace engine::formula
