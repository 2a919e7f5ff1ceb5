// Aggregates over values and ranges: sums, counts, extremes, statistics, and their
// conditional forms (COUNTIF, SUMIFS, ...).
#include <algorithm>
#include <array>
#include <vector>

#include "engine/formula/criteria.h"
#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

Value fnSum(Interpreter& in, Args a) {
  double sum = 0;
  if (auto e = eachNumber(in, a, [&](double d) { sum += d; })) return err(*e);
  return num(sum);
}

Value fnProduct(Interpreter& in, Args a) {
  double p = 1;
  bool any = false;
  if (auto e = eachNumber(in, a, [&](double d) {
        p *= d;
        any = true;
      }))
    return err(*e);
  return num(any ? p : 0);
}

Value fnAverage(Interpreter& in, Args a) {
  double sum = 0;
  long long n = 0;
  if (auto e = eachNumber(in, a, [&](double d) {
        sum += d;
        ++n;
      }))
    return err(*e);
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
  auto e = eachValue(in, a, [&](const Value& v, bool fromRange) {
    if (v.isNumber()) ++n;
    else if (!fromRange && (v.isBoolean() || (v.isText() && parseNumberText(v.asText())))) ++n;
  });
  if (e) return err(*e);
  return num(n);
}

Value fnCountA(Interpreter& in, Args a) {
  double n = 0;
  for (const auto& arg : a) {
    if (arg->kind == NodeKind::Missing) continue;
    auto e = eachValue(in, Args(&arg, 1), [&](const Value& v, bool fromRange) {
      if (!fromRange || !v.isEmpty()) ++n;
    });
    if (e) return err(*e);
  }
  return num(n);
}

Value fnCountBlank(Interpreter& in, Args a) {
  Table t;
  if (auto e = tableArg(in, *a[0], t)) return err(*e);
  long long filled = 0;
  if (!t.forEach(in, [&](int, int, const Value& v) {
        if (!v.isEmpty() && !(v.isText() && v.asText().empty())) ++filled;
      }))
    return err(ErrorCode::Ref);
  return num(static_cast<double>(t.size() - filled));
}

// The numbers of the arguments, for the statistics that need them all at once.
OptError collectNumbers(Interpreter& in, Args a, std::vector<double>& out) {
  return eachNumber(in, a, [&](double d) { out.push_back(d); });
}

Value medianOf(std::vector<double> v) {
  if (v.empty()) return err(ErrorCode::Num);
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return num(v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2);
}

Value fnMedian(Interpreter& in, Args a) {
  std::vector<double> v;
  if (auto e = collectNumbers(in, a, v)) return err(*e);
  return medianOf(std::move(v));
}

// The k-th largest or smallest; a fractional k counts up to the next whole one.
Value kthOf(std::vector<double> v, double k, bool largest) {
  k = std::ceil(k);
  if (k < 1 || k > static_cast<double>(v.size())) return err(ErrorCode::Num);
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(k) - 1;
  return num(largest ? v[v.size() - 1 - i] : v[i]);
}

Value kth(Interpreter& in, Args a, bool largest) {
  std::vector<double> v;
  if (auto e = collectNumbers(in, a.first(1), v)) return err(*e);
  double k = 0;
  if (auto e = numberArg(in, *a[1], k)) return err(*e);
  return kthOf(std::move(v), k, largest);
}
Value fnLarge(Interpreter& in, Args a) { return kth(in, a, true); }
Value fnSmall(Interpreter& in, Args a) { return kth(in, a, false); }

Value fnRank(Interpreter& in, Args a) {
  double x = 0, order = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArgOr(in, a, 2, 0, order)) return err(*e);
  std::vector<double> v;
  if (auto e = collectNumbers(in, a.subspan(1, 1), v)) return err(*e);
  double rank = 1;
  bool found = false;
  for (double d : v) {
    if (d == x) found = true;
    else if (order == 0 ? d > x : d < x) ++rank;
  }
  if (!found) return err(ErrorCode::NA);
  return num(rank);
}

// Variance of the numbers: of a sample (n - 1) or of the whole population (n).
Value variance(const std::vector<double>& v, bool sample, bool root) {
  const double n = static_cast<double>(v.size());
  if (v.size() < (sample ? 2u : 1u)) return err(ErrorCode::Div0);
  double mean = 0;
  for (double d : v) mean += d;
  mean /= n;
  double ss = 0;
  for (double d : v) ss += (d - mean) * (d - mean);
  const double var = ss / (sample ? n - 1 : n);
  return num(root ? std::sqrt(var) : var);
}

template <bool Sample, bool Root>
Value statistic(Interpreter& in, Args a) {
  std::vector<double> v;
  if (auto e = collectNumbers(in, a, v)) return err(*e);
  return variance(v, Sample, Root);
}

// ---- conditional aggregates ---------------------------------------------------------------

// Ranges and their criteria, as COUNTIFS and SUMIFS take them.
struct Conditions {
  std::vector<Table> ranges;
  std::vector<Criterion> criteria;
};

OptError readConditions(Interpreter& in, Args pairs, Conditions& out) {
  if (pairs.size() % 2) return ErrorCode::Value;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    Table t;
    if (auto e = tableArg(in, *pairs[i], t)) return e;
    if (!out.ranges.empty() && (t.rows() != out.ranges[0].rows() || t.cols() != out.ranges[0].cols()))
      return ErrorCode::Value;
    out.ranges.push_back(std::move(t));
    out.criteria.emplace_back(in.eval(*pairs[i + 1]));
  }
  return std::nullopt;
}

// Calls f(r, c) for every position where all criteria hold. Where the first criterion leaves
// empty cells out, only the stored cells of its range need looking at.
template <class F>
OptError eachMatch(Interpreter& in, const Conditions& k, F&& f) {
  auto rest = [&](int r, int c) {
    for (std::size_t i = 1; i < k.ranges.size(); ++i)
      if (!k.criteria[i].matches(k.ranges[i].at(in, r, c))) return false;
    return true;
  };
  const Table& first = k.ranges[0];
  if (!k.criteria[0].matchesEmpty()) {
    if (!first.forEach(in, [&](int r, int c, const Value& v) {
          if (k.criteria[0].matches(v) && rest(r, c)) f(r, c);
        }))
      return ErrorCode::Ref;
    return std::nullopt;
  }
  if (first.size() > kMaxArrayCells) return ErrorCode::Value;
  for (int r = 0; r < first.rows(); ++r)
    for (int c = 0; c < first.cols(); ++c)
      if (k.criteria[0].matches(first.at(in, r, c)) && rest(r, c)) f(r, c);
  return std::nullopt;
}

Value fnCountIf(Interpreter& in, Args a) {
  Table t;
  if (auto e = tableArg(in, *a[0], t)) return err(*e);
  const Criterion criterion(in.eval(*a[1]));
  long long visited = 0, matched = 0;
  if (!t.forEach(in, [&](int, int, const Value& v) {
        ++visited;
        matched += criterion.matches(v);
      }))
    return err(ErrorCode::Ref);
  if (criterion.matchesEmpty()) matched += t.size() - visited;
  return num(static_cast<double>(matched));
}

Value fnCountIfs(Interpreter& in, Args a) {
  Conditions k;
  if (auto e = readConditions(in, a, k)) return err(*e);
  double n = 0;
  if (auto e = eachMatch(in, k, [&](int, int) { ++n; })) return err(*e);
  return num(n);
}

// The values to aggregate at matching positions. Old forms (SUMIF, AVERAGEIF) give the target
// range the criteria range's shape from its own top-left cell; the IFS forms want equal shapes.
OptError targetTable(Interpreter& in, const Node& n, const Table& shape, bool stretch, Table& out) {
  if (auto e = tableArg(in, n, out)) return e;
  if (stretch && out.ref) {
    out.area.last = {out.area.first.row + shape.rows() - 1, out.area.first.col + shape.cols() - 1};
    if (out.area.last.row > kMaxRows || out.area.last.col > kMaxColumns) return ErrorCode::Ref;
  } else if (out.rows() != shape.rows() || out.cols() != shape.cols()) {
    return ErrorCode::Value;
  }
  return std::nullopt;
}

enum class Fold { Sum, Average, Max, Min };

Value foldMatches(Interpreter& in, const Conditions& k, const Table& target, Fold fold) {
  double acc = 0;
  long long n = 0;
  OptError first;
  auto e = eachMatch(in, k, [&](int r, int c) {
    const Value v = target.at(in, r, c);
    if (first) return;
    if (v.isError()) first = v.asError();
    if (!v.isNumber()) return;
    const double d = v.asNumber();
    if (n == 0) acc = d;
    else if (fold == Fold::Max) acc = std::max(acc, d);
    else if (fold == Fold::Min) acc = std::min(acc, d);
    else acc += d;
    ++n;
  });
  if (e) return err(*e);
  if (first) return err(*first);
  if (fold == Fold::Average) return n ? num(acc / static_cast<double>(n)) : err(ErrorCode::Div0);
  return num(n ? acc : 0);
}

// SUMIF, AVERAGEIF: range, criterion, optional target.
Value foldIf(Interpreter& in, Args a, Fold fold) {
  Conditions k;
  if (auto e = readConditions(in, a.first(2), k)) return err(*e);
  Table target = k.ranges[0];
  if (given(a, 2))
    if (auto e = targetTable(in, *a[2], k.ranges[0], true, target)) return err(*e);
  return foldMatches(in, k, target, fold);
}
Value fnSumIf(Interpreter& in, Args a) { return foldIf(in, a, Fold::Sum); }
Value fnAverageIf(Interpreter& in, Args a) { return foldIf(in, a, Fold::Average); }

// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS: target, then range/criterion pairs.
Value foldIfs(Interpreter& in, Args a, Fold fold) {
  Conditions k;
  if (auto e = readConditions(in, a.subspan(1), k)) return err(*e);
  Table target;
  if (auto e = targetTable(in, *a[0], k.ranges[0], false, target)) return err(*e);
  return foldMatches(in, k, target, fold);
}
Value fnSumIfs(Interpreter& in, Args a) { return foldIfs(in, a, Fold::Sum); }
Value fnAverageIfs(Interpreter& in, Args a) { return foldIfs(in, a, Fold::Average); }
Value fnMaxIfs(Interpreter& in, Args a) { return foldIfs(in, a, Fold::Max); }
Value fnMinIfs(Interpreter& in, Args a) { return foldIfs(in, a, Fold::Min); }

Value fnSumProduct(Interpreter& in, Args a) {
  std::vector<Array> arrays;
  arrays.reserve(a.size());
  {
    Interpreter::ArrayModeScope scope(in);
    for (const auto& arg : a) {
      arrays.push_back(in.evalArray(*arg));
      if (arrays.back().rows != arrays[0].rows || arrays.back().cols != arrays[0].cols)
        return err(ErrorCode::Value);
    }
  }
  double sum = 0;
  for (std::size_t i = 0; i < arrays[0].cells.size(); ++i) {
    double p = 1;
    for (const Array& x : arrays) {
      const Value& v = x.cells[i];
      if (v.isError()) return v;
      p *= v.isNumber() ? v.asNumber() : 0;  // text, booleans and empty cells count as 0
    }
    sum += p;
  }
  return num(sum);
}

// ---- SUBTOTAL and AGGREGATE ---------------------------------------------------------------

// The function numbers both share (1..11); AGGREGATE adds a few.
Value byNumber(Interpreter& in, int fn, Args refs, bool skipErrors) {
  std::vector<double> v;
  long long values = 0;
  OptError first;
  auto e = eachValue(in, refs, [&](const Value& x, bool fromRange) {
    if (x.isError()) {
      if (!skipErrors && !first) first = x.asError();
      return;
    }
    if (!x.isEmpty() || !fromRange) ++values;
    if (x.isNumber()) v.push_back(x.asNumber());
    else if (!fromRange) {
      double d = 0;
      ErrorCode ec{};
      if (toNumber(x, d, ec)) v.push_back(d);
      else if (!first) first = ec;
    }
  });
  if (e) return err(*e);
  if (first && fn != 2 && fn != 3) return err(*first);
  double sum = 0;
  for (double d : v) sum += d;
  switch (fn) {
    case 1:
      return v.empty() ? err(ErrorCode::Div0) : num(sum / static_cast<double>(v.size()));
    case 2:
      return num(static_cast<double>(v.size()));
    case 3:
      return num(static_cast<double>(values));
    case 4:
      return num(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
    case 5:
      return num(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
    case 6: {
      double p = 1;
      for (double d : v) p *= d;
      return num(v.empty() ? 0 : p);
    }
    case 7:
      return variance(v, true, true);
    case 8:
      return variance(v, false, true);
    case 9:
      return num(sum);
    case 10:
      return variance(v, true, false);
    case 11:
      return variance(v, false, false);
    case 12:
      return medianOf(std::move(v));
    default:
      return err(ErrorCode::Value);
  }
}

Value fnSubtotal(Interpreter& in, Args a) {
  double fn = 0;
  if (auto e = integerArg(in, *a[0], fn)) return err(*e);
  if (fn > 100) fn -= 100;  // "ignore hidden rows": no rows are hidden while computing
  if (fn < 1 || fn > 11) return err(ErrorCode::Value);
  return byNumber(in, static_cast<int>(fn), a.subspan(1), false);
}

Value fnAggregate(Interpreter& in, Args a) {
  double fn = 0, options = 0;
  if (auto e = integerArg(in, *a[0], fn)) return err(*e);
  if (auto e = integerArg(in, *a[1], options)) return err(*e);
  if (options < 0 || options > 7) return err(ErrorCode::Value);
  const bool skipErrors = options == 2 || options == 3 || options == 6 || options == 7;
  if (fn == 14 || fn == 15) {
    if (a.size() != 4) return err(ErrorCode::Value);
    std::vector<double> v;
    OptError first;
    auto e = eachValue(in, a.subspan(2, 1), [&](const Value& x, bool) {
      if (x.isError()) {
        if (!skipErrors && !first) first = x.asError();
      } else if (x.isNumber()) {
        v.push_back(x.asNumber());
      }
    });
    if (e) return err(*e);
    if (first) return err(*first);
    double k = 0;
    if (auto ek = numberArg(in, *a[3], k)) return err(*ek);
    return kthOf(std::move(v), k, fn == 14);
  }
  if (fn < 1 || fn > 12) return err(ErrorCode::Value);
  return byNumber(in, static_cast<int>(fn), a.subspan(2), skipErrors);
}

constexpr ArgShape R = ArgShape::Ranges;

const std::array kTable = {
    FunctionInfo{"AGGREGATE", 3, kVariadic, fnAggregate, R, true},
    FunctionInfo{"AVERAGE", 1, kVariadic, fnAverage, R},
    FunctionInfo{"AVERAGEIF", 2, 3, fnAverageIf, R},
    FunctionInfo{"AVERAGEIFS", 3, kVariadic, fnAverageIfs, R},
    FunctionInfo{"COUNT", 1, kVariadic, fnCount, R},
    FunctionInfo{"COUNTA", 1, kVariadic, fnCountA, R},
    FunctionInfo{"COUNTBLANK", 1, 1, fnCountBlank, R},
    FunctionInfo{"COUNTIF", 2, 2, fnCountIf, R},
    FunctionInfo{"COUNTIFS", 2, kVariadic, fnCountIfs, R},
    FunctionInfo{"LARGE", 2, 2, fnLarge, R},
    FunctionInfo{"MAX", 1, kVariadic, fnMax, R},
    FunctionInfo{"MAXIFS", 3, kVariadic, fnMaxIfs, R, true},
    FunctionInfo{"MEDIAN", 1, kVariadic, fnMedian, R},
    FunctionInfo{"MIN", 1, kVariadic, fnMin, R},
    FunctionInfo{"MINIFS", 3, kVariadic, fnMinIfs, R, true},
    FunctionInfo{"PRODUCT", 1, kVariadic, fnProduct, R},
    FunctionInfo{"RANK", 2, 3, fnRank, R},
    FunctionInfo{"SMALL", 2, 2, fnSmall, R},
    FunctionInfo{"STDEV", 1, kVariadic, statistic<true, true>, R},
    FunctionInfo{"SUBTOTAL", 2, kVariadic, fnSubtotal, R},
    FunctionInfo{"SUM", 1, kVariadic, fnSum, R},
    FunctionInfo{"SUMIF", 2, 3, fnSumIf, R},
    FunctionInfo{"SUMIFS", 3, kVariadic, fnSumIfs, R},
    FunctionInfo{"SUMPRODUCT", 1, kVariadic, fnSumProduct, R},
    FunctionInfo{"VAR", 1, kVariadic, statistic<true, false>, R},
};

}  // namespace

std::span<const FunctionInfo> aggregateFunctions() { return kTable; }

}  // namespace engine::formula
