// The real vector record: construction, arithmetic, norms, structure, sorting, clean-up and free routines.
#include "QBRealVector.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_set>

#include "GenHelpers.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBRandom.h"

namespace {

using QBVectorCore::Map;
using QBVectorCore::Zip;

// Marked noreturn, so the checks below need no return after a failure.
[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// These bounds stay just inside the signed 64-bit range. A value between them can be rounded to
// the nearest integer and cast to int64_t without leaving that range, and a NaN fails both
// comparisons.
constexpr TQBR kLow64 = -9223372036854775807.0L;
constexpr TQBR kHigh64 = 9223372036854775806.0L;

void CheckDimension(int32_t n) {
  if (n < 0) Raise(u"Cannot create vector with negative dimension.");
}

// Stops at the first component that fails. An empty vector passes any test, so all the sign
// predicates, and the order operators built on them, hold for vectors of dimension 0.
template <typename Pred>
bool AllComponents(const TRealVector& u, Pred p) {
  for (TQBR c : u.Components())
    if (!p(c)) return false;
  return true;
}

// Quiet c ≥ 0 and c ≤ 0 (a NaN fails both without raising a flag).
bool GE0(TQBR c) { return std::isgreaterequal(c, 0.0L); }
bool LE0(TQBR c) { return std::islessequal(c, 0.0L); }

// The returned function holds a reference to the comparer, not a copy, so it must not outlive it.
// Sort uses it only for the duration of the call.
TRealCompareFunc FromComparer(const IComparer<TQBR>& AComparer) {
  return [&AComparer](TQBR l, TQBR r) { return AComparer.Compare(l, r); };
}

}  // namespace

// ---- helpers shared with the matrices ----

namespace {

// x^e by square-and-multiply on a mantissa in [½, 1) and a separate binary exponent, for powers whose
// intermediate squares would leave the 80-bit range; the reciprocal for a negative power is taken of the
// mantissa, so a power like 2^−16400 that the range holds is not the reciprocal of an overflow.
TQBR ScaledIntPower(TQBR x, uint32_t e, bool AReciprocal) {
  int bx = 0;
  TQBR base = std::frexp(x, &bx), result = 1;
  int64_t baseExp = bx, resultExp = 0;
  // Each pass keeps x^n = result·2^resultExp · (base·2^baseExp)^e, with n the starting exponent.
  // For 8² the base starts as ½ with exponent 4; squaring gives ¼, renormalised to ½ with exponent
  // 7; the last bit then gives ½·2⁷ = 64.
  while (e != 0) {
    int k = 0;
    if (e & 1u) {
      // Pulling the exponent out after every product brings the mantissa back to [½, 1), so it
      // can't shrink towards zero however many bits are set.
      result = std::frexp(result * base, &k);
      resultExp += baseExp + k;
    }
    e >>= 1;
    if (e != 0) {
      base = std::frexp(base * base, &k);
      baseExp = 2 * baseExp + k;
    }
  }
  if (AReciprocal) {
    result = 1 / result;
    resultExp = -resultExp;
  }
  // ldexp takes an int: beyond its range the value is far outside the format either way.
  const TQBR r = std::ldexp(result, static_cast<int>(std::clamp<int64_t>(resultExp, -100000, 100000)));
  // Only overflow is reported here. A result too small for the format comes back from ldexp as a
  // subnormal or zero.
  if (std::isinf(r)) FpRaiseOverflow();
  return r;
}

}  // namespace

TQBR RealIntPower(TQBR x, int32_t n) {
  // Negating after the conversion to unsigned gives the magnitude of INT32_MIN, 2³¹, which a
  // signed negation could not hold.
  uint32_t e = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  // Every intermediate of the plain loop is at most |x|^|n|: with |x|^|n| well inside the range (binary
  // exponent below 16000) nothing overflows or underflows.
  if (x != 0 && std::isfinite(x) && (std::abs(std::ilogb(x)) + 1) * static_cast<uint64_t>(e) >= 16000)
    return ScaledIntPower(x, e, n < 0);
  TQBR result = 1, base = x;
  // For 3⁵ the bits of e are 101: result becomes 3, base goes 9 then 81, and the last bit gives
  // 3·81 = 243.
  while (e != 0) {
    if (e & 1u) result *= base;
    e >>= 1;
    // The squaring after the last bit would go unused, and it could leave the range although the
    // result itself fits.
    if (e != 0) base *= base;
  }
  if (n < 0) {
    if (result == 0) FpRaiseZeroDivide();
    result = 1 / result;
  }
  return result;
}

// The order of the tests sets the special cases: y = 0 gives 1 even for x = 0 or NaN, and a zero
// base with a negative integral y goes on to RealIntPower, which reports the division by zero. So
// (−8)³ is multiplied out to −512, while −8 to a fractional power is an invalid operation.
TQBR RealGeneralPower(TQBR x, TQBR y) {
  if (y == 0) return 1;
  if (x == 0 && std::isgreater(y, 0.0L)) return 0;
  if (std::isfinite(y) && std::trunc(y) == y && std::fabs(y) <= static_cast<TQBR>(INT32_MAX))
    return RealIntPower(x, static_cast<int32_t>(y));
  if (std::isless(x, 0.0L)) FpRaiseInvalid();
  return std::pow(x, y);
}

void RealArraySort(TQBR* A, std::ptrdiff_t n, const TRealCompareFunc& ACompare) {
  // The sort takes inclusive end positions, so arrays of zero or one element are left out here.
  if (n > 1) BoundedQuickSort(A, 0, n - 1, ACompare);
}

TQBR TruncThrough64(TQBR x) {
  const TQBR t = std::trunc(x);
  // The negated test also catches NaN. The upper bound is exclusive because 2⁶³ itself doesn't fit
  // in int64_t, while −2⁶³ does.
  if (!(t >= -0x1p63L && t < 0x1p63L)) {
    FpRaiseInvalid();
    return static_cast<TQBR>(INT64_MIN);
  }
  // The trip through the integer also drops a negative zero: −0.3 truncates to −0 and comes back
  // as +0.
  return static_cast<TQBR>(static_cast<int64_t>(t));
}

// Differs from TruncThrough64 only in the rounding step: by default 2.5 gives 2 and 3.5 gives 4.
TQBR RoundThrough64(TQBR x) {
  const TQBR r = std::nearbyint(x);  // ties to even under the default rounding mode
  if (!(r >= -0x1p63L && r < 0x1p63L)) {
    FpRaiseInvalid();
    return static_cast<TQBR>(INT64_MIN);
  }
  return static_cast<TQBR>(static_cast<int64_t>(r));
}

void DefuzzArray(TQBR* A, std::size_t n, double Eps) {
  for (std::size_t i = 0; i < n; ++i) {
    const TQBR c = A[i];
    // Values outside the 64-bit range, infinities and NaN are left as they are, and the cast below
    // stays defined.
    if (c >= kLow64 && c <= kHigh64) {
      const TQBR r = static_cast<TQBR>(static_cast<int64_t>(std::nearbyint(c)));
      if (SameValue(r, c, Eps)) A[i] = r;
    }
  }
}

// ---- conversion ----

std::vector<int32_t> TRealVector::ToIntegerArray() const {
  std::vector<int32_t> r(FComponents->size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    const TQBR c = (*FComponents)[i];
    // Beyond the 32-bit range the value cannot be held, so it is refused rather than cut.
    if (!(c >= kLow64 && c <= kHigh64)) Raise(u"The vector is not an integer vector.");
    const int64_t k = static_cast<int64_t>(std::nearbyint(c));
    // The tolerance lets a component with slight rounding noise pass as its integer. The range
    // test is made on the 64-bit value, so 3000000000 is refused instead of wrapping when
    // narrowed.
    if (!SameValue(static_cast<TQBR>(k), c) || k < INT32_MIN || k > INT32_MAX)
      Raise(u"The vector is not an integer vector.");
    r[i] = static_cast<int32_t>(k);
  }
  return r;
}

// ---- operators ----

TRealVector operator-(const TRealVector& u) {
  return Map<TRealVector>(u, [](TQBR c) { return -c; });
}

TRealVector operator+(const TRealVector& u, const TRealVector& v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot add two vectors of unequal dimension.");
  return Zip(u, v, [](TQBR a, TQBR b) { return a + b; });
}

TRealVector operator+(const TRealVector& u, TQBR x) {
  return Map<TRealVector>(u, [x](TQBR c) { return c + x; });
}

TRealVector operator-(const TRealVector& u, const TRealVector& v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot subtract two vectors of unequal dimension.");
  return Zip(u, v, [](TQBR a, TQBR b) { return a - b; });
}

TRealVector operator-(const TRealVector& u, TQBR x) {
  return Map<TRealVector>(u, [x](TQBR c) { return c - x; });
}

// Adds the products in index order and gives 0 for two empty vectors. NormSqr and AngleBetween
// rest on it.
TQBR operator*(const TRealVector& u, const TRealVector& v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot compute dot product of two vectors of unequal dimension.");
  TQBR s = 0;
  const TQBR *a = u.Data(), *b = v.Data();
  for (int32_t i = 0; i < u.Dimension(); ++i) s += a[i] * b[i];
  return s;
}

TRealVector operator*(TQBR x, const TRealVector& u) {
  return Map<TRealVector>(u, [x](TQBR c) { return x * c; });
}

TRealVector operator*(const TRealVector& u, TQBR x) {
  return Map<TRealVector>(u, [x](TQBR c) { return c * x; });
}

TRealVector operator/(const TRealVector& u, TQBR x) {
  // An empty vector has nothing to divide, so dividing it by zero raises no error and gives an
  // empty vector.
  if (x == 0 && !u.IsEmpty()) FpRaiseZeroDivide();
  return Map<TRealVector>(u, [x](TQBR c) { return c / x; });
}

bool operator==(const TRealVector& u, const TRealVector& v) { return QBVectorCore::SameComponents(u, v); }

bool operator!=(const TRealVector& u, const TRealVector& v) { return !(u == v); }

TRealVector operator<<(const TRealVector& u, int32_t Val) { return QBVectorCore::Rotated(u, Val, true); }

TRealVector operator>>(const TRealVector& u, int32_t Val) { return QBVectorCore::Rotated(u, Val, false); }

// These four compare component by component and so form only a partial order: for (1, 5) and (2,
// 3) none of them holds, and !(u < v) does not imply u >= v. Vectors of unequal dimension raise
// the error of the subtraction.
bool operator<(const TRealVector& u, const TRealVector& v) { return (v - u).IsPositive(0); }
bool operator<=(const TRealVector& u, const TRealVector& v) { return (v - u).IsNonNegative(0); }
bool operator>(const TRealVector& u, const TRealVector& v) { return (u - v).IsPositive(0); }
bool operator>=(const TRealVector& u, const TRealVector& v) { return (u - v).IsNonNegative(0); }

TRealVector Trunc(const TRealVector& u) { return Map<TRealVector>(u, TruncThrough64); }
TRealVector Round(const TRealVector& u) { return Map<TRealVector>(u, RoundThrough64); }

// ---- predicates and norms ----

bool TRealVector::IsZeroVector(TQBR Epsilon) const {
  return AllComponents(*this, [Epsilon](TQBR c) { return IsZero(c, Epsilon); });
}
// The tolerance works against the strict tests and in favour of the weak ones: a tiny positive
// component that counts as zero fails IsPositive, while a tiny negative one still passes
// IsNonNegative.
bool TRealVector::IsPositive(TQBR Epsilon) const {
  return AllComponents(*this, [Epsilon](TQBR c) { return GE0(c) && !IsZero(c, Epsilon); });
}
bool TRealVector::IsNonNegative(TQBR Epsilon) const {
  return AllComponents(*this, [Epsilon](TQBR c) { return GE0(c) || IsZero(c, Epsilon); });
}
bool TRealVector::IsNegative(TQBR Epsilon) const {
  return AllComponents(*this, [Epsilon](TQBR c) { return LE0(c) && !IsZero(c, Epsilon); });
}
bool TRealVector::IsNonPositive(TQBR Epsilon) const {
  return AllComponents(*this, [Epsilon](TQBR c) { return LE0(c) || IsZero(c, Epsilon); });
}

// The plain √(u·u) while the largest component's square, times the dimension, stays well inside the range;
// beyond, the components are scaled by the largest first, so a norm that the range holds is not lost.
TQBR TRealVector::Norm() const { return RealComponentsNorm(Data(), Dimension()); }

TQBR RealComponentsNorm(const TQBR* AComponents, int32_t ACount) {
  const TQBR* const end = AComponents + ACount;
  TQBR largest = 0;
  for (const TQBR* c = AComponents; c != end; ++c) largest = std::fmax(largest, std::fabs(*c));
  // Zero, infinite and NaN-only input takes the plain sum below, as dividing by such a largest
  // value would spoil the result. For (3e4000, 4e4000) the squares would overflow; scaled, the sum
  // is 0.5625 + 1 = 1.5625, its root 1.25, and the norm 5e4000.
  if (!(largest > 0x1p-8000L && largest < 0x1p8000L) && largest > 0 && std::isfinite(largest)) {
    TQBR s = 0;
    for (const TQBR* c = AComponents; c != end; ++c) s += (*c / largest) * (*c / largest);
    return largest * SqrtExt(s);
  }
  // u·u, as the dot product sums it.
  TQBR s = 0;
  for (const TQBR* c = AComponents; c != end; ++c) s += *c * *c;
  return SqrtExt(s);
}
// Unlike Norm this has no scaling, so it can overflow for a vector whose norm is still finite.
TQBR TRealVector::NormSqr() const { return *this * *this; }

TQBR TRealVector::kNorm(int32_t k) const {
  if (k <= 0 || IsEmpty()) Raise(u"Cannot truncate vector at this index.");
  // Sums the k largest absolute values: (3, −5, 1) with k = 2 gives 5 + 3 = 8. A k beyond the
  // dimension is cut to it and sums them all. Abs returns a vector with its own storage, so the
  // in-place sort does not reorder this one.
  return sum(Abs().Sort(TDescendingStandardOrderQBRComparerInstance).TruncateAt(std::min(k, Dimension())));
}

// ---- rearrangement ----

// The default order of reals is the exact one (a NaN compares equal to everything, raising nothing).
TRealVector& TRealVector::Sort() {
  return Sort([](TQBR l, TQBR r) -> int32_t { return std::isless(l, r) ? -1 : (std::isgreater(l, r) ? 1 : 0); });
}

TRealVector& TRealVector::Sort(const IComparer<TQBR>& AComparer) { return Sort(FromComparer(AComparer)); }

// The other Sort overloads and ReverseSort all end here. The components are reordered in the
// shared array, so copies of this vector see the new order too.
TRealVector& TRealVector::Sort(const TRealCompareFunc& AComparer) {
  RealArraySort(Data(), static_cast<std::ptrdiff_t>(FComponents->size()), AComparer);
  return *this;
}

TRealVector& TRealVector::ReverseSort() { return Sort(TDescendingStandardOrderQBRComparerInstance); }

TRealVector& TRealVector::SafeSort(const IComparer<TQBR>& AComparer) {
  ArraySafeSort(*FComponents, AComparer);
  return *this;
}

TRealVector& TRealVector::SafeSort(const TRealCompareFunc& AComparer) {
  ArraySafeSort(*FComponents, [&AComparer](TQBR l, TQBR r) { return AComparer(l, r); });
  return *this;
}

// ---- element-wise and clean-up ----

TRealVector TRealVector::Abs() const {
  return Map<TRealVector>(*this, [](TQBR c) { return std::fabs(c); });
}

TRealVector TRealVector::Apply(const TRealFunctionRef& AFunction) const { return Map<TRealVector>(*this, AFunction); }

// Keeps the order of the accepted components; the result may have a smaller dimension, down to 0.
TRealVector TRealVector::Filter(const TRealPredicate& APredicate) const {
  std::vector<TQBR> r;
  for (TQBR c : *FComponents)
    if (APredicate(c)) r.push_back(c);
  return TRealVector(std::move(r));
}

TRealVector TRealVector::Replace(const TRealPredicate& APredicate, TQBR ANewValue) const {
  return Map<TRealVector>(*this, [&](TQBR c) { return APredicate(c) ? ANewValue : c; });
}

TRealVector TRealVector::Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon) const {
  return Map<TRealVector>(*this, [&](TQBR c) { return SameValueScaled(AOldValue, c, Epsilon) ? ANewValue : c; });
}

TRealVector& TRealVector::Defuzz(double Eps) {
  DefuzzArray(Data(), FComponents->size(), Eps);
  return *this;
}

// Gives text such as (1, 2, 3), and () for an empty vector.
String TRealVector::str(const TFormatOptions& AOptions) const {
  String s = u"(";
  for (std::size_t i = 0; i < FComponents->size(); ++i) {
    if (i > 0) s += u", ";
    s += RealToStr(AOptions, (*FComponents)[i]);
  }
  s += u")";
  return s;
}

// ---- free routines ----

TRealVector RandomVector(int32_t n) {
  // Must come before the conversion to size_t, which would turn a negative n into a huge count.
  CheckDimension(n);
  return PolledRealVector(static_cast<std::size_t>(n), [](std::size_t) { return RandomReal(); });
}

TRealVector RandomIntVector(int32_t n, int32_t a, int32_t b) {
  CheckDimension(n);
  // The bounds may come in either order. The width is 64-bit because the distance between two
  // 32-bit values can exceed that type: −2000000000 to 2000000000 is 4000000000. With equal bounds
  // the generator is not asked at all.
  const int64_t lo = std::min(a, b), width = static_cast<int64_t>(std::max(a, b)) - lo;
  return PolledRealVector(static_cast<std::size_t>(n), [&](std::size_t) {
    return static_cast<TQBR>(lo + (width > 0 ? RandomInt64(width) : 0));
  });
}

TRealVector RandomSignedVector(int32_t n) {
  CheckDimension(n);
  // Stretches the interval 0 to 1 onto −1 to 1, so 0.25 becomes −0.5.
  return PolledRealVector(static_cast<std::size_t>(n), [](std::size_t) { return 2 * RandomReal() - 1; });
}

TRealVector UnitVector(int32_t n, int32_t i) {
  CheckDimension(n);
  // Indices count from 0, so n = 0 has no valid index and is refused here.
  if (i < 0 || i >= n) Raise(u"Invalid unit vector index.");
  TRealVector r(n, 0);
  r[i] = 1;
  return r;
}

bool SameVectorEps(const TRealVector& u, const TRealVector& v, TQBR Epsilon) {
  // Unequal dimensions simply mean "not the same" here, while AreParallel raises an error for
  // them.
  if (u.Dimension() != v.Dimension()) return false;
  for (int32_t i = 0; i < u.Dimension(); ++i)
    if (!SameValueScaled(u[i], v[i], Epsilon)) return false;
  return true;
}

bool AreParallel(const TRealVector& u, const TRealVector& v, TQBR Epsilon) {
  if (Epsilon == 0) Epsilon = 1e-12L;
  if (u.Dimension() != v.Dimension()) Raise(u"Vectors are of different dimension.");
  // A zero vector counts as parallel to every vector. This has to be settled before the
  // normalisation, since it has no direction.
  if (u.IsZeroVector(Epsilon) || v.IsZeroVector(Epsilon)) return true;
  // With both vectors at unit length, the tolerance no longer depends on how long they were.
  const TRealVector uh = u.Normalized(), vh = v.Normalized();
  // The ratio comes from the first component that is not negligible in either vector. For (1, 2)
  // and (−2, −4) it is −1, so opposite directions count as parallel. It stays 0 when no such
  // component exists, as for (1, 0) and (0, 1).
  TQBR r = 0;
  for (int32_t i = 0; i < uh.Dimension(); ++i)
    if (!IsZero(uh[i], Epsilon) && !IsZero(vh[i], Epsilon)) {
      r = vh[i] / uh[i];
      break;
    }
  if (r == 0) return false;
  for (int32_t i = 0; i < uh.Dimension(); ++i)
    if (!SameValue(vh[i], r * uh[i], Epsilon)) return false;
  return true;
}

TQBR sum(const TRealVector& u) {
  TQBR s = 0;
  for (TQBR c : u.Components()) s += c;
  return s;
}

// An empty vector gives 1, as sum gives 0 for it.
TQBR product(const TRealVector& u) {
  TQBR p = 1;
  for (TQBR c : u.Components()) p *= c;
  return p;
}

TQBR GeometricMean(const TRealVector& u) {
  if (u.IsEmpty()) FpRaiseZeroDivide();
  const TQBR e = static_cast<TQBR>(1) / static_cast<TQBR>(u.Dimension());
  TQBR p = 1;
  // Taking the root of each factor first keeps the running product from overflowing where the
  // plain product would: (2, 8) gives about 1.414·2.828 = 4. With two or more components the
  // exponent is fractional, so a negative component is an invalid operation.
  for (TQBR c : u.Components()) p *= RealGeneralPower(c, e);
  return p;
}

// The reciprocal of the mean reciprocal: for (2, 6) the sum is 2/3, its half 1/3, and the result
// 3.
TQBR HarmonicMean(const TRealVector& u) {
  TQBR s = 0;
  for (TQBR c : u.Components()) s += 1 / c;
  return 1 / (s / static_cast<TQBR>(u.Dimension()));
}

TQBR MaxComponent(const TRealVector& u) {
  if (u.IsEmpty()) Raise(u"Cannot find maximum component in a vector of dimension 0.");
  // A NaN in this first place stays the result, since no comparison with it succeeds; a NaN
  // further on is passed over. MinComponent behaves the same way.
  TQBR m = u[0];
  for (TQBR c : u.Components())
    if (std::isgreater(c, m)) m = c;
  return m;
}

TQBR MinComponent(const TRealVector& u) {
  if (u.IsEmpty()) Raise(u"Cannot find minimum component in a vector of dimension 0.");
  TQBR m = u[0];
  for (TQBR c : u.Components())
    if (std::isless(c, m)) m = c;
  return m;
}

TRealVector CrossProduct(const TRealVector& u, const TRealVector& v) {
  if (u.Dimension() != 3 || v.Dimension() != 3) Raise(u"Vector cross product only defined in ℝ³.");
  // Right-handed: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1).
  return TRealVector{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

TQBR AngleBetween(const TRealVector& u, const TRealVector& v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot compute angle between vectors of different dimension.");
  const TQBR a = SqrtExt(u * u), b = SqrtExt(v * v);
  if (a == 0 || b == 0) Raise(u"Cannot compute angle to the zero vector.");
  // Each vector is divided by its length before the product, so c is the cosine itself: (1, 0) and
  // (1, 1) give about 0.7071 and an angle of π/4.
  const TQBR c = (u / a) * (v / b);
  // Rounding can push the cosine of parallel vectors slightly past ±1, where acos has no real
  // result, so values close to the ends are answered directly.
  if (SameValue(c, 1)) return 0;
  if (SameValue(c, -1)) return std::numbers::pi_v<TQBR>;
  return std::acos(c);
}
