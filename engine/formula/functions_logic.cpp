// Conditions, error handling and the questions about a value's type.
#include <array>

#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

Value fnIf(Interpreter& in, Args a) {
  bool cond = false;
  if (auto e = boolArg(in, *a[0], cond)) return err(*e);
  // Only the chosen argument is evaluated, through `branch`; with no third argument a false
  // condition gives FALSE.
  if (cond) return branch(in, *a[1]);
  return a.size() > 2 ? branch(in, *a[2]) : Value::boolean(false);
}

Value fnIfError(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  // An error of any code in the first argument selects the fallback, which is evaluated only then.
  return v.isError() ? branch(in, *a[1]) : v;
}

Value fnIfNa(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  // Only #N/A selects the fallback; every other error is returned unchanged.
  return v.isError() && v.asError() == ErrorCode::NA ? branch(in, *a[1]) : v;
}

Value fnIfs(Interpreter& in, Args a) {
  // An odd count leaves a condition without its value, which gives #N/A before any condition is
  // evaluated.
  if (a.size() % 2) return err(ErrorCode::NA);
  for (std::size_t i = 0; i < a.size(); i += 2) {
    bool cond = false;
    // Conditions are tested in order, and an error in one ends the call even if a later condition
    // would be true.
    if (auto e = boolArg(in, *a[i], cond)) return err(*e);
    if (cond) return branch(in, *a[i + 1]);
  }
  return err(ErrorCode::NA);
}

Value fnSwitch(Interpreter& in, Args a) {
  Value x = in.eval(*a[0]);
  // An error in the value switched on is returned at once.
  if (x.isError()) return x;
  std::size_t i = 1;
  for (; i + 1 < a.size(); i += 2) {
    Value c = in.eval(*a[i]);
    if (c.isError()) return c;
    // An empty case value is compared as the number 0, using the Eq rules of applyBinary.
    if (applyBinary(BinaryOp::Eq, x, c.isEmpty() ? Value::number(0) : c).asBoolean())
      return branch(in, *a[i + 1]);
  }
  // An unpaired last argument is the default: for SWITCH(x, 1, "a", 2, "b", "c") the loop stops
  // with i = 5 on "c"; without one, #N/A.
  return i < a.size() ? branch(in, *a[i]) : err(ErrorCode::NA);
}

// AND, OR, XOR: truth values of values and ranges; text in ranges is skipped.
enum class Junction { And, Or, Xor };
Value junction(Interpreter& in, Args a, Junction j) {
  // And starts true, Or and Xor start false; `any` records whether a truth value was seen at all.
  bool result = j == Junction::And, any = false;
  OptError first;
  auto e = eachValue(in, a, [&](const Value& v, bool fromRange) {
    // After the first error every later value is ignored, so that first error is the one reported.
    if (first) return;
    if (v.isError()) {
      first = v.asError();
      return;
    }
    bool b = false;
    if (fromRange) {
      // A value from a range counts only as a number or truth value; text and other kinds there
      // are passed over.
      if (!v.isNumber() && !v.isBoolean()) return;
      b = v.isNumber() ? v.asNumber() != 0 : v.asBoolean();
    } else {
      ErrorCode ec{};
      // A value given directly goes through toBoolean, and one that cannot be converted is an
      // error, unlike the same value inside a range.
      if (!toBoolean(v, b, ec)) {
        first = ec;
        return;
      }
    }
    any = true;
    // Xor flips on each true value, so the result is whether the count of true values is odd.
    result = j == Junction::And ? (result && b) : j == Junction::Or ? (result || b) : (result != b);
  });
  if (e) return err(*e);
  if (first) return err(*first);
  // Arguments with no usable truth value at all give #VALUE!.
  if (!any) return err(ErrorCode::Value);
  return Value::boolean(result);
}
Value fnAnd(Interpreter& in, Args a) { return junction(in, a, Junction::And); }
Value fnOr(Interpreter& in, Args a) { return junction(in, a, Junction::Or); }
Value fnXor(Interpreter& in, Args a) { return junction(in, a, Junction::Xor); }

Value fnNot(Interpreter& in, Args a) {
  bool b = false;
  if (auto e = boolArg(in, *a[0], b)) return err(*e);
  return Value::boolean(!b);
}

Value fnTrue(Interpreter&, Args) { return Value::boolean(true); }
Value fnFalse(Interpreter&, Args) { return Value::boolean(false); }
Value fnNa(Interpreter&, Args) { return err(ErrorCode::NA); }

template <bool (*Test)(const Value&)>
Value isA(Interpreter& in, Args a) {
  // The argument is evaluated and only its kind is tested; an error is something to test, not
  // passed through.
  return Value::boolean(Test(in.eval(*a[0])));
}

bool blank(const Value& v) { return v.isEmpty(); }
bool anError(const Value& v) { return v.isError(); }
// ISERR holds for every error except #N/A.
bool errNotNa(const Value& v) { return v.isError() && v.asError() != ErrorCode::NA; }
bool na(const Value& v) { return v.isError() && v.asError() == ErrorCode::NA; }
bool number(const Value& v) { return v.isNumber(); }
bool text(const Value& v) { return v.isText(); }
bool logical(const Value& v) { return v.isBoolean(); }

Value fnN(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  if (v.isError() || v.isNumber()) return v;
  // Errors and numbers pass through, TRUE becomes 1, and everything else, text and FALSE included,
  // becomes 0.
  return Value::number(v.isBoolean() && v.asBoolean() ? 1 : 0);
}

Value fnT(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  if (v.isError() || v.isText()) return v;
  // Anything that is neither text nor an error becomes empty text.
  return Value::text("");
}

Value fnType(Interpreter& in, Args a) {
  // The formula tree is looked at before evaluation: brackets are peeled off, an array literal
  // gives 64, and a valid reference spanning more than one cell gives 16.
  const Node* p = a[0].get();
  while (p->kind == NodeKind::Paren) p = p->children[0].get();
  if (p->kind == NodeKind::Array) return Value::number(64);
  if (p->kind == NodeKind::Ref) {
    RangeAddr area;
    bool valid = true;
    in.referenceOf(*p, area, valid);
    if (valid && !(area.first == area.last)) return Value::number(16);
  }
  // Otherwise the evaluated value decides: text 2, truth value 4, error 16, any other kind,
  // numbers and empty included, 1.
  switch (in.eval(*a[0]).type()) {
    case Value::Type::Text:
      return Value::number(2);
    case Value::Type::Boolean:
      return Value::number(4);
    case Value::Type::Error:
      return Value::number(16);
    default:
      return Value::number(1);
  }
}

Value fnErrorType(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  // A value that is not an error gives #N/A.
  if (!v.isError()) return err(ErrorCode::NA);
  switch (v.asError()) {
    case ErrorCode::Null:
      return Value::number(1);
    case ErrorCode::Div0:
      return Value::number(2);
    case ErrorCode::Value:
      return Value::number(3);
    case ErrorCode::Ref:
      return Value::number(4);
    case ErrorCode::Name:
      return Value::number(5);
    case ErrorCode::Num:
      return Value::number(6);
    case ErrorCode::NA:
      return Value::number(7);
  }
  // Reached only by an error code the switch does not list.
  return err(ErrorCode::NA);
}

// Entries are in name order; the two numbers bound each function's argument count.
const std::array kTable = {
    FunctionInfo{"AND", 1, kVariadic, fnAnd, ArgShape::Ranges},
    FunctionInfo{"ERROR.TYPE", 1, 1, fnErrorType},
    FunctionInfo{"FALSE", 0, 0, fnFalse},
    FunctionInfo{"IF", 2, 3, fnIf},
    FunctionInfo{"IFERROR", 2, 2, fnIfError},
    FunctionInfo{"IFNA", 2, 2, fnIfNa, ArgShape::Values, true},
    FunctionInfo{"IFS", 2, kVariadic, fnIfs, ArgShape::Values, true},
    FunctionInfo{"ISBLANK", 1, 1, isA<blank>},
    FunctionInfo{"ISERR", 1, 1, isA<errNotNa>},
    FunctionInfo{"ISERROR", 1, 1, isA<anError>},
    FunctionInfo{"ISLOGICAL", 1, 1, isA<logical>},
    FunctionInfo{"ISNA", 1, 1, isA<na>},
    FunctionInfo{"ISNUMBER", 1, 1, isA<number>},
    FunctionInfo{"ISTEXT", 1, 1, isA<text>},
    FunctionInfo{"N", 1, 1, fnN},
    FunctionInfo{"NA", 0, 0, fnNa},
    FunctionInfo{"NOT", 1, 1, fnNot},
    FunctionInfo{"OR", 1, kVariadic, fnOr, ArgShape::Ranges},
    FunctionInfo{"SWITCH", 3, kVariadic, fnSwitch, ArgShape::Values, true},
    FunctionInfo{"T", 1, 1, fnT},
    FunctionInfo{"TRUE", 0, 0, fnTrue},
    FunctionInfo{"TYPE", 1, 1, fnType, ArgShape::Ranges},
    FunctionInfo{"XOR", 1, kVariadic, fnXor, ArgShape::Ranges, true},
};

}  // namespace

std::span<const FunctionInfo> logicFunctions() { return kTable; }

}  // namespace engine::formula
