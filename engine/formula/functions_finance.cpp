// Depreciation and the time value of money.
#include <array>
#include <vector>

#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

// Reads the first `n` arguments as numbers, then the optional ones with their defaults.
template <std::size_t N>
OptError numbers(Interpreter& in, Args a, std::array<double, N>& out, std::array<double, N> defaults = {}) {
  // Arguments are read in order, and the first one that fails ends the read; a missing argument
  // takes its entry from `defaults`, which is all zeros unless the caller passes others, so an
  // absent fv or type counts as 0.
  for (std::size_t i = 0; i < N; ++i)
    if (auto e = numberArgOr(in, a, i, defaults[i], out[i])) return e;
  return std::nullopt;
}

Value fnSln(Interpreter& in, Args a) {
  std::array<double, 3> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  // A life of 0 has no per-period share and gives #DIV/0!; otherwise cost less salvage is spread
  // evenly, e.g. SLN(1000, 100, 9) is 900 / 9 = 100.
  if (v[2] == 0) return err(ErrorCode::Div0);
  return num((v[0] - v[1]) / v[2]);
}

Value fnSyd(Interpreter& in, Args a) {
  std::array<double, 4> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  const double cost = v[0], salvage = v[1], life = v[2], per = v[3];
  if (life <= 0 || per <= 0 || per > life) return err(ErrorCode::Num);
  // Period `per` gets the share (life - per + 1) / (1 + 2 + ... + life) of cost less salvage: cost
  // 1000, salvage 100, life 3 gives 900 * 3 * 2 / 12 = 450 for period 1, then 300 and 150.
  return num((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
}

// Double-declining balance depreciation of one period.
double ddbPeriod(double cost, double salvage, double life, double period, double factor) {
  // A factor larger than the life would take more than the whole value in one period, so the rate
  // is capped at 1.
  const double rate = std::min(factor / life, 1.0);
  double value = cost, dep = 0;
  // Each period's charge depends on the value left by the ones before, so every period up to the
  // one asked for is walked; the work grows with `period`.
  for (double p = 1; p <= period; ++p) {
    // The charge never takes the value below salvage: cost 1000, salvage 100, life 5, factor 2
    // gives rate 0.4 and charges 400 then 240, so DDB for period 2 is 240; a value already at
    // salvage is charged 0.
    dep = std::min(value * rate, std::max(value - salvage, 0.0));
    value -= dep;
  }
  return dep;
}

Value fnDdb(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  // The factor defaults to 2; the other defaults never apply because the table requires four
  // arguments.
  if (auto e = numbers(in, a, v, {0, 0, 0, 0, 2})) return err(*e);
  // Period must be a whole number from 1 to life, and cost and salvage must not be negative.
  const double cost = v[0], salvage = v[1], life = v[2], period = v[3], factor = v[4];
  // Lives beyond a million periods are no asset's: refused rather than walked period by period.
  if (cost < 0 || salvage < 0 || life <= 0 || life > 1e6 || period <= 0 || period > life || factor <= 0 ||
      period != std::floor(period))
    return err(ErrorCode::Num);
  return num(ddbPeriod(cost, salvage, life, period, factor));
}

Value fnDb(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  // Month defaults to 12, which makes the first year a full year.
  if (auto e = numbers(in, a, v, {0, 0, 0, 0, 12})) return err(*e);
  // Life, period and month are truncated before the checks; period may reach life + 1 only when
  // month is below 12, for the part-year left over at the end.
  const double cost = v[0], salvage = v[1], life = std::trunc(v[2]), period = std::trunc(v[3]),
               month = std::trunc(v[4]);
  if (cost < 0 || salvage < 0 || life <= 0 || life > 1e6 || period <= 0 || month < 1 || month > 12 ||
      period > life + (month < 12 ? 1 : 0))
    return err(ErrorCode::Num);
  // A zero cost would make salvage / cost undefined, so its depreciation is simply 0.
  if (cost == 0) return num(0);
  // The rate is rounded to three decimals before use: cost 1000, salvage 100, life 5 gives 1 -
  // 0.1^(1/5) ≈ 0.369043, used as 0.369.
  const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
  // The first period covers only `month` months: with rate 0.369 on cost 1000, month 12 charges
  // 369 and month 6 charges 184.5.
  double total = cost * rate * month / 12;
  if (period == 1) return num(total);
  double dep = 0;
  for (double p = 2; p <= period; ++p) {
    // Each later period charges the rate on the cost not yet depreciated, `total` being the
    // running sum; period life + 1 exists only after a partial first year and takes the remaining
    // 12 - month months.
    dep = (p == life + 1) ? (cost - total) * rate * (12 - month) / 12 : (cost - total) * rate;
    total += dep;
  }
  return num(dep);
}

// VDB: declining balance from start to end period, switching to straight line when that is
// more, unless told not to.
Value fnVdb(Interpreter& in, Args a) {
  std::array<double, 6> v{};
  // The factor defaults to 2; the optional seventh argument, when true, keeps declining balance
  // for every period.
  if (auto e = numbers(in, a, v, {0, 0, 0, 0, 0, 2})) return err(*e);
  bool noSwitch = false;
  if (given(a, 6))
    if (auto e = boolArg(in, *a[6], noSwitch)) return err(*e);
  // Start and end may be fractional but must satisfy 0 <= start <= end <= life.
  const double cost = v[0], salvage = v[1], life = v[2], start = v[3], end = v[4], factor = v[5];
  if (cost < 0 || salvage < 0 || life <= 0 || life > 1e6 || start < 0 || end < start || end > life ||
      factor <= 0)
    return err(ErrorCode::Num);
  // Depreciation per whole period, then the fractional ends pro rata.
  std::vector<double> per;
  double value = cost;
  bool straight = false;
  // A fractional life gets one extra, shorter period: life 4.5 gives 5 periods, the last with
  // `left` = 0.5.
  const int periods = static_cast<int>(std::ceil(life));
  for (int p = 1; p <= periods; ++p) {
    const double left = life - (p - 1);
    double dep = 0;
    if (!straight) {
      dep = std::min(value * factor / life, std::max(value - salvage, 0.0));
      const double line = (value - salvage) / left;
      // Once the straight-line share of what remains above salvage exceeds the declining charge,
      // `straight` stays true for every later period.
      if (!noSwitch && line > dep) {
        straight = true;
      }
    }
    // Straight line spreads what remains above salvage over the periods left, counted from the
    // current one; a value already below salvage is charged 0 rather than a negative amount.
    if (straight) dep = std::max((value - salvage) / left, 0.0);
    value -= dep;
    per.push_back(dep);
  }
  double total = 0;
  for (int p = 0; p < periods; ++p) {
    // per[p] covers the span [p, p + 1] and is weighted by how much of it lies in [start, end], so
    // start 0.5 and end 1.5 take half of the first period's charge and half of the second's.
    const double lo = std::max(start, static_cast<double>(p)), hi = std::min(end, static_cast<double>(p + 1));
    if (hi > lo) total += per[static_cast<std::size_t>(p)] * (hi - lo);
  }
  return num(total);
}

// The annuity relation: pv*(1+r)^n + pmt*(1+r*type)*((1+r)^n-1)/r + fv = 0.
double fvOf(double rate, double n, double pmt, double pv, double type) {
  // At zero rate there is no growth factor and the relation reduces to pv + pmt * n + fv = 0.
  if (rate == 0) return -(pv + pmt * n);
  const double f = std::pow(1 + rate, n);
  // A type of 1 means payments at the start of each period, which earns each of them one more
  // period of interest through the 1 + rate * type term.
  return -(pv * f + pmt * (1 + rate * type) * (f - 1) / rate);
}

Value fnFv(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  // Any non-zero type counts as 1.
  return num(fvOf(v[0], v[1], v[2], v[3], v[4] != 0));
}

Value fnPv(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  const double rate = v[0], n = v[1], pmt = v[2], fv = v[3], type = v[4] != 0;
  if (rate == 0) return num(-(fv + pmt * n));
  const double f = std::pow(1 + rate, n);
  // The same relation solved for pv: the future amounts are brought back by dividing by the growth
  // factor f.
  return num(-(fv + pmt * (1 + rate * type) * (f - 1) / rate) / f);
}

Value fnPmt(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  const double rate = v[0], n = v[1], pv = v[2], fv = v[3], type = v[4] != 0;
  // With zero periods there is nothing to spread the amounts over.
  if (n == 0) return err(ErrorCode::Num);
  // At zero rate the amounts are split evenly: PMT(0, 10, 1000) is -100.
  if (rate == 0) return num(-(pv + fv) / n);
  const double f = std::pow(1 + rate, n);
  return num(-(pv * f + fv) * rate / ((1 + rate * type) * (f - 1)));
}

Value fnNper(Interpreter& in, Args a) {
  std::array<double, 5> v{};
  if (auto e = numbers(in, a, v)) return err(*e);
  const double rate = v[0], pmt = v[1], pv = v[2], fv = v[3], type = v[4] != 0;
  if (rate == 0) {
    // With neither rate nor payment the balance never changes, so no count of periods can be
    // found.
    if (pmt == 0) return err(ErrorCode::Num);
    return num(-(pv + fv) / pmt);
  }
  const double k = pmt * (1 + rate * type) / rate;
  // Solving the relation for (1 + rate)^n gives x, and only a positive x has a logarithm:
  // NPER(0.1, -100, 500) has k = -1000 and x = -1000 / -500 = 2, so n = ln 2 / ln 1.1 ≈ 7.27.
  const double x = (k - fv) / (k + pv);
  if (x <= 0) return err(ErrorCode::Num);
  return num(std::log(x) / std::log(1 + rate));
}

// Newton's method from a guess; #NUM! when it does not settle.
// Steps on until the step is lost in the last digits, so the root is as exact as a double.
template <class F>
Value solve(F&& f, double guess) {
  double x = guess;
  bool near = false;
  for (int i = 0; i < 200; ++i) {
    const double y = f(x);
    // The derivative is a central difference whose step scales with x but never drops below 1e-9,
    // so an x near 0 still moves.
    const double h = std::max(1e-9, std::fabs(x) * 1e-7);
    const double d = (f(x + h) - f(x - h)) / (2 * h);
    // A non-finite value or a flat derivative leaves no next step; the loop ends and `near`
    // decides the result.
    if (!std::isfinite(y) || d == 0 || !std::isfinite(d)) break;
    const double next = x - y / d;
    const double step = std::fabs(next - x);
    // A root is returned only once some step has fallen under 1e-10 and a later one is at the
    // level of double rounding relative to the root.
    if (near && step <= 1e-15 * std::max(std::fabs(next), 1e-300)) return num(next);
    near = near || step < 1e-10;
    x = next;
  }
  // After 200 iterations or a break, a root whose steps once fell under 1e-10 is still accepted;
  // otherwise #NUM!.
  return near ? num(x) : err(ErrorCode::Num);
}

Value fnRate(Interpreter& in, Args a) {
  std::array<double, 6> v{};
  // The guess defaults to 0.1.
  if (auto e = numbers(in, a, v, {0, 0, 0, 0, 0, 0.1})) return err(*e);
  const double n = v[0], pmt = v[1], pv = v[2], fv = v[3], type = v[4] != 0;
  // The rate is the root in r of this function of the other four values, found by Newton's method
  // from the guess.
  return solve([&](double r) { return fvOf(r, n, pmt, pv, type) - fv * -1; }, v[5]);
}

Value fnNpv(Interpreter& in, Args a) {
  double rate = 0;
  if (auto e = numberArg(in, *a[0], rate)) return err(*e);
  // k counts periods from 1, so even the first value is discounted one period: NPV(0.1, 110) is
  // 100.
  double sum = 0, k = 1;
  if (auto e = eachNumber(in, a.subspan(1), [&](double d) { sum += d / std::pow(1 + rate, k++); }))
    return err(*e);
  return num(sum);
}

Value fnIrr(Interpreter& in, Args a) {
  std::vector<double> flows;
  // Cash flows come from the first argument alone; the optional second argument is the guess.
  if (auto e = eachNumber(in, a.first(1), [&](double d) { flows.push_back(d); })) return err(*e);
  double guess = 0.1;
  if (auto e = numberArgOr(in, a, 1, 0.1, guess)) return err(*e);
  return solve(
      [&](double r) {
        // The net present value at r, with the first flow undiscounted because f starts at 1:
        // flows -100 and 110 give -100 + 110 / (1 + r), which is 0 at r = 0.1.
        double s = 0, f = 1;
        for (double c : flows) {
          s += c / f;
          f *= 1 + r;
        }
        return s;
      },
      guess);
}

constexpr ArgShape R = ArgShape::Ranges;

// Entries are in name order; the two numbers give the fewest and most arguments each function
// accepts.
const std::array kTable = {
    FunctionInfo{"DB", 4, 5, fnDb},     FunctionInfo{"DDB", 4, 5, fnDdb},
    FunctionInfo{"FV", 3, 5, fnFv},     FunctionInfo{"IRR", 1, 2, fnIrr, R},
    FunctionInfo{"NPER", 3, 5, fnNper}, FunctionInfo{"NPV", 2, kVariadic, fnNpv, R},
    FunctionInfo{"PMT", 3, 5, fnPmt},   FunctionInfo{"PV", 3, 5, fnPv},
    FunctionInfo{"RATE", 3, 6, fnRate}, FunctionInfo{"SLN", 3, 3, fnSln},
    FunctionInfo{"SYD", 4, 4, fnSyd},   FunctionInfo{"VDB", 5, 7, fnVdb},
};

}  // namespace

std::span<const FunctionInfo> financeFunctions() { return kTable; }

}  // namespace engine::formula
