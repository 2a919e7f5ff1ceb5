#include "engine/formula/interpreter.h"

#include <cmath>
#include <string>

#include "engine/formula/coercion.h"
#include "engine/formula/functions.h"
#include "engine/formula/references.h"

namespace engine::formula {
namespace {

Value numberResult(double d) {
  if (!std::isfinite(d)) return Value::error(ErrorCode::Num);
  return Value::number(d);
}

// Spreadsheets compare numbers to 15 significant digits: 0.1+0.2 equals 0.3.
int compareNumbersLikeAHost(double x, double y) {
  if (x == y) return 0;
  const double scale = std::max(std::fabs(x), std::fabs(y));
  if (std::fabs(x - y) <= scale * 1e-15) return 0;
  return x < y ? -1 : 1;
}

}  // namespace

const Reference* Interpreter::referenceOf(const Node& n, RangeAddr& area, bool& valid) const {
  const Node* p = &n;
  while (p->kind == NodeKind::Paren) p = p->children[0].get();
  if (p->kind != NodeKind::Ref) return nullptr;
  const ResolvedArea r = resolveArea(p->ref, origin_);
  area = r.range;
  valid = r.valid;
  return &p->ref;
}

Value Interpreter::eval(const Node& n) {
  switch (n.kind) {
    case NodeKind::Literal: return n.literal;
    case NodeKind::Missing: return {};
    case NodeKind::Ref: {
      const ResolvedArea r = resolveArea(n.ref, origin_);
      if (!r.valid) return Value::error(ErrorCode::Ref);
      return context_.cellValue(n.ref.sheet, r.range.first);
    }
    case NodeKind::Paren: return eval(*n.children[0]);
    case NodeKind::Plus: return eval(*n.children[0]);
    case NodeKind::Negate:
    case NodeKind::Percent: {
      const Value v = eval(*n.children[0]);
      double d = 0;
      ErrorCode e{};
      if (!toNumber(v, d, e)) return Value::error(e);
      return numberResult(n.kind == NodeKind::Negate ? -d : d / 100);
    }
    case NodeKind::Binary: return binary(n);
    case NodeKind::Call:
      if (!n.function) return Value::error(ErrorCode::Name);
      return n.function->impl(*this, n.children);
  }
  return Value::error(ErrorCode::Value);
}

// A run of one operator is one node (1+2+3): its operands fold from the left.
Value Interpreter::binary(const Node& n) {
  Value result = eval(*n.children[0]);
  for (std::size_t i = 1; i < n.children.size(); ++i) result = binary(n.op, result, eval(*n.children[i]));
  return result;
}

Value Interpreter::binary(BinaryOp op, const Value& a, const Value& b) {
  if (a.isError()) return a;
  if (b.isError()) return b;
  switch (op) {
    case BinaryOp::Concat: {
      std::string bufA, bufB;
      const std::string_view ta = toText(a, bufA);
      const std::string_view tb = toText(b, bufB);
      std::string out;
      out.reserve(ta.size() + tb.size());
      out += ta;
      out += tb;
      return Value::text(out);
    }
    case BinaryOp::Eq: case BinaryOp::Ne: case BinaryOp::Lt:
    case BinaryOp::Le: case BinaryOp::Gt: case BinaryOp::Ge: {
      const int c = (a.isNumber() || a.isEmpty()) && (b.isNumber() || b.isEmpty()) &&
                            !(a.isEmpty() && b.isEmpty())
                        ? compareNumbersLikeAHost(a.isNumber() ? a.asNumber() : 0,
                                                  b.isNumber() ? b.asNumber() : 0)
                        : compareValues(a, b);
      switch (op) {
        case BinaryOp::Eq: return Value::boolean(c == 0);
        case BinaryOp::Ne: return Value::boolean(c != 0);
        case BinaryOp::Lt: return Value::boolean(c < 0);
        case BinaryOp::Le: return Value::boolean(c <= 0);
        case BinaryOp::Gt: return Value::boolean(c > 0);
        default: return Value::boolean(c >= 0);
      }
    }
    default: break;
  }
  double x = 0, y = 0;
  ErrorCode e{};
  if (!toNumber(a, x, e) || !toNumber(b, y, e)) return Value::error(e);
  switch (op) {
    case BinaryOp::Add: return numberResult(x + y);
    case BinaryOp::Sub: return numberResult(x - y);
    case BinaryOp::Mul: return numberResult(x * y);
    case BinaryOp::Div:
      if (y == 0) return Value::error(ErrorCode::Div0);
      return numberResult(x / y);
    case BinaryOp::Pow:
      if (x == 0 && y == 0) return Value::error(ErrorCode::Num);
      if (x == 0 && y < 0) return Value::error(ErrorCode::Div0);
      return numberResult(std::pow(x, y));
    default: return Value::error(ErrorCode::Value);
  }
}

}  // namespace engine::formula
