/*
 * Evaluates parsed formula trees against an EvalContext, relative to an origin cell. eval yields
 * one value and implicitly intersects a multi-cell range with the origin's row or column.
 * evalArray yields arrays, broadcasting operators over them and, through callArray, calling
 * single-value functions once per element. referenceOf resolves nodes that denote cells (plain
 * references, intersections and reference-returning functions) and leaves in refError_ the error
 * to report when the result is invalid. Nested interpreters on one thread share one spent counter,
 * and applyUnary and applyBinary hold the scalar operator rules used by both paths.
 */
#include "engine/formula/interpreter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/formula/coercion.h"
#include "engine/formula/function_args.h"
#include "engine/formula/functions.h"
#include "engine/formula/references.h"

namespace engine::formula {
namespace {

// Byte size of a text and 0 for any other type; used to charge the inputs of an array Concat.
std::size_t textBytes(const Value& v) { return v.isText() ? v.asText().size() : 0; }

Value numberResult(double d) {
  // Infinity or NaN from arithmetic becomes #NUM.
  if (!std::isfinite(d)) return Value::error(ErrorCode::Num);
  return Value::number(d);
}

// Spreadsheets compare numbers to 15 significant digits: 0.1+0.2 equals 0.3.
int compareNumbersLikeAHost(double x, double y) {
  // Two numbers are equal when their difference is within 1e-15 times the larger magnitude.
  // 0.1+0.2 is 0.30000000000000004, and its gap to 0.3, about 5.6e-17, is under 0.3 × 1e-15 =
  // 3e-16. The x == y test first covers two zeros, where scale is 0, and equal infinities, whose
  // difference would be NaN.
  if (x == y) return 0;
  const double scale = std::max(std::fabs(x), std::fabs(y));
  if (std::fabs(x - y) <= scale * 1e-15) return 0;
  return x < y ? -1 : 1;
}

}  // namespace

// Returns nullptr when the node yields a value rather than cells. When valid comes back false,
// area is not usable and refError_ holds the error to report.
const Reference* Interpreter::referenceOf(const Node& n, RangeAddr& area, bool& valid) {
  const Node* p = &n;
  while (p->kind == NodeKind::Paren) p = p->children[0].get();
  if (p->kind == NodeKind::Intersect) {
    RangeAddr a, b;
    bool va = true, vb = true;
    const Reference* r = referenceOf(*p->children[0], a, va);
    const Reference* s = referenceOf(*p->children[1], b, vb);
    if (!r || !s) return nullptr;
    // The intersection is valid only if both sides are valid, they overlap and they are on the
    // same sheet. If both sides were valid, the failure is the overlap or the sheet, so #NULL;
    // otherwise the error set by the failing side is kept.
    valid = va && vb && a.intersects(b) && sameSheetName(r->sheet, s->sheet);
    refError_ = !va || !vb ? refError_ : ErrorCode::Null;
    // The overlap box: A1:C3 and B2:D4 give B2:C3. When invalid, area falls back to the left side,
    // and the left reference is returned so its sheet is the one used.
    area = {{std::max(a.first.row, b.first.row), std::max(a.first.col, b.first.col)},
            {std::min(a.last.row, b.last.row), std::min(a.last.col, b.last.col)}};
    if (!valid) area = a;
    return r;
  }
  if (p->kind == NodeKind::Call && p->function && p->function->reference) {
    const Reference* r = nullptr;
    if (auto e = p->function->reference(*this, p->children, r, area)) {
      valid = false;
      refError_ = *e;
      // A non-null placeholder, so callers report refError_ instead of treating the node as a
      // value.
      return &noReference_;
    }
    valid = true;
    // Otherwise the kind check below returns nullptr, because the node is a call and not a Ref.
    if (r) return r;  // else it gave a value, not cells
  }
  if (p->kind != NodeKind::Ref) return nullptr;
  const ResolvedArea r = resolveArea(p->ref, origin_);
  area = r.range;
  valid = r.valid;
  // Set so that an invalid plain reference reports #REF.
  refError_ = ErrorCode::Ref;
  return &p->ref;
}

// A single cell is read directly. One column crossing the origin's row yields the cell in that
// row, and one row crossing the origin's column yields the cell in that column; anything else is
// #VALUE. Example: at origin C5, A1:A10 gives A5 and A1:B10 gives #VALUE.
Value Interpreter::intersect(const Reference& ref, const RangeAddr& area) {
  CellAddr at = area.first;
  if (area.rows() > 1 || area.cols() > 1) {
    if (area.cols() == 1 && area.first.row <= origin_.row && origin_.row <= area.last.row) {
      at.row = origin_.row;
    } else if (area.rows() == 1 && area.first.col <= origin_.col && origin_.col <= area.last.col) {
      at.col = origin_.col;
    } else {
      return Value::error(ErrorCode::Value);
    }
  }
  return context_.cellValue(ref.sheet, at);
}

namespace {
// The budget of the outermost evaluation running on this thread, or nullptr.
thread_local std::size_t* evaluationSpent = nullptr;
}  // namespace

// The first interpreter on a thread points evaluationSpent at its own counter, and nested ones on
// that thread share it. spentBefore_ records the count at construction.
Interpreter::Interpreter(EvalContext& context, CellAddr origin) : context_(context), origin_(origin) {
  if (!evaluationSpent) evaluationSpent = &ownSpent_;
  spent_ = evaluationSpent;
  spentBefore_ = *spent_;
}

// This relies on interpreters on one thread ending in reverse order of construction. The outermost
// then clears evaluationSpent so the next top-level evaluation starts on its own counter.
Interpreter::~Interpreter() {
  *spent_ = spentBefore_;  // what this evaluation built went with it
  if (spent_ == &ownSpent_) evaluationSpent = nullptr;
}

Array Interpreter::rangeArray(const Reference& ref, const RangeAddr& area) {
  // rows × cols is taken in long long so a large area cannot overflow int before the budget check.
  if (!affordCells(static_cast<long long>(area.rows()) * area.cols()))
    return Array::of(Value::error(ErrorCode::Value));
  Array a = Array::sized(area.rows(), area.cols());
  // A failure from forEachCell turns the whole result into a single #REF.
  if (!forEachCell(ref, area, [&](CellAddr c, const Value& v) {
        a.at(c.row - area.first.row, c.col - area.first.col) = v;
      }))
    return Array::of(Value::error(ErrorCode::Ref));
  return a;
}

Value Interpreter::eval(const Node& n) {
  switch (n.kind) {
    case NodeKind::Literal:
      return n.literal;
    case NodeKind::Missing:
      return {};
    case NodeKind::Ref: {
      if (n.ref.shape == RefShape::Cell) {  // the common case, kept short
        // Row and column are resolved against the origin; anything outside the sheet's bounds is
        // #REF.
        const CellAddr a{resolveCoord(n.ref.row1, origin_.row), resolveCoord(n.ref.col1, origin_.col)};
        if (a.row < 1 || a.row > kMaxRows || a.col < 1 || a.col > kMaxColumns)
          return Value::error(ErrorCode::Ref);
        return context_.cellValue(n.ref.sheet, a);
      }
      const ResolvedArea r = resolveArea(n.ref, origin_);
      if (!r.valid) return Value::error(ErrorCode::Ref);
      return intersect(n.ref, r.range);
    }
    case NodeKind::Intersect: {
      RangeAddr area;
      bool valid = true;
      const Reference* r = referenceOf(n, area, valid);
      if (!r) return Value::error(ErrorCode::Value);
      if (!valid) return Value::error(refError_);
      return intersect(*r, area);
    }
    case NodeKind::Array:
      // An array constant in a single-value context gives its first element.
      return n.children[0]->literal;
    case NodeKind::Union:
      return Value::error(ErrorCode::Value);
    case NodeKind::Paren:
      return eval(*n.children[0]);
    case NodeKind::Plus:
      // Unary plus returns the operand unchanged, without converting it to a number.
      return eval(*n.children[0]);
    case NodeKind::Negate:
    case NodeKind::Percent:
      return applyUnary(n.kind, eval(*n.children[0]));
    case NodeKind::Binary:
      return binary(n);
    case NodeKind::Call:
      if (!n.function) return Value::error(ErrorCode::Name);
      if (n.function->reference) {
        const Reference* r = nullptr;
        RangeAddr area;
        if (auto e = n.function->reference(*this, n.children, r, area)) return Value::error(*e);
        // A reference function's single cell is read directly and a larger area is intersected
        // with the origin. A null r means the function produced a value, so impl computes it.
        if (r && area.first == area.last) return context_.cellValue(r->sheet, area.first);
        if (r) return intersect(*r, area);
      }
      return n.function->impl(*this, n.children);
  }
  return Value::error(ErrorCode::Value);
}

// A run of one operator is one node (1+2+3): its operands fold from the left.
Value Interpreter::binary(const Node& n) {
  // Every operand is evaluated even after an error, and applyBinary keeps the left error, so the
  // leftmost error is the result. Example: 1-2-3 gives (1-2)-3 = -4.
  Value result = eval(*n.children[0]);
  for (std::size_t i = 1; i < n.children.size(); ++i)
    result = applyBinary(n.op, result, eval(*n.children[i]));
  return result;
}

Array Interpreter::evalArray(const Node& n) {
  switch (n.kind) {
    case NodeKind::Ref:
    case NodeKind::Intersect: {
      RangeAddr area;
      bool valid = true;
      const Reference* r = referenceOf(n, area, valid);
      if (!valid) return Array::of(Value::error(refError_));
      return rangeArray(*r, area);
    }
    case NodeKind::Array: {
      // The rows are children / columns, and the children fill cells in their stored order.
      Array a = Array::sized(static_cast<int>(n.children.size() / n.columns), static_cast<int>(n.columns));
      for (std::size_t i = 0; i < n.children.size(); ++i) a.cells[i] = n.children[i]->literal;
      return a;
    }
    case NodeKind::Paren:
    case NodeKind::Plus:
      return evalArray(*n.children[0]);
    case NodeKind::Negate:
    case NodeKind::Percent: {
      Array a = evalArray(*n.children[0]);
      for (Value& v : a.cells) v = applyUnary(n.kind, v);
      return a;
    }
    case NodeKind::Binary: {
      // A run of one operator is one node (1+2+3): its operands fold from the left.
      Array a = evalArray(*n.children[0]);
      for (std::size_t i = 1; i < n.children.size(); ++i) {
        const Array b = evalArray(*n.children[i]);
        // Two single values combine directly, without charging the budget.
        if (a.single() && b.single()) {
          a = Array::of(applyBinary(n.op, a.cells[0], b.cells[0]));
          continue;
        }
        // A column by a row broadcasts to their product: counted before it is built.
        const int rows = std::max(a.rows, b.rows), cols = std::max(a.cols, b.cols);
        if (!affordCells(static_cast<long long>(rows) * cols))
          return Array::of(Value::error(ErrorCode::Value));
        Array out = Array::sized(rows, cols);
        for (int r = 0; r < out.rows; ++r)
          for (int c = 0; c < out.cols; ++c) {
            const Value x = a.stretched(r, c), y = b.stretched(r, c);
            // Joining reads both texts, whether or not the result fits a cell: counted as built.
            if (n.op == BinaryOp::Concat && !afford(textBytes(x) + textBytes(y)))
              return Array::of(Value::error(ErrorCode::Value));
            out.at(r, c) = applyBinary(n.op, x, y);
          }
        a = std::move(out);
      }
      return a;
    }
    case NodeKind::Call:
      return callArray(n);
    default:
      return Array::of(eval(n));
  }
}

// A function of single values over arrays is called once per element; a function that takes
// ranges is called once, with its arguments evaluated as arrays.
Array Interpreter::callArray(const Node& n) {
  // Cases are tried in order: reference functions give cells, then functions with their own array
  // form, then range-shaped functions called once. Only after those is a function called element
  // by element.
  if (!n.function) return Array::of(Value::error(ErrorCode::Name));
  if (n.function->reference) {
    const Reference* r = nullptr;
    RangeAddr area;
    if (auto e = n.function->reference(*this, n.children, r, area)) return Array::of(Value::error(*e));
    if (r) return rangeArray(*r, area);
  }
  if (n.function->array) {
    ArrayModeScope scope(*this);
    return n.function->array(*this, n.children);
  }
  if (n.function->args != ArgShape::Values) {
    ArrayModeScope scope(*this);
    // The single result is wrapped as a 1×1 array.
    return Array::of(n.function->impl(*this, n.children));
  }
  std::vector<Array> args;
  args.reserve(n.children.size());
  int rows = 1, cols = 1;
  for (const auto& c : n.children) {
    // A missing argument stays a 1×1 empty and does not widen the result. The result takes the
    // largest rows and columns among the arguments.
    args.push_back(c->kind == NodeKind::Missing ? Array::of(Value()) : evalArray(*c));
    rows = std::max(rows, args.back().rows);
    cols = std::max(cols, args.back().cols);
  }
  // element starts as a copy of the original children, so omitted arguments keep their Missing
  // node.
  std::vector<NodePtr> element(n.children.begin(), n.children.end());
  if (!affordCells(static_cast<long long>(rows) * cols)) return Array::of(Value::error(ErrorCode::Value));
  Array out = Array::sized(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (n.children[i]->kind == NodeKind::Missing) continue;
        Node lit;
        // Each present argument becomes a literal node holding its value at (r, c). For example,
        // LEN over a 1×3 array makes three calls, each seeing one text.
        lit.literal = args[i].stretched(r, c);
        element[i] = std::make_shared<const Node>(std::move(lit));
      }
      Value& v = out.at(r, c);
      v = n.function->impl(*this, element);
      // Text results are charged by byte size as they are built.
      if (v.isText() && !afford(v.asText().size())) return Array::of(Value::error(ErrorCode::Value));
    }
  }
  return out;
}

Value applyUnary(NodeKind kind, const Value& v) {
  double d = 0;
  ErrorCode e{};
  // A value that cannot be converted to a number returns the conversion's error.
  if (!toNumber(v, d, e)) return Value::error(e);
  // Percent divides by 100. A non-finite result becomes #NUM.
  return numberResult(kind == NodeKind::Negate ? -d : d / 100);
}

Value applyBinary(BinaryOp op, const Value& a, const Value& b) {
  // The left error wins when both operands are errors.
  if (a.isError()) return a;
  if (b.isError()) return b;
  switch (op) {
    case BinaryOp::Concat: {
      std::string bufA, bufB;
      const std::string_view ta = toText(a, bufA);
      const std::string_view tb = toText(b, bufB);
      // Each text fits a cell, so the two together are checked before they are joined: a chain
      // of cells each joining the one before twice would otherwise double at every cell.
      if (ta.size() + tb.size() > kMaxTextChars &&
          args::codePoints(ta) + args::codePoints(tb) > kMaxTextChars)
        return Value::error(ErrorCode::Value);
      std::string out;
      out.reserve(ta.size() + tb.size());
      out += ta;
      out += tb;
      return Value::text(out);
    }
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Gt:
    case BinaryOp::Ge: {
      // When both operands are numbers or empty, but not both empty, empty counts as 0 and the
      // tolerant comparison is used. Every other mix, including two empties, goes to
      // compareValues.
      const int c =
          (a.isNumber() || a.isEmpty()) && (b.isNumber() || b.isEmpty()) && !(a.isEmpty() && b.isEmpty())
              ? compareNumbersLikeAHost(a.isNumber() ? a.asNumber() : 0, b.isNumber() ? b.asNumber() : 0)
              : compareValues(a, b);
      switch (op) {
        case BinaryOp::Eq:
          return Value::boolean(c == 0);
        case BinaryOp::Ne:
          return Value::boolean(c != 0);
        case BinaryOp::Lt:
          return Value::boolean(c < 0);
        case BinaryOp::Le:
          return Value::boolean(c <= 0);
        case BinaryOp::Gt:
          return Value::boolean(c > 0);
        default:
          return Value::boolean(c >= 0);
      }
    }
    default:
      break;
  }
  double x = 0, y = 0;
  ErrorCode e{};
  // Both operands must convert to numbers, and the first failure's error is returned.
  if (!toNumber(a, x, e) || !toNumber(b, y, e)) return Value::error(e);
  switch (op) {
    case BinaryOp::Add:
      return numberResult(x + y);
    case BinaryOp::Sub:
      return numberResult(x - y);
    case BinaryOp::Mul:
      return numberResult(x * y);
    case BinaryOp::Div:
      // Division by zero is #DIV/0, 0^0 is #NUM and 0 to a negative power is #DIV/0. Any other
      // overflow goes through numberResult, so 1e308*10 gives #NUM.
      if (y == 0) return Value::error(ErrorCode::Div0);
      return numberResult(x / y);
    case BinaryOp::Pow:
      if (x == 0 && y == 0) return Value::error(ErrorCode::Num);
      if (x == 0 && y < 0) return Value::error(ErrorCode::Div0);
      return numberResult(std::pow(x, y));
    default:
      return Value::error(ErrorCode::Value);
  }
}

}  // namespace engine::formula
