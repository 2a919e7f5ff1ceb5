#pragma once
// Last stage of the pipeline: computes a tree's value in one cell. Spreadsheet errors are
// values that flow through the computation; nothing here throws for them.

#include <functional>
#include <string_view>

#include "engine/base/address.h"
#include "engine/base/value.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

class Interpreter {
public:
  Interpreter(EvalContext& context, CellAddr origin) : context_(context), origin_(origin) {}

  // The value of a node as a single value: a reference gives its top-left cell, an empty cell
  // gives the empty value (callers decide whether that is 0 or "").
  Value eval(const Node& n);

  // The area a node names when it is a reference (parentheses looked through).
  // Returns nullptr when the node is no reference; sets `area` otherwise.
  const Reference* referenceOf(const Node& n, RangeAddr& area, bool& valid) const;

  // Visits the stored cells of a reference node. Returns false when the reference is outside
  // the sheet or names an unknown sheet (#REF!).
  template <class F>
  bool forEachCell(const Reference& ref, const RangeAddr& area, F&& visit) {
    auto* fp = &visit;
    return context_.forEachCell(ref.sheet, area,
                                [fp](CellAddr a, const Value& v) { (*fp)(a, v); });
  }

  Value cellValue(const Reference& ref, CellAddr cell) { return context_.cellValue(ref.sheet, cell); }

  EvalContext& context() { return context_; }
  CellAddr origin() const { return origin_; }

private:
  Value binary(const Node& n);
  Value binary(BinaryOp op, const Value& a, const Value& b);

  EvalContext& context_;
  CellAddr origin_;
};

}  // namespace engine::formula
