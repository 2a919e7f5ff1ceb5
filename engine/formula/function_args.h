#pragma once
// How the built-in functions read their arguments: numbers, whole numbers, text, truth values,
// the values of ranges and arrays, and tables for the lookups. Shared by the function families.

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/formula/array.h"
#include "engine/formula/coercion.h"
#include "engine/formula/functions.h"
#include "engine/formula/interpreter.h"

namespace engine::formula::args {

using Args = std::span<const NodePtr>;
using OptError = std::optional<ErrorCode>;

inline Value err(ErrorCode e) { return Value::error(e); }
inline Value num(double d) { return std::isfinite(d) ? Value::number(d) : err(ErrorCode::Num); }

OptError numberArg(Interpreter& in, const Node& n, double& out);
// Whole-number arguments (digits, counts, date parts) are truncated toward zero.
OptError integerArg(Interpreter& in, const Node& n, double& out);
// An optional argument: `fallback` when it is left out or empty in the list.
OptError numberArgOr(Interpreter& in, Args a, std::size_t i, double fallback, double& out);
OptError textArg(Interpreter& in, const Node& n, std::string& out);
OptError boolArg(Interpreter& in, const Node& n, bool& out);
bool given(Args a, std::size_t i);

// The value an IF-like branch returns: a gap in the argument list counts as 0.
Value branch(Interpreter& in, const Node& n);

// A range argument: the cells of a reference, or the elements of an array expression.
struct Table {
  const Reference* ref = nullptr;
  RangeAddr area;
  Array array;

  int rows() const { return ref ? area.rows() : array.rows; }
  int cols() const { return ref ? area.cols() : array.cols; }
  long long size() const { return static_cast<long long>(rows()) * cols(); }
  // 0-based within the table.
  Value at(Interpreter& in, int r, int c) const {
    return ref ? in.cellValue(*ref, {area.first.row + r, area.first.col + c}) : array.at(r, c);
  }
  // Calls f(r, c, value) for the stored cells of a reference (empty cells skipped), or every
  // element of an array. Returns false for a reference to an unknown sheet.
  template <class F>
  bool forEach(Interpreter& in, F&& f) const {
    if (!ref) {
      for (int r = 0; r < array.rows; ++r)
        for (int c = 0; c < array.cols; ++c) f(r, c, array.at(r, c));
      return true;
    }
    return in.forEachCell(*ref, area, [&](CellAddr a, const Value& v) {
      f(a.row - area.first.row, a.col - area.first.col, v);
    });
  }
};
OptError tableArg(Interpreter& in, const Node& n, Table& out);
// Only a reference will do (COUNTIF's range, SUMIF's sums): #VALUE! otherwise.
OptError referenceTableArg(Interpreter& in, const Node& n, Table& out);

// Calls f(value, fromRange) for each value of each argument: every stored cell of a reference,
// every element of an array, or the argument's own value.
template <class F>
OptError eachValue(Interpreter& in, Args args, F&& f) {
  for (const auto& a : args) {
    const Node* p = a.get();
    while (p->kind == NodeKind::Paren) p = p->children[0].get();
    if (p->kind == NodeKind::Union) {
      if (auto e = eachValue(in, p->children, f)) return e;
      continue;
    }
    RangeAddr area;
    bool valid = true;
    if (const Reference* r = in.referenceOf(*p, area, valid)) {
      if (!valid) return in.referenceError();
      if (!in.forEachCell(*r, area, [&](CellAddr, const Value& v) { f(v, true); })) return ErrorCode::Ref;
    } else if (p->kind == NodeKind::Array || in.arrayMode()) {
      const Array arr = in.evalArray(*p);
      for (const Value& v : arr.cells) f(v, true);
    } else {
      f(in.eval(*p), false);
    }
  }
  return std::nullopt;
}

// The numbers SUM, AVERAGE, MIN and MAX see: numbers of ranges (their text, booleans and
// empty cells are skipped), and arguments given directly converted as arithmetic does.
template <class F>
OptError eachNumber(Interpreter& in, Args args, F&& f) {
  OptError first;
  auto e = eachValue(in, args, [&](const Value& v, bool fromRange) {
    if (first) return;
    if (v.isError()) {
      first = v.asError();
    } else if (v.isNumber()) {
      f(v.asNumber());
    } else if (!fromRange) {
      double d = 0;
      ErrorCode ec{};
      if (toNumber(v, d, ec)) f(d);
      else first = ec;
    }
  });
  return e ? e : first;
}

// ---- UTF-8: text functions count characters, not bytes ------------------------------------

inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
std::size_t codePoints(std::string_view s);
// Byte offset of the code point with index `k` (or the end).
std::size_t byteOffset(std::string_view s, std::size_t k);

}  // namespace engine::formula::args
