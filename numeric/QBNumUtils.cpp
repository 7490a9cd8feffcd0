// Scalar tests, comparers, integer sequences, index ranges and the small real functions.
#include "QBNumUtils.h"

#include <cmath>
#include <numbers>

#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"

namespace {

// Stands in wherever a caller passes eps = 0, which means the default tolerance and not an exact
// comparison.
constexpr TQBR kDefaultMargin = 1e-16L;

// Passes unless the comparison is ordered and the difference exceeds the bound.
bool WithinBound(TQBR diff, TQBR bound) { return !std::isgreater(std::fabs(diff), bound); }

// Relative to the smaller magnitude but never below the margin itself: 1000 against 1001 gets
// 1e-13, 0.5 against 0.25 gets 1e-16.
TQBR DefaultBound(TQBR a, TQBR b) { return std::fmax(kDefaultMargin * std::fmin(std::fabs(a), std::fabs(b)), kDefaultMargin); }

int32_t Negated(int32_t c) { return c < 0 ? 1 : (c > 0 ? -1 : 0); }

}  // namespace

TQBR SqrtExt(TQBR x) {
  // Neither −0 nor NaN is less than 0, so only true negatives signal. If the call returns, sqrt
  // yields NaN.
  if (std::isless(x, 0.0L)) FpRaiseInvalid();
  return std::sqrt(x);
}

// A NaN counts as zero, since isgreater is false for unordered operands.
bool IsZero(TQBR x, TQBR eps) { return !std::isgreater(std::fabs(x), eps == 0 ? kDefaultMargin : eps); }

// A given eps is an absolute bound; only the default one scales with the values.
bool SameValue(TQBR a, TQBR b, TQBR eps) { return WithinBound(a - b, eps == 0 ? DefaultBound(a, b) : eps); }

bool SameValueScaled(TQBR a, TQBR b, TQBR eps) {
  if (eps == 0) return WithinBound(a - b, DefaultBound(a, b));
  // Here eps is absolute for small values and relative for large ones: 1000000 and 1000005 with
  // eps 1e-5 get the bound 10 and match, while SameValue would keep 1e-5 and tell them apart.
  return WithinBound(a - b, std::fmax(eps, eps * std::fmin(std::fabs(a), std::fabs(b))));
}

// Purely relative, with no floor: against 0 the bound is 0, so 1e-20 and 0 differ here although
// SameValue treats them as equal.
bool SameValueEps(TQBR a, TQBR b) { return WithinBound(a - b, kDefaultMargin * std::fmin(std::fabs(a), std::fabs(b))); }

int32_t CompareValue(TQBR a, TQBR b, TQBR eps) {
  // The tolerance comes first, so values within it tie whatever their exact order. A NaN operand
  // passes SameValue and therefore ties with everything.
  if (SameValue(a, b, eps)) return 0;
  return std::isless(a, b) ? -1 : 1;
}

int32_t CompareComplexEps(const TQBC& z1, const TQBC& z2, TQBR eps) {
  if (SameValue(z1.Re, z2.Re, eps) && SameValue(z1.Im, z2.Im, eps)) return 0;
  // The tolerance applies only when both parts match. Otherwise the exact real parts decide, even
  // if they differ by less than eps, unlike in TReImQBCComparer, which would go on to the
  // imaginary parts. Unordered parts yield −1.
  if (std::isless(z1.Re, z2.Re) || std::isunordered(z1.Re, z2.Re)) return -1;
  if (std::isgreater(z1.Re, z2.Re)) return 1;
  if (std::isless(z1.Im, z2.Im) || std::isunordered(z1.Im, z2.Im)) return -1;
  return 1;
}

// hypot avoids the overflow that squaring large parts would cause.
TQBR ComplexModulus(const TQBC& z) { return std::hypot(z.Re, z.Im); }

TQBR ComparerArgument(const TQBC& z) {
  const TQBR a = std::atan2(z.Im, z.Re);
  const TQBR pi = std::numbers::pi_v<long double>;
  // atan2 gives −π for a negative real number whose imaginary part is −0. Folding it onto π puts
  // both forms of that number in the same place of the order.
  return SameValue(a, -pi) ? pi : a;
}

// Comparers ----------------------------------------------------------------------------------

#define QB_DEFINE_COMPARER(Name, T, Body)                                    \
  int32_t Name::Compare(const T& Left, const T& Right) const { Body }       \
  const Name Name##Instance;

// In the comparers below a later key counts only when the earlier ones tie within the default
// tolerance: −2 and 2 tie by absolute value, so the signed comparison puts −2 first. The
// descending forms negate the whole result, which reverses the tie-breaks too.
QB_DEFINE_COMPARER(TStandardOrderQBRComparer, TQBR, return CompareValue(Left, Right);)
QB_DEFINE_COMPARER(TDescendingStandardOrderQBRComparer, TQBR,
                   return Negated(TStandardOrderQBRComparerInstance.Compare(Left, Right));)
QB_DEFINE_COMPARER(TAbsoluteValueQBRComparer, TQBR, {
  const int32_t c = CompareValue(std::fabs(Left), std::fabs(Right));
  return c != 0 ? c : CompareValue(Left, Right);
})
QB_DEFINE_COMPARER(TDescendingAbsoluteValueQBRComparer, TQBR,
                   return Negated(TAbsoluteValueQBRComparerInstance.Compare(Left, Right));)
QB_DEFINE_COMPARER(TReImQBCComparer, TQBC, {
  const int32_t c = CompareValue(Left.Re, Right.Re);
  return c != 0 ? c : CompareValue(Left.Im, Right.Im);
})
QB_DEFINE_COMPARER(TDescendingReImQBCComparer, TQBC, return Negated(TReImQBCComparerInstance.Compare(Left, Right));)
QB_DEFINE_COMPARER(TModulusQBCComparer, TQBC, {
  int32_t c = CompareValue(ComplexModulus(Left), ComplexModulus(Right));
  if (c == 0) c = CompareValue(Left.Re, Right.Re);
  return c != 0 ? c : CompareValue(Left.Im, Right.Im);
})
QB_DEFINE_COMPARER(TDescendingModulusQBCComparer, TQBC,
                   return Negated(TModulusQBCComparerInstance.Compare(Left, Right));)
QB_DEFINE_COMPARER(TArgQBCComparer, TQBC, {
  const int32_t c = CompareValue(ComparerArgument(Left), ComparerArgument(Right));
  return c != 0 ? c : CompareValue(ComplexModulus(Left), ComplexModulus(Right));
})
QB_DEFINE_COMPARER(TDescendingArgQBCComparer, TQBC, return Negated(TArgQBCComparerInstance.Compare(Left, Right));)
QB_DEFINE_COMPARER(TModulusArgumentQBCComparer, TQBC, {
  const int32_t c = CompareValue(ComplexModulus(Left), ComplexModulus(Right));
  return c != 0 ? c : CompareValue(ComparerArgument(Left), ComparerArgument(Right));
})
QB_DEFINE_COMPARER(TDescendingModulusArgumentQBCComparer, TQBC,
                   return Negated(TModulusArgumentQBCComparerInstance.Compare(Left, Right));)

#undef QB_DEFINE_COMPARER

// Sequences and ranges -----------------------------------------------------------------------

std::vector<int32_t> IntSequence(int32_t AFrom, int32_t ATo) {
  std::vector<int32_t> r;
  // The difference is taken in 64 bits because the span of two 32-bit ends can exceed int32_t.
  r.reserve(static_cast<size_t>(std::llabs(int64_t(ATo) - AFrom)) + 1);
  // Both loops count in 64 bits: a 32-bit counter could not step past an end of 2147483647 and
  // would never finish.
  if (AFrom <= ATo)
    for (int64_t v = AFrom; v <= ATo; ++v) {
      NumericPollEvery(static_cast<size_t>(v - AFrom));
      r.push_back(static_cast<int32_t>(v));
    }
  else
    for (int64_t v = AFrom; v >= ATo; --v) {
      NumericPollEvery(static_cast<size_t>(AFrom - v));
      r.push_back(static_cast<int32_t>(v));
    }
  return r;
}

std::vector<int64_t> IntSequence(int64_t AFrom, int64_t ATo) { return IntSequence(AFrom, ATo, 1); }

std::vector<int64_t> IntSequence(int64_t AFrom, int64_t ATo, int64_t AStep) {
  if (AStep == 0) throw EMathException(u"Cannot create an integer sequence with step size 0.");
  // Only the magnitude of the step matters, the direction comes from the ends: 5 to 1 with step 2
  // gives 5, 3, 1. Unsigned negation also copes with INT64_MIN.
  const uint64_t s = AStep < 0 ? 0 - static_cast<uint64_t>(AStep) : static_cast<uint64_t>(AStep);
  const bool up = AFrom <= ATo;
  const uint64_t span = up ? static_cast<uint64_t>(ATo) - static_cast<uint64_t>(AFrom)
                           : static_cast<uint64_t>(AFrom) - static_cast<uint64_t>(ATo);
  // The end is included only if the steps hit it: 1 to 10 by 4 has span 9, so 9 / 4 + 1 = 3
  // elements, 1, 5 and 9.
  const uint64_t count = span / s + 1;
  std::vector<int64_t> r;
  r.reserve(count);
  // Unsigned, because the update after the last element may leave the int64_t range, which would
  // be undefined for a signed value.
  uint64_t v = static_cast<uint64_t>(AFrom);
  for (uint64_t k = 0; k < count; ++k, v = up ? v + s : v - s) {
    NumericPollEvery(k);
    r.push_back(static_cast<int64_t>(v));
  }
  return r;
}

std::vector<int32_t> ExpandIndexRanges(const std::vector<TRange>& ARanges, int32_t ACount) {
  std::vector<int32_t> r;
  for (const TRange& range : ARanges) {
    // Negative positions count from the end: with ACount = 10, −1 becomes 10 and −3 becomes 8.
    // Positions are 1-based.
    const int64_t from = range.From < 0 ? int64_t(ACount) + 1 + range.From : range.From;
    const int64_t to = range.To < 0 ? int64_t(ACount) + 1 + range.To : range.To;
    // A range of one position needs no step, so its Step is not checked. Otherwise a step of 0 or
    // less would keep the loops below from ending.
    if (from != to && range.Step <= 0)
      throw EMathException(u"An index range must have a positive step size.");
    if (from < to) {
      // Ends outside 1 … ACount are cut back without an error: 8 to 20 by 1 with ACount = 10 gives
      // 8, 9, 10. Overlapping ranges repeat their indices in the result.
      for (int64_t v = std::max<int64_t>(from, 1); v <= std::min<int64_t>(to, ACount); v += range.Step)
        r.push_back(static_cast<int32_t>(v));
    } else if (from > to) {
      // Step stays positive for a falling range and is subtracted: 5 to 1 by 2 gives 5, 3, 1.
      for (int64_t v = std::min<int64_t>(from, ACount); v >= std::max<int64_t>(to, 1); v -= range.Step)
        r.push_back(static_cast<int32_t>(v));
    } else if (from >= 1 && from <= ACount) {
      r.push_back(static_cast<int32_t>(from));
    }
  }
  return r;
}

std::vector<int32_t> OffsetIntArray(const std::vector<int32_t>& A, int32_t AOffset) {
  std::vector<int32_t> r(A.size());
  // The unsigned sum wraps around on overflow instead of being undefined.
  for (size_t i = 0; i < A.size(); ++i) r[i] = static_cast<int32_t>(static_cast<uint32_t>(A[i]) + static_cast<uint32_t>(AOffset));
  return r;
}

TPoint OffsetPoint(TPoint P, int32_t AOffset) { return TPoint{P.X + AOffset, P.Y + AOffset}; }

std::vector<TQBR> IntArrayToRealArray(const std::vector<int64_t>& A) { return std::vector<TQBR>(A.begin(), A.end()); }

std::vector<String> Int64ArrayToStrArray(const std::vector<int64_t>& A) {
  std::vector<String> r;
  r.reserve(A.size());
  for (int64_t v : A) r.push_back(IntToStr(v));
  return r;
}

std::vector<TQBR2> DoublesToQBR2Array(const std::vector<double>& A) {
  // An odd last number is ignored: five doubles make two pairs.
  std::vector<TQBR2> r(A.size() / 2);
  for (size_t i = 0; i < r.size(); ++i) r[i] = TQBR2(A[2 * i], A[2 * i + 1]);
  return r;
}

std::vector<TQBR3> DoublesToQBR3Array(const std::vector<double>& A) {
  // One or two numbers left over at the end are ignored.
  std::vector<TQBR3> r(A.size() / 3);
  for (size_t i = 0; i < r.size(); ++i) r[i] = TQBR3(A[3 * i], A[3 * i + 1], A[3 * i + 2]);
  return r;
}

// Integer helpers ----------------------------------------------------------------------------

namespace {

// The result of a float→int conversion that does not fit: the invalid operation, or in GUI mode the
// indefinite integer that the processor's conversion yields.
int64_t Checked64(TQBR integral) {
  // Written as a negated range test so that NaN fails it too. The upper bound is exclusive because
  // 2^63 itself does not fit, while −2^63 does.
  if (!(integral >= -0x1p63L && integral < 0x1p63L)) {
    FpRaiseInvalid();
    return INT64_MIN;
  }
  return static_cast<int64_t>(integral);
}

}  // namespace

int64_t FloorInt64(TQBR x) { return Checked64(std::floor(x)); }

int64_t CeilInt64(TQBR x) { return Checked64(std::ceil(x)); }

int32_t PosMod(int32_t a, int32_t m) {
  if (m == 0) throw EDivByZero();
  // INT32_MIN % −1 overflows, and the remainder for −1 is 0 anyway.
  if (m == -1) return 0;
  int32_t r = a % m;
  // C++ gives the remainder the sign of a: −7 % 3 is −1 and becomes 2. For a negative m it is left
  // as it is.
  if (r < 0 && m > 0) r += m;
  return r;
}

int64_t IntPower64(int64_t ABase, int64_t AExponent) {
  if (AExponent < 0) throw EMathException(u"Integer power requires a non-negative exponent.");
  uint64_t result = 1, base = static_cast<uint64_t>(ABase);
  // Squares the base for each bit of the exponent: 3^5 has bits 101, so the result takes 3 and
  // then 81, giving 243. Overflow wraps modulo 2^64, and an exponent of 0 gives 1 even for base 0.
  for (uint64_t e = static_cast<uint64_t>(AExponent); e != 0; e >>= 1) {
    if (e & 1) result *= base;
    base *= base;
  }
  return static_cast<int64_t>(result);
}

// Real functions bound by pointer --------------------------------------------------------------

// Beyond |x| = 64 the reciprocal hyperbolic functions are 2·e^−|x| to the last bit (e^−2|x| is far below it);
// below, the reciprocal of the library's sinh and cosh, which keep their digits near 0.
TQBR sech(TQBR x) {
  if (std::fabs(x) > 64) return 2 * std::exp(-std::fabs(x));
  return 1 / std::cosh(x);
}

TQBR csch(TQBR x) {
  // csch is odd, so the sign of x is put back on the magnitude.
  if (std::fabs(x) > 64) return std::copysign(2 * std::exp(-std::fabs(x)), x);
  if (x == 0) FpRaiseZeroDivide();
  const TQBR r = 1 / std::sinh(x);
  if (std::isinf(r)) FpRaiseOverflow();  // a subnormal x whose reciprocal is beyond the range
  return r;
}

// ln(x + √(x² + 1)); below 1 it is written as log1p(x + x²/(1 + √(x² + 1))), the same function
// without the cancellation that turns tiny arguments into 0; beyond 2^32 it is ln 2 + ln x, as x² would
// overflow and the 1/(4x²) it leaves out is below the last bit.
TQBR arcsinh(TQBR x) {
  // Uses the odd symmetry, as x + s would cancel for large negative x.
  if (x < 0) return -arcsinh(-x);
  if (x > 0x1p32L) return std::log(x) + std::numbers::ln2_v<long double>;
  const TQBR s = std::sqrt(x * x + 1);
  // The negated test also leads NaN here, and the logarithm passes it on.
  if (!(x < 1)) return std::log(x + s);
  // Check with x = 0.75: s = 1.25, and 0.75 + 0.5625 / 2.25 = 1, so log1p(1) = ln 2, the same as
  // ln(0.75 + 1.25).
  return std::log1p(x + x * x / (1 + s));
}

// arcsinh(1/x), with ln 2 − ln x where 1/x would overflow.
TQBR arccsch(TQBR x) {
  if (x < 0) return -arccsch(-x);
  if (x == 0) FpRaiseZeroDivide();
  // Reached only if the signal above returns; the quotient is then an infinity with the sign of
  // the zero.
  if (x == 0) return 1 / x;
  if (x < 0x1p-32L) return std::numbers::ln2_v<long double> - std::log(x);
  return arcsinh(1 / x);
}

TQBR sinc(TQBR x) {
  // Avoids 0 / 0. Within the margin of 1e-16 the true value differs from 1 by about x²/6, far
  // below the last bit.
  if (IsZero(x)) return 1;
  return std::sin(x) / x;
}
