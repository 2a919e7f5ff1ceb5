// Arithmetic: rounding, division, powers and logarithms, random numbers.
#include <algorithm>
#include <array>
#include <numeric>
#include <random>

#include "engine/base/number_format.h"
#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"

namespace engine::formula {
namespace {

using namespace args;

// A quotient that lies within rounding noise of a whole number is that number: 1.1/0.1 is 11.
double snapped(double q) {
  const double r = std::round(q);
  // The tolerance scales with quotients above 1 in size and is 1e-13 below; a quotient farther
  // from a whole number is kept as it is.
  return std::fabs(q - r) <= 1e-13 * std::max(1.0, std::fabs(q)) ? r : q;
}

template <double (*F)(double)>
Value unaryMath(Interpreter& in, Args a) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  return num(F(x));
}

double absOf(double x) { return std::fabs(x); }
// INT rounds down, so INT(-1.5) is -2.
double intOf(double x) { return std::floor(x); }
double signOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
double expOf(double x) { return std::exp(x); }

Value fnSqrt(Interpreter& in, Args a) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (x < 0) return err(ErrorCode::Num);
  return num(std::sqrt(x));
}

Value fnLn(Interpreter& in, Args a) {
  double x = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (x <= 0) return err(ErrorCode::Num);
  return num(std::log(x));
}

Value fnLog(Interpreter& in, Args a) {
  double x = 0, base = 10;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArgOr(in, a, 1, 10, base)) return err(*e);
  // LOG10 also uses this function; with its single argument the base stays 10.
  if (x <= 0 || base <= 0) return err(ErrorCode::Num);
  // Base 1 has logarithm 0, the divisor below, hence #DIV/0!.
  if (base == 1) return err(ErrorCode::Div0);
  // Base 10 uses log10 directly rather than a quotient of two logarithms.
  return num(base == 10 ? std::log10(x) : std::log(x) / std::log(base));
}

Value fnPi(Interpreter&, Args) { return num(3.14159265358979323846); }

Value roundWith(Interpreter& in, Args a, Rounding mode) {
  double x = 0, digits = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  // Digits default to 0 when absent, as for TRUNC with one argument, and are clamped to ±400
  // before the conversion to int.
  if (a.size() > 1)
    if (auto e = integerArg(in, *a[1], digits)) return err(*e);
  return num(roundDecimal(x, static_cast<int>(std::clamp(digits, -400.0, 400.0)), mode));
}
Value fnRound(Interpreter& in, Args a) { return roundWith(in, a, Rounding::HalfAwayFromZero); }
Value fnRoundUp(Interpreter& in, Args a) { return roundWith(in, a, Rounding::AwayFromZero); }
Value fnRoundDown(Interpreter& in, Args a) { return roundWith(in, a, Rounding::TowardZero); }

Value fnMod(Interpreter& in, Args a) {
  double x = 0, y = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArg(in, *a[1], y)) return err(*e);
  if (y == 0) return err(ErrorCode::Div0);
  // Flooring the snapped quotient gives the remainder the divisor's sign: MOD(-3, 2) is -3 - 2 *
  // floor(-1.5) = 1.
  const double r = x - y * std::floor(snapped(x / y));
  // A remainder below 1e-15 of the divisor is treated as rounding noise and returned as 0.
  return num(std::fabs(r) < 1e-15 * std::fabs(y) ? 0 : r);
}

Value fnQuotient(Interpreter& in, Args a) {
  double x = 0, y = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArg(in, *a[1], y)) return err(*e);
  if (y == 0) return err(ErrorCode::Div0);
  // QUOTIENT truncates toward zero: QUOTIENT(-7, 2) is -3.
  return num(std::trunc(snapped(x / y)));
}

Value fnPower(Interpreter& in, Args a) {
  double x = 0, y = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArg(in, *a[1], y)) return err(*e);
  // The result and its error rules are those of applyBinary's Pow.
  return applyBinary(BinaryOp::Pow, Value::number(x), Value::number(y));
}

// CEILING and FLOOR as files have them: a multiple of the significance, which must share the
// number's sign when the number is positive.
Value toMultiple(Interpreter& in, Args a, bool up) {
  double x = 0, sig = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  // The significance defaults to 1 carrying the number's sign.
  if (auto e = numberArgOr(in, a, 1, x < 0 ? -1 : 1, sig)) return err(*e);
  if (x == 0) return num(0);
  // A zero significance gives 0 for CEILING and #DIV/0! for FLOOR.
  if (sig == 0) return up ? num(0) : err(ErrorCode::Div0);
  if (x > 0 && sig < 0) return err(ErrorCode::Num);
  const double q = snapped(x / sig);
  // FLOOR(7, 2) takes 3.5 down to 3, giving 6; CEILING(-7, 2) takes -3.5 up to -3, giving -6,
  // since a negative number may take a positive significance.
  return num((up ? std::ceil(q) : std::floor(q)) * sig);
}
Value fnCeiling(Interpreter& in, Args a) { return toMultiple(in, a, true); }
Value fnFloor(Interpreter& in, Args a) { return toMultiple(in, a, false); }

Value fnMRound(Interpreter& in, Args a) {
  double x = 0, m = 0;
  if (auto e = numberArg(in, *a[0], x)) return err(*e);
  if (auto e = numberArg(in, *a[1], m)) return err(*e);
  if (m == 0) return num(0);
  // The number and the multiple must not have opposite signs; a zero number passes.
  if ((x > 0 && m < 0) || (x < 0 && m > 0)) return err(ErrorCode::Num);
  // MROUND(10, 3) rounds 10 / 3 ≈ 3.33 to 3, giving 9.
  return num(roundDecimal(x / m, 0) * m);
}

// TRUNC is ROUNDDOWN with digits optional.
Value fnTrunc(Interpreter& in, Args a) { return roundWith(in, a, Rounding::TowardZero); }

// GCD and LCM: whole non-negative numbers from values and ranges.
Value gcdLcm(Interpreter& in, Args a, bool lcm) {
  // GCD starts from 0 because gcd(0, y) is y, LCM from 1.
  double acc = lcm ? 1 : 0;
  OptError bad;
  auto e = eachNumber(in, a, [&](double d) {
    if (bad) return;
    // Fractions are dropped; negatives and values above 2^53, where a double no longer holds every
    // whole number, give #NUM!, and only the first such error is kept.
    d = std::trunc(d);
    if (d < 0 || d > 9007199254740992.0) {
      bad = ErrorCode::Num;
      return;
    }
    const auto x = static_cast<unsigned long long>(acc), y = static_cast<unsigned long long>(d);
    // For LCM any zero makes the result 0.
    if (!lcm) acc = static_cast<double>(std::gcd(x, y));
    else if (x == 0 || y == 0) acc = 0;
    else {
      const unsigned long long reduced = x / std::gcd(x, y);  // exact: the gcd divides x
      // The product is taken in doubles, so it cannot overflow an unsigned integer but may lose
      // exactness above 2^53.
      acc = static_cast<double>(reduced) * static_cast<double>(y);
    }
  });
  if (e) return err(*e);
  if (bad) return err(*bad);
  return num(acc);
}
Value fnGcd(Interpreter& in, Args a) { return gcdLcm(in, a, false); }
Value fnLcm(Interpreter& in, Args a) { return gcdLcm(in, a, true); }

std::mt19937_64& generator() {
  // Each thread has its own generator, seeded once from random_device on its first use in that
  // thread.
  thread_local std::mt19937_64 g{std::random_device{}()};
  return g;
}

// uniform_real_distribution draws from [0, 1), so RAND never returns 1.
Value fnRand(Interpreter&, Args) { return num(std::uniform_real_distribution<double>(0, 1)(generator())); }

Value fnRandBetween(Interpreter& in, Args a) {
  double lo = 0, hi = 0;
  if (auto e = numberArg(in, *a[0], lo)) return err(*e);
  if (auto e = numberArg(in, *a[1], hi)) return err(*e);
  // The bounds are rounded inward: RANDBETWEEN(1.5, 4.2) draws from 2, 3 and 4, and bounds with no
  // whole number between them give #NUM!.
  lo = std::ceil(lo);
  hi = std::floor(hi);
  if (lo > hi) return err(ErrorCode::Num);
  // Scaling by hi - lo + 1 and flooring gives each whole number from lo to hi an equal share of
  // [0, 1).
  return num(std::floor(lo + std::uniform_real_distribution<double>(0, 1)(generator()) * (hi - lo + 1)));
}

const std::array kTable = {
    FunctionInfo{"ABS", 1, 1, unaryMath<absOf>},
    FunctionInfo{"CEILING", 1, 2, fnCeiling},
    FunctionInfo{"EXP", 1, 1, unaryMath<expOf>},
    FunctionInfo{"FLOOR", 1, 2, fnFloor},
    FunctionInfo{"GCD", 1, kVariadic, fnGcd, ArgShape::Ranges},
    FunctionInfo{"INT", 1, 1, unaryMath<intOf>},
    FunctionInfo{"LCM", 1, kVariadic, fnLcm, ArgShape::Ranges},
    FunctionInfo{"LN", 1, 1, fnLn},
    FunctionInfo{"LOG", 1, 2, fnLog},
    FunctionInfo{"LOG10", 1, 1, fnLog},
    FunctionInfo{"MOD", 2, 2, fnMod},
    FunctionInfo{"MROUND", 2, 2, fnMRound},
    FunctionInfo{"PI", 0, 0, fnPi},
    FunctionInfo{"POWER", 2, 2, fnPower},
    FunctionInfo{"QUOTIENT", 2, 2, fnQuotient},
    FunctionInfo{"RAND", 0, 0, fnRand},
    FunctionInfo{"RANDBETWEEN", 2, 2, fnRandBetween},
    FunctionInfo{"ROUND", 2, 2, fnRound},
    FunctionInfo{"ROUNDDOWN", 2, 2, fnRoundDown},
    FunctionInfo{"ROUNDUP", 2, 2, fnRoundUp},
    FunctionInfo{"SIGN", 1, 1, unaryMath<signOf>},
    FunctionInfo{"SQRT", 1, 1, fnSqrt},
    FunctionInfo{"TRUNC", 1, 2, fnTrunc},
};

}  // namespace

std::span<const FunctionInfo> mathFunctions() { return kTable; }

}  // namespace engine::formula
