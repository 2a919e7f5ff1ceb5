#include "engine/formula/function_args.h"

namespace engine::formula::args {

OptError numberArg(Interpreter& in, const Node& n, double& out) {
  ErrorCode e{};
  if (!toNumber(in.eval(n), out, e)) return e;
  return std::nullopt;
}

OptError integerArg(Interpreter& in, const Node& n, double& out) {
  if (auto e = numberArg(in, n, out)) return e;
  out = std::trunc(out);
  return std::nullopt;
}

bool given(Args a, std::size_t i) { return a.size() > i && a[i]->kind != NodeKind::Missing; }

OptError numberArgOr(Interpreter& in, Args a, std::size_t i, double fallback, double& out) {
  out = fallback;
  if (!given(a, i)) return std::nullopt;
  return numberArg(in, *a[i], out);
}

OptError textArg(Interpreter& in, const Node& n, std::string& out) {
  const Value v = in.eval(n);
  if (v.isError()) return v.asError();
  std::string buf;
  out.assign(toText(v, buf));
  return std::nullopt;
}

OptError boolArg(Interpreter& in, const Node& n, bool& out) {
  ErrorCode e{};
  if (!toBoolean(in.eval(n), out, e)) return e;
  return std::nullopt;
}

Value branch(Interpreter& in, const Node& n) {
  if (n.kind == NodeKind::Missing) return Value::number(0);
  return in.eval(n);
}

OptError tableArg(Interpreter& in, const Node& n, Table& out) {
  bool valid = true;
  out.ref = in.referenceOf(n, out.area, valid);
  if (out.ref) {
    if (!valid) return in.referenceError();
    return std::nullopt;
  }
  Interpreter::ArrayModeScope scope(in);
  out.array = in.evalArray(n);
  return std::nullopt;
}

OptError referenceTableArg(Interpreter& in, const Node& n, Table& out) {
  bool valid = true;
  out.ref = in.referenceOf(n, out.area, valid);
  if (!out.ref) return ErrorCode::Value;
  if (!valid) return in.referenceError();
  return std::nullopt;
}

std::size_t codePoints(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += !isContinuation(c);
  return n;
}

std::size_t byteOffset(std::string_view s, std::size_t k) {
  std::size_t i = 0;
  while (i < s.size() && k > 0) {
    ++i;
    while (i < s.size() && isContinuation(s[i])) ++i;
    --k;
  }
  return i;
}

}  // namespace engine::formula::args
