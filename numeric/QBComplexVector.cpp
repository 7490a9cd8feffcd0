// The complex vector record: construction, arithmetic, norms, structure,
// sorting, clean-up and free routines.
#include "QBComplexVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_set>

#include "GenHelpers.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"

namespace {

using QBVectorCore::Map;
using QBVectorCore::Zip;

[[noreturn]] void Raise(const char16_t *AMessage) { throw EMathException(String(AMessage)); }

// The default value is +0, which NewFilledArray hands to NewZeroedArray, so a large zero vector is
// not written element by element.
TComplexStorageRef NewStorage(std::size_t n, const TQBC &AVal = TQBC()) { return NewFilledArray(n, AVal); }

}  // namespace

// ---- tolerance tests ----

bool IsZero(const TQBC &z, TQBR eps) { return IsZero(z.Re, eps) && IsZero(z.Im, eps); }

// Each part gets the full tolerance by itself, so two equal values may lie up to √2·eps apart in
// modulus.
bool SameValue(const TQBC &a, const TQBC &b, TQBR eps) {
  return SameValue(a.Re, b.Re, eps) && SameValue(a.Im, b.Im, eps);
}

// Each part is compared only with its counterpart: a large real part does not excuse a difference
// between small imaginary parts.
bool SameValueScaled(const TQBC &a, const TQBC &b, TQBR eps) {
  return SameValueScaled(a.Re, b.Re, eps) && SameValueScaled(a.Im, b.Im, eps);
}

// ---- construction and conversion ----

TComplexVector::TComplexVector(const TRealVector &u) : TVectorMembers(NewStorage(u.Components().size())) {
  // The base constructor has already sized the array to match u, so the loop only overwrites
  // existing elements.
  for (std::size_t i = 0; i < FComponents->size(); ++i) (*FComponents)[i] = TQBC(u.Data()[i], 0);
}

TRealVector TComplexVector::RealPart() const {
  return Map<TRealVector>(*this, [](const TQBC &c) { return c.Re; });
}

TRealVector TComplexVector::ImaginaryPart() const {
  return Map<TRealVector>(*this, [](const TQBC &c) { return c.Im; });
}

TRealVector TComplexVector::Abs() const { return Map<TRealVector>(*this, ComplexModulus); }

// ---- operators ----

TComplexVector operator-(const TComplexVector &u) {
  return Map<TComplexVector>(u, [](const TQBC &c) { return -c; });
}

TComplexVector operator+(const TComplexVector &u, const TComplexVector &v) {
  // The dimensions are checked before Zip pairs the components, so a mismatch raises and no
  // partial sum is returned.
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot add two vectors of unequal dimension.");
  return Zip(u, v, [](const TQBC &a, const TQBC &b) { return a + b; });
}

TComplexVector operator+(const TComplexVector &u, const TQBC &z) {
  return Map<TComplexVector>(u, [&z](const TQBC &c) { return c + z; });
}

TComplexVector operator-(const TComplexVector &u, const TComplexVector &v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot subtract two vectors of unequal dimension.");
  return Zip(u, v, [](const TQBC &a, const TQBC &b) { return a - b; });
}

TComplexVector operator-(const TComplexVector &u, const TQBC &z) {
  return Map<TComplexVector>(u, [&z](const TQBC &c) { return c - z; });
}

TQBC operator*(const TComplexVector &u, const TComplexVector &v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot compute dot product of two vectors of unequal dimension.");
  TQBC s;
  const TQBC *a = u.Data(), *b = v.Data();
  // Conjugating the right factor makes u·u real and non-negative: for u = (1, i) the terms are 1·1
  // and i·(−i), giving 2. Swapping the operands conjugates the result. Empty vectors give 0.
  for (int32_t i = 0; i < u.Dimension(); ++i) s = s + a[i] * b[i].Conjugate();
  return s;
}

TComplexVector operator*(const TQBC &z, const TComplexVector &u) {
  return Map<TComplexVector>(u, [&z](const TQBC &c) { return z * c; });
}

TComplexVector operator*(const TComplexVector &u, const TQBC &z) {
  return Map<TComplexVector>(u, [&z](const TQBC &c) { return c * z; });
}

TComplexVector operator/(const TComplexVector &u, const TQBC &z) {
  return Map<TComplexVector>(u, [&z](const TQBC &c) { return c / z; });
}

bool operator==(const TComplexVector &u, const TComplexVector &v) { return QBVectorCore::SameComponents(u, v); }

bool operator!=(const TComplexVector &u, const TComplexVector &v) { return !(u == v); }

TComplexVector operator<<(const TComplexVector &u, int32_t Val) { return QBVectorCore::Rotated(u, Val, true); }

TComplexVector operator>>(const TComplexVector &u, int32_t Val) { return QBVectorCore::Rotated(u, Val, false); }

TComplexVector Round(const TComplexVector &u) {
  return Map<TComplexVector>(u, [](const TQBC &c) { return Round(c); });
}

// ---- predicates and norms ----

bool TComplexVector::IsReal() const {
  // Only imaginary parts are examined, with the default tolerance of IsZero; an empty vector
  // counts as real.
  for (const TQBC &c : *FComponents)
    if (!::IsZero(c.Im)) return false;
  return true;
}

bool TComplexVector::IsZeroVector(TQBR Epsilon) const {
  for (const TQBC &c : *FComponents)
    if (!::IsZero(c, Epsilon)) return false;
  return true;
}

TQBR TComplexVector::NormSqr() const { return (*this * *this).Re; }
// As the real vector's norm: scaled by the largest modulus where the squares would leave the range.
TQBR TComplexVector::Norm() const {
  // fmax ignores a NaN operand, so largest is the greatest modulus among the components that have
  // one.
  TQBR largest = 0;
  for (const TQBC &c : *FComponents) largest = std::fmax(largest, ComplexModulus(c));
  // Squaring is only a problem at the extremes: a modulus of 2^9000 squares to 2^18000, beyond an
  // extended long double's limit near 2^16384, and tiny ones underflow likewise. Dividing by
  // largest first keeps every ratio at most 1: two components of modulus 2^9000 give s = 2 and the
  // norm 2^9000·√2. A largest of zero or infinity cannot serve as a divisor and takes the plain
  // path below.
  if (!(largest > 0x1p-8000L && largest < 0x1p8000L) && largest > 0 && std::isfinite(largest)) {
    TQBR s = 0;
    for (const TQBC &c : *FComponents) {
      const TQBR m = ComplexModulus(c) / largest;
      s += m * m;
    }
    return largest * SqrtExt(s);
  }
  return SqrtExt(NormSqr());
}

TQBR TComplexVector::kNorm(int32_t k) const { return Abs().kNorm(k); }

// ---- rearrangement ----

TComplexVector &TComplexVector::Sort(const IComparer<TQBC> &AComparer) {
  // The wrapper only borrows AComparer, which is enough because the sort finishes before this call
  // returns.
  return Sort([&AComparer](const TQBC &l, const TQBC &r) { return AComparer.Compare(l, r); });
}

TComplexVector &TComplexVector::Sort(const TComplexCompareFunc &AComparer) {
  // The upper bound is inclusive, so an empty vector would pass −1; vectors of fewer than two
  // components need no sorting and are skipped.
  if (FComponents->size() > 1)
    BoundedQuickSort(Data(), 0, static_cast<std::ptrdiff_t>(FComponents->size()) - 1, AComparer);
  return *this;
}

TComplexVector &TComplexVector::SafeSort(const IComparer<TQBC> &AComparer) {
  ArraySafeSort(*FComponents, AComparer);
  return *this;
}

TComplexVector &TComplexVector::SafeSort(const TComplexCompareFunc &AComparer) {
  ArraySafeSort(*FComponents, [&AComparer](const TQBC &l, const TQBC &r) { return AComparer(l, r); });
  return *this;
}

// ---- element-wise and clean-up ----

TComplexVector TComplexVector::Apply(const TComplexFunctionRef &AFunction) const { return Map<TComplexVector>(*this, AFunction); }

TComplexVector TComplexVector::Filter(const TComplexPredicate &APredicate) const {
  std::vector<TQBC> r;
  // Matching components keep their relative order, and if none match the result is an empty
  // vector.
  for (const TQBC &c : *FComponents)
    if (APredicate(c)) r.push_back(c);
  return TComplexVector(std::move(r));
}

TComplexVector TComplexVector::Replace(const TComplexPredicate &APredicate, const TQBC &ANewValue) const {
  // The predicate sees the original component, so a replacement value is never tested again.
  return Map<TComplexVector>(*this, [&](const TQBC &c) { return APredicate(c) ? ANewValue : c; });
}

TComplexVector TComplexVector::Replace(const TQBC &AOldValue, const TQBC &ANewValue, TQBR Epsilon) const {
  return Map<TComplexVector>(*this, [&](const TQBC &c) { return ::SameValueScaled(c, AOldValue, Epsilon) ? ANewValue : c; });
}

TComplexVector &TComplexVector::Defuzz(double Eps) {
  // This writes to the shared array, so other vectors sharing it see the cleaned values too.
  for (TQBC &c : *FComponents) c.Defuzz(Eps);
  return *this;
}

String TComplexVector::str(const TFormatOptions &AOptions) const {
  String s = u"(";
  for (std::size_t i = 0; i < FComponents->size(); ++i) {
    // The separator precedes every component but the first, so an empty vector prints as "()".
    if (i > 0) s += u", ";
    s += ComplexToStr((*FComponents)[i], false, AOptions);
  }
  s += u")";
  return s;
}

// ---- free routines ----

bool SameVectorEps(const TComplexVector &u, const TComplexVector &v, TQBR Epsilon) {
  // Unequal dimensions are an ordinary "not the same" here, whereas AreParallel raises for them.
  if (u.Dimension() != v.Dimension()) return false;
  for (int32_t i = 0; i < u.Dimension(); ++i)
    if (!SameValueScaled(u[i], v[i], Epsilon)) return false;
  return true;
}

bool AreParallel(const TComplexVector &u, const TComplexVector &v, TQBR Epsilon) {
  // An Epsilon of 0 means the default 1e-12 here, not an exact comparison.
  if (Epsilon == 0) Epsilon = 1e-12L;
  if (u.Dimension() != v.Dimension()) Raise(u"Vectors are of different dimension.");
  // A zero vector is parallel to everything; leaving here also keeps it away from the
  // normalisation below.
  if (u.IsZeroVector(Epsilon) || v.IsZeroVector(Epsilon)) return true;
  // At unit length the tolerance no longer depends on how long u and v are.
  const TComplexVector uh = u.Normalized(), vh = v.Normalized();
  TQBC r;
  for (int32_t i = 0; i < uh.Dimension(); ++i)
    if (!IsZero(uh[i], Epsilon) && !IsZero(vh[i], Epsilon)) {
      // The first position where both components are nonzero fixes the candidate factor. For u =
      // (1, i) and v = (i, −1) it is r = i.
      r = vh[i] / uh[i];
      break;
    }
  // r is still 0 when no position has both components nonzero, as for (1, 0) and (0, 1), which are
  // not parallel.
  if (r.Re == 0 && r.Im == 0) return false;
  // Every component is checked, including those skipped in the search: (1, 1) and (1, 0) yield a
  // ratio at index 0 but fail at index 1.
  for (int32_t i = 0; i < uh.Dimension(); ++i)
    if (!SameValue(vh[i], r * uh[i], Epsilon)) return false;
  return true;
}

TQBC sum(const TComplexVector &u) {
  TQBC s;
  for (const TQBC &c : u.Components()) s = s + c;
  return s;
}

TQBC product(const TComplexVector &u) {
  // Starting from 1 makes the product of an empty vector 1, as sum gives 0.
  TQBC p(1, 0);
  for (const TQBC &c : u.Components()) p = p * c;
  return p;
}

TQBC GeometricMean(const TComplexVector &u) {
  // This must come before the exponent 1/n is formed, since n = 0 has no reciprocal.
  if (u.IsEmpty()) FpRaiseZeroDivide();
  const TQBC e(static_cast<TQBR>(1) / static_cast<TQBR>(u.Dimension()), 0);
  TQBC p(1, 0);
  // The root is taken of each factor before multiplying, so the running product stays in range:
  // two components of 1e3000 would otherwise reach 1e6000.
  for (const TQBC &c : u.Components()) p = p * cpow(c, e);
  return p;
}

TQBC HarmonicMean(const TComplexVector &u) {
  const TQBC one(1, 0);
  TQBC s;
  for (const TQBC &c : u.Components()) s = s + one / c;
  // The reciprocal of the mean reciprocal: for (2, 6) s is 2/3, its mean 1/3 and the result 3.
  return one / (s / TQBC(static_cast<TQBR>(u.Dimension()), 0));
}

TComplexVector CrossProduct(const TComplexVector &u, const TComplexVector &v) {
  if (u.Dimension() != 3 || v.Dimension() != 3) Raise(u"Vector cross product only defined in ℂ³.");
  // No factor is conjugated, so the result is orthogonal to u and v in the plain sum of products,
  // not necessarily under operator*. For u = (1, i, 0) and v = (0, 0, 1) it is (i, −1, 0), whose
  // Hermitian product with u is 2i.
  return TComplexVector{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

TQBR AngleBetween(const TComplexVector &u, const TComplexVector &v) {
  if (u.Dimension() != v.Dimension()) Raise(u"Cannot compute angle between vectors of different dimension.");
  const TQBR a = u.Norm(), b = v.Norm();
  if (a == 0 || b == 0) Raise(u"Cannot compute angle to the zero vector.");
  // Only the real part counts, so the angle lies between 0 and π; (1) and (i) have the product −i
  // and are therefore π/2 apart.
  const TQBR c = (u * v).Re / (a * b);
  // Rounding can push c slightly past ±1, where acos would return NaN, so values that close are
  // mapped to the exact end angles.
  if (SameValue(c, 1)) return 0;
  if (SameValue(c, -1)) return std::numbers::pi_v<TQBR>;
  return std::acos(c);
}

TComplexVector ConcatComplexVectors(const TComplexVector &u, const TComplexVector &v) {
  // r starts as a copy of the components of u, so appending v leaves the array shared by copies of
  // u unchanged.
  TComplexStorage r(u.Components());
  r.insert(r.end(), v.Components().begin(), v.Components().end());
  return TComplexVector(std::move(r));
}
