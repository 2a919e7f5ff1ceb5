#include "engine/formula/functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/dates.h"
#include "engine/base/number_format.h"
#include "engine/formula/coercion.h"
#include "engine/formula/criteria.h"
#include "engine/formula/interpreter.h"

namespace engine::formula {
namespace {

using Args = std::span<const NodePtr>;
using OptError = std::optional<ErrorCode>;

Value err(ErrorCode e) { return Value::error(e); }
Value num(double d) { return std::isfinite(d) ? Value::number(d) : err(ErrorCode::Num); }

// ---- argument helpers ---------------------------------------------------------------------

OptError numberArg(Interpreter& in, const Node& n, double& out) {
  ErrorCode e{};
  if (!toNumber(in.eval(n), out, e)) return e;
  return std::nullopt;
}

// Whole-number arguments (digits, counts, date parts) are truncated toward zero.
OptError integerArg(Interpreter& in, const Node& n, double& out) {
  if (auto e = numberArg(in, n, out)) return e;
  out = std::trunc(out);
  return std::nullopt;
}

// The value an IF-like branch returns: a gap in the argument list counts as 0.
Value branch(Interpreter& in, const Node& n) {
  if (n.kind == NodeKind::Missing) return Value::number(0);
  return in.eval(n);
}

// Calls f(value, fromReference) for each value of each argument: every stored cell of a
// reference, or the argument's own value. Returns #REF! for a reference that names no cells.
template <class F>
OptError eachValue(Interpreter& in, Args args, F&& f) {
  for (const auto& a : args) {
    RangeAddr area;
    bool valid = true;
    if (const Reference* r = in.referenceOf(*a, area, valid)) {
      if (!valid) return ErrorCode::Ref;
      if (!in.forEachCell(*r, area, [&](CellAddr, const Value& v) { f(v, true); }))
        return ErrorCode::Ref;
    } else {
      f(in.eval(*a), false);
    }
  }
  return std::nullopt;
}

// The numbers SUM, AVERAGE, MIN and MAX see: numbers of references (their text, booleans and
// empty cells are skipped), and arguments given directly converted as arithmetic does.
template <class F>
OptError eachNumber(Interpreter& in, Args args, F&& f) {
  OptError first;
  auto e = eachValue(in, args, [&](const Value& v, bool fromRef) {
    if (first) return;
    if (v.isError()) {
      first = v.asError();
    } else if (v.isNumber()) {
      f(v.asNumber());
    } else if (!fromRef) {
      double d = 0;
      ErrorCode ec{};
      if (toNumber(v, d, ec)) f(d);
      else first = ec;
    }
  });
  return e ? e : first;
}

// The single reference argument of COUNTIF, SUMIF, COUNTBLANK.
const Reference* referenceArg(Interpreter& in, const Node& n, RangeAddr& area, OptError& error) {
  bool valid = true;
  const Reference* r = in.referenceOf(n, area, valid);
  if (!r) error = ErrorCode::Value;
  else if (!valid) error = ErrorCode::Ref;
  return error ? nullptr : r;
}

long long cellCount(const RangeAddr& a) {
  return static_cast<long long>(a.rows()) * static_cast<long long>(a.cols());
}

// ---- UTF-8: text functions count characters, not bytes ------------------------------------

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t codePoints(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += !isContinuation(c);
  return n;
}

// Byte offset of the code point with index `k` (or the end).
std::size_t byteOffset(std::string_view s, std::size_t k) {
  std::size_t i = 0;
  while (i < s.size() && k > 0) {
    ++i;
    while (i < s.size() && isContinuation(s[i])) ++i;
    --k;
  }
  return i;
}

// ---- math ---------------------------------------------------------------------------------

Value fnAbs(Interpreter& in, Args a) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  return num(std::fabs(x));
}

Value fnInt(Interpreter& in, Args a) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  return num(std::floor(x));
}

Value roundWith(Interpreter& in, Args a, Rounding mode) {
  double x = 0, digits = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = integerArg(in, *a[1], digits)) return err(*e);
  return num(roundDecimal(x, static_cast<int>(std::clamp(digits, -400.0, 400.0)), mode));
}
Value fnRound(Interpreter& in, Args a) { return roundWith(in, a, Rounding::HalfAwayFromZero); }
Value fnRoundUp(Interpreter& in, Args a) { return roundWith(in, a, Rounding::AwayFromZero); }
Value fnRoundDown(Interpreter& in, Args a) { return roundWith(in, a, Rounding::TowardZero); }

// ---- aggregates ---------------------------------------------------------------------------

Value fnSum(Interpreter& in, Args a) {
  double sum = 0;
  if (auto e = eachNumber(in, a, [&](double d) { sum += d; })) return err(*e);
  return num(sum);
}

Value fnAverage(Interpreter& in, Args a) {
  double sum = 0;
  long long n = 0;
  if (auto e = eachNumber(in, a, [&](double d) { sum += d; ++n; })) return err(*e);
  if (n == 0) return err(ErrorCode::Div0);
  return num(sum / static_cast<double>(n));
}

Value minMax(Interpreter& in, Args a, bool wantMax) {
  std::optional<double> best;
  auto e = eachNumber(in, a, [&](double d) {
    if (!best || (wantMax ? d > *best : d < *best)) best = d;
  });
  if (e) return err(*e);
  return num(best.value_or(0));
}
Value fnMin(Interpreter& in, Args a) { return minMax(in, a, false); }
Value fnMax(Interpreter& in, Args a) { return minMax(in, a, true); }

Value fnCount(Interpreter& in, Args a) {
  double n = 0;
  auto e = eachValue(in, a, [&](const Value& v, bool fromRef) {
    if (v.isNumber()) ++n;
    else if (!fromRef && (v.isBoolean() || (v.isText() && parseNumberText(v.asText())))) ++n;
  });
  if (e) return err(*e);
  return num(n);
}

Value fnCountA(Interpreter& in, Args a) {
  double n = 0;
  for (const auto& arg : a) {
    if (arg->kind == NodeKind::Missing) continue;
    auto e = eachValue(in, Args(&arg, 1), [&](const Value& v, bool fromRef) {
      if (!fromRef || !v.isEmpty()) ++n;
    });
    if (e) return err(*e);
  }
  return num(n);
}

Value fnCountBlank(Interpreter& in, Args a) {
  RangeAddr area;
  OptError e;
  const Reference* r = referenceArg(in, *a[0], area, e);
  if (!r) return err(*e);
  long long filled = 0;
  if (!in.forEachCell(*r, area, [&](CellAddr, const Value& v) {
        if (!v.isEmpty() && !(v.isText() && v.asText().empty())) ++filled;
      }))
    return err(ErrorCode::Ref);
  return num(static_cast<double>(cellCount(area) - filled));
}

Value fnCountIf(Interpreter& in, Args a) {
  RangeAddr area;
  OptError e;
  const Reference* r = referenceArg(in, *a[0], area, e);
  if (!r) return err(*e);
  const Value c = in.eval(*a[1]);
  const Criterion criterion(c);
  long long visited = 0, matched = 0;
  if (!in.forEachCell(*r, area, [&](CellAddr, const Value& v) {
        ++visited;
        matched += criterion.matches(v);
      }))
    return err(ErrorCode::Ref);
  if (criterion.matchesEmpty()) matched += cellCount(area) - visited;
  return num(static_cast<double>(matched));
}

Value fnSumIf(Interpreter& in, Args a) {
  RangeAddr area;
  OptError e;
  const Reference* r = referenceArg(in, *a[0], area, e);
  if (!r) return err(*e);
  const Criterion criterion(in.eval(*a[1]));
  // The sum range takes the criteria range's shape from its own top-left cell.
  const Reference* sumRef = r;
  RangeAddr sumArea = area;
  if (a.size() > 2 && a[2]->kind != NodeKind::Missing) {
    sumRef = referenceArg(in, *a[2], sumArea, e);
    if (!sumRef) return err(*e);
    sumArea.last = {sumArea.first.row + area.rows() - 1, sumArea.first.col + area.cols() - 1};
    if (sumArea.last.row > kMaxRows || sumArea.last.col > kMaxColumns) return err(ErrorCode::Ref);
  }
  const int dr = sumArea.first.row - area.first.row;
  const int dc = sumArea.first.col - area.first.col;
  double sum = 0;
  OptError first;
  auto add = [&](const Value& v) {
    if (first) return;
    if (v.isError()) first = v.asError();
    else if (v.isNumber()) sum += v.asNumber();
  };
  bool ok = true;
  if (criterion.matchesEmpty()) {
    // Empty criteria cells match too, so walk the stored cells of the sum range instead.
    ok = in.forEachCell(*sumRef, sumArea, [&](CellAddr s, const Value& v) {
      const Value key = sumRef == r ? v : in.cellValue(*r, {s.row - dr, s.col - dc});
      if (criterion.matches(key)) add(v);
    });
  } else {
    ok = in.forEachCell(*r, area, [&](CellAddr c, const Value& v) {
      if (!criterion.matches(v)) return;
      add(sumRef == r ? v : in.cellValue(*sumRef, {c.row + dr, c.col + dc}));
    });
  }
  if (!ok) return err(ErrorCode::Ref);
  if (first) return err(*first);
  return num(sum);
}

Value fnSumProduct(Interpreter& in, Args a) {
  struct Operand {
    const Reference* ref = nullptr;
    RangeAddr area;
    Value scalar;
  };
  std::vector<Operand> ops(a.size());
  const Operand* driver = nullptr;
  for (std::size_t i = 0; i < a.size(); ++i) {
    bool valid = true;
    ops[i].ref = in.referenceOf(*a[i], ops[i].area, valid);
    if (ops[i].ref) {
      if (!valid) return err(ErrorCode::Ref);
      if (!driver) driver = &ops[i];
      else if (ops[i].area.rows() != driver->area.rows() || ops[i].area.cols() != driver->area.cols())
        return err(ErrorCode::Value);
    } else {
      ops[i].scalar = in.eval(*a[i]);
      if (ops[i].scalar.isError()) return ops[i].scalar;
    }
  }
  auto factor = [](const Value& v, double& f) -> OptError {
    if (v.isError()) return v.asError();
    f = v.isNumber() ? v.asNumber() : 0;  // text and booleans count as 0 in the products
    return std::nullopt;
  };
  if (!driver) {
    double p = 1;
    for (const auto& o : ops) {
      double f = 0;
      if (auto e = factor(o.scalar, f)) return err(*e);
      p *= f;
    }
    return num(p);
  }
  if (driver->area.rows() != 1 || driver->area.cols() != 1)
    for (const auto& o : ops)
      if (!o.ref) return err(ErrorCode::Value);
  // Cells empty in the first range give 0, so only its stored cells need visiting.
  double sum = 0;
  OptError first;
  const bool ok = in.forEachCell(*driver->ref, driver->area, [&](CellAddr c, const Value& v) {
    if (first) return;
    const int dr = c.row - driver->area.first.row, dc = c.col - driver->area.first.col;
    double p = 1;
    for (const auto& o : ops) {
      double f = 0;
      const Value w = &o == driver ? v
                      : o.ref      ? in.cellValue(*o.ref, {o.area.first.row + dr, o.area.first.col + dc})
                                   : o.scalar;
      if (auto e = factor(w, f)) {
        first = e;
        return;
      }
      p *= f;
    }
    sum += p;
  });
  if (!ok) return err(ErrorCode::Ref);
  if (first) return err(*first);
  return num(sum);
}

// ---- logic --------------------------------------------------------------------------------

Value fnIf(Interpreter& in, Args a) {
  bool cond = false;
  ErrorCode e{};
  if (!toBoolean(in.eval(*a[0]), cond, e)) return err(e);
  if (cond) return branch(in, *a[1]);
  return a.size() > 2 ? branch(in, *a[2]) : Value::boolean(false);
}

Value fnIfError(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  return v.isError() ? branch(in, *a[1]) : v;
}

Value andOr(Interpreter& in, Args a, bool isAnd) {
  bool result = isAnd, any = false;
  OptError first;
  auto e = eachValue(in, a, [&](const Value& v, bool fromRef) {
    if (first) return;
    if (v.isError()) {
      first = v.asError();
      return;
    }
    bool b = false;
    if (fromRef) {
      if (!v.isNumber() && !v.isBoolean()) return;  // text and empty cells are skipped
      b = v.isNumber() ? v.asNumber() != 0 : v.asBoolean();
    } else {
      ErrorCode ec{};
      if (!toBoolean(v, b, ec)) {
        first = ec;
        return;
      }
    }
    any = true;
    result = isAnd ? (result && b) : (result || b);
  });
  if (e) return err(*e);
  if (first) return err(*first);
  if (!any) return err(ErrorCode::Value);
  return Value::boolean(result);
}
Value fnAnd(Interpreter& in, Args a) { return andOr(in, a, true); }
Value fnOr(Interpreter& in, Args a) { return andOr(in, a, false); }

Value fnNot(Interpreter& in, Args a) {
  bool b = false;
  ErrorCode e{};
  if (!toBoolean(in.eval(*a[0]), b, e)) return err(e);
  return Value::boolean(!b);
}

Value fnIsBlank(Interpreter& in, Args a) { return Value::boolean(in.eval(*a[0]).isEmpty()); }
Value fnIsError(Interpreter& in, Args a) { return Value::boolean(in.eval(*a[0]).isError()); }
Value fnIsNumber(Interpreter& in, Args a) { return Value::boolean(in.eval(*a[0]).isNumber()); }

// ---- text ---------------------------------------------------------------------------------

Value fnLen(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  if (v.isError()) return v;
  std::string buf;
  return num(static_cast<double>(codePoints(toText(v, buf))));
}

// LEFT, RIGHT: the count argument, 1 when left out.
OptError countArg(Interpreter& in, Args a, std::size_t i, double& n) {
  n = 1;
  if (a.size() > i) {
    if (auto e = integerArg(in, *a[i], n)) return e;
    if (n < 0) return ErrorCode::Value;
  }
  return std::nullopt;
}

Value fnLeft(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  if (v.isError()) return v;
  double n = 0;
  if (auto e = countArg(in, a, 1, n)) return err(*e);
  std::string buf;
  const std::string_view t = toText(v, buf);
  return Value::text(t.substr(0, byteOffset(t, static_cast<std::size_t>(std::min(n, 1e9)))));
}

Value fnRight(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  if (v.isError()) return v;
  double n = 0;
  if (auto e = countArg(in, a, 1, n)) return err(*e);
  std::string buf;
  const std::string_view t = toText(v, buf);
  const std::size_t total = codePoints(t);
  const std::size_t keep = static_cast<std::size_t>(std::min<double>(n, static_cast<double>(total)));
  return Value::text(t.substr(byteOffset(t, total - keep)));
}

Value fnMid(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  if (v.isError()) return v;
  double start = 0, n = 0;
  if (auto e = integerArg(in, *a[1], start)) return err(*e);
  if (auto e = integerArg(in, *a[2], n)) return err(*e);
  if (start < 1 || n < 0) return err(ErrorCode::Value);
  std::string buf;
  const std::string_view t = toText(v, buf);
  const std::size_t from = byteOffset(t, static_cast<std::size_t>(std::min(start - 1, 1e9)));
  const std::string_view rest = t.substr(from);
  return Value::text(rest.substr(0, byteOffset(rest, static_cast<std::size_t>(std::min(n, 1e9)))));
}

Value fnConcatenate(Interpreter& in, Args a) {
  std::string out, buf;
  for (const auto& arg : a) {
    const Value v = in.eval(*arg);
    if (v.isError()) return v;
    out += toText(v, buf);
  }
  return Value::text(out);
}

Value fnValue(Interpreter& in, Args a) {
  const Value v = in.eval(*a[0]);
  switch (v.type()) {
    case Value::Type::Error: return v;
    case Value::Type::Number: return v;
    case Value::Type::Empty: return Value::number(0);
    case Value::Type::Text:
      if (auto n = parseNumberText(v.asText())) return num(n->value);
      return err(ErrorCode::Value);
    case Value::Type::Boolean: return err(ErrorCode::Value);
  }
  return err(ErrorCode::Value);
}

Value fnText(Interpreter& in, Args a) {
  Value v = in.eval(*a[0]);
  const Value f = in.eval(*a[1]);
  if (v.isError()) return v;
  if (f.isError()) return f;
  if (v.isEmpty()) v = Value::number(0);
  if (v.isText())
    if (auto n = parseNumberText(v.asText())) v = Value::number(n->value);
  std::string buf;
  return Value::text(formatValue(v, toText(f, buf)));
}

// ---- dates --------------------------------------------------------------------------------

Value fnDate(Interpreter& in, Args a) {
  double y = 0, m = 0, d = 0;
  if (auto e = integerArg(in, *a[0], y)) return err(*e);
  if (auto e = integerArg(in, *a[1], m)) return err(*e);
  if (auto e = integerArg(in, *a[2], d)) return err(*e);
  if (std::fabs(y) > 1e5 || std::fabs(m) > 1e7 || std::fabs(d) > 1e8) return err(ErrorCode::Num);
  auto s = dateSerial(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  if (!s) return err(ErrorCode::Num);
  return num(*s);
}

Value datePart(Interpreter& in, Args a, int YearMonthDay::*part) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  auto ymd = dateFromSerial(x);
  if (!ymd) return err(ErrorCode::Num);
  return num((*ymd).*part);
}
Value fnYear(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::year); }
Value fnMonth(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::month); }
Value fnDay(Interpreter& in, Args a) { return datePart(in, a, &YearMonthDay::day); }

Value fnToday(Interpreter& in, Args) { return num(std::floor(in.context().today())); }

// Sorted by name for the lookup.
constexpr std::array kFunctions = {
    FunctionInfo{"ABS", 1, 1, fnAbs},
    FunctionInfo{"AND", 1, kVariadic, fnAnd},
    FunctionInfo{"AVERAGE", 1, kVariadic, fnAverage},
    FunctionInfo{"CONCATENATE", 1, kVariadic, fnConcatenate},
    FunctionInfo{"COUNT", 1, kVariadic, fnCount},
    FunctionInfo{"COUNTA", 1, kVariadic, fnCountA},
    FunctionInfo{"COUNTBLANK", 1, 1, fnCountBlank},
    FunctionInfo{"COUNTIF", 2, 2, fnCountIf},
    FunctionInfo{"DATE", 3, 3, fnDate},
    FunctionInfo{"DAY", 1, 1, fnDay},
    FunctionInfo{"IF", 2, 3, fnIf},
    FunctionInfo{"IFERROR", 2, 2, fnIfError},
    FunctionInfo{"INT", 1, 1, fnInt},
    FunctionInfo{"ISBLANK", 1, 1, fnIsBlank},
    FunctionInfo{"ISERROR", 1, 1, fnIsError},
    FunctionInfo{"ISNUMBER", 1, 1, fnIsNumber},
    FunctionInfo{"LEFT", 1, 2, fnLeft},
    FunctionInfo{"LEN", 1, 1, fnLen},
    FunctionInfo{"MAX", 1, kVariadic, fnMax},
    FunctionInfo{"MID", 3, 3, fnMid},
    FunctionInfo{"MIN", 1, kVariadic, fnMin},
    FunctionInfo{"MONTH", 1, 1, fnMonth},
    FunctionInfo{"NOT", 1, 1, fnNot},
    FunctionInfo{"OR", 1, kVariadic, fnOr},
    FunctionInfo{"RIGHT", 1, 2, fnRight},
    FunctionInfo{"ROUND", 2, 2, fnRound},
    FunctionInfo{"ROUNDDOWN", 2, 2, fnRoundDown},
    FunctionInfo{"ROUNDUP", 2, 2, fnRoundUp},
    FunctionInfo{"SUM", 1, kVariadic, fnSum},
    FunctionInfo{"SUMIF", 2, 3, fnSumIf},
    FunctionInfo{"SUMPRODUCT", 1, kVariadic, fnSumProduct},
    FunctionInfo{"TEXT", 2, 2, fnText},
    FunctionInfo{"TODAY", 0, 0, fnToday},
    FunctionInfo{"VALUE", 1, 1, fnValue},
    FunctionInfo{"YEAR", 1, 1, fnYear},
};

}  // namespace

const FunctionInfo* findFunction(std::string_view upperName) {
  auto it = std::lower_bound(kFunctions.begin(), kFunctions.end(), upperName,
                             [](const FunctionInfo& f, std::string_view n) { return f.name < n; });
  return it != kFunctions.end() && it->name == upperName ? &*it : nullptr;
}

}  // namespace engine::formula
