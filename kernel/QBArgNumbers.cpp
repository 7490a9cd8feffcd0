// The argument cursor's number readers: 64- and 32-bit integers with sign tests, reals and complex numbers.
#include <cmath>

#include "QBArgCursor.h"
#include "QBArgErrors.h"

namespace {

// The integral reals that convert to Int64: -(2^63-1) .. 2^63-2, as extended values.
constexpr long double MinIntegralReal = -9223372036854775807.0L;
constexpr long double MaxIntegralReal = 9223372036854775806.0L;
constexpr long double IntegralTolerance = 1e-6L;
constexpr long double ZeroImaginaryTolerance = 1e-16L;

// AValue is written only on success, so a failed attempt leaves it as it was for the next branch
// of GetInt64.
bool TryIntegralReal(long double X, int64_t& AValue) {
  if (!(X >= MinIntegralReal && X <= MaxIntegralReal)) return false;  // NaN fails too
  const long double r = std::nearbyint(X);
  if (!(std::fabs(X - r) <= IntegralTolerance)) return false;
  AValue = static_cast<int64_t>(r);
  return true;
}

// The bound is absolute and does not scale with the real part. A NaN imaginary part fails the
// comparison and counts as nonzero.
bool ZeroImaginary(const TQBC& Z) { return std::fabs(Z.Im) <= ZeroImaginaryTolerance; }

int32_t CheckInt32(int64_t AValue) {
  if (AValue < INT32_MIN || AValue > INT32_MAX) Raise(TMsg::IntNotRepresentable, 64, 32);
  return static_cast<int32_t>(AValue);
}

void CheckNonNegative(int64_t AValue, int32_t AIndex) {
  if (AValue < 0) RaiseArgRangeError(TArgRange::arNonNegativeInt, AIndex, IntToStr(AValue));
}

void CheckPositive(int64_t AValue, int32_t AIndex) {
  if (AValue <= 0) RaiseArgRangeError(TArgRange::arPositiveInt, AIndex, IntToStr(AValue));
}

}  // namespace

// --- integers -----------------------------------------------------------------------------------------------

TArgCursor TArgCursor::GetInt64(int64_t& AValue) const {
  TQuorbexInteger* i;
  TQuorbexRationalNumber* q;
  TQuorbexRealNumber* r;
  TQuorbexComplexNumber* c;
  // The branches run from exact to approximate. A rational needs denominator 1, so 1/2 falls
  // through to the type error. The two TryIntegralReal branches have empty bodies because the
  // condition itself stores AValue.
  if (IsNext(i)) {
    AValue = i->Value();
  } else if (IsNext(q) && q->Value().Denominator == 1) {
    AValue = q->Value().Numerator;
  } else if (IsNext(r) && TryIntegralReal(r->Value(), AValue)) {
  } else if (IsNext(c) && ZeroImaginary(c->Value()) && TryIntegralReal(c->Value().Re, AValue)) {
  } else {
    Fcn->RaiseArgTypeError(Index, TQuorbexInteger::StaticClass());
  }
  return Skip();
}

// The value is stored before its sign is tested, so AValue has already changed when the range
// error is raised.
TArgCursor TArgCursor::GetNonNegativeInt64(int64_t& AValue) const {
  TArgCursor next = GetInt64(AValue);
  CheckNonNegative(AValue, Index);
  return next;
}

TArgCursor TArgCursor::GetPositiveInt64(int64_t& AValue) const {
  TArgCursor next = GetInt64(AValue);
  CheckPositive(AValue, Index);
  return next;
}

// The value is read at full width and then narrowed: 2147483648 passes GetInt64 but raises in
// CheckInt32, leaving AValue untouched.
TArgCursor TArgCursor::GetInt32(int32_t& AValue) const {
  int64_t v;
  TArgCursor next = GetInt64(v);
  AValue = CheckInt32(v);
  return next;
}

// The sign is tested before the width, so -3000000000 is reported as a negative argument and not
// as one too large for 32 bits.
TArgCursor TArgCursor::GetNonNegativeInt32(int32_t& AValue) const {
  int64_t v;
  TArgCursor next = GetNonNegativeInt64(v);
  AValue = CheckInt32(v);
  return next;
}

TArgCursor TArgCursor::GetPositiveInt32(int32_t& AValue) const {
  int64_t v;
  TArgCursor next = GetPositiveInt64(v);
  AValue = CheckInt32(v);
  return next;
}

// --- reals and complex numbers ------------------------------------------------------------------------------

TArgCursor TArgCursor::GetReal(long double& AValue) const {
  TQuorbexRealNumber* r;
  TQuorbexInteger* i;
  TQuorbexRationalNumber* q;
  TQuorbexComplexNumber* c;
  // Integers, rationals and reals all convert; a complex number does so only when ZeroImaginary
  // accepts it, and its imaginary part is then dropped. Both parts of a rational are widened
  // before the division, since integer division would turn 1/3 into 0.
  if (IsNext(r))
    AValue = r->Value();
  else if (IsNext(i))
    AValue = static_cast<long double>(i->Value());
  else if (IsNext(q))
    AValue = static_cast<long double>(q->Value().Numerator) / static_cast<long double>(q->Value().Denominator);
  else if (IsNext(c) && ZeroImaginary(c->Value()))
    AValue = c->Value().Re;
  else
    Fcn->RaiseArgTypeError(Index, TQuorbexRealNumber::StaticClass());
  return Skip();
}

TArgCursor TArgCursor::GetNonNegativeReal(long double& AValue) const {
  TArgCursor next = GetReal(AValue);
  // Written as a negated comparison so that NaN raises too; AValue < 0 would let it through.
  if (!(AValue >= 0)) RaiseArgRangeError(TArgRange::arNonNegativeReal, Index, FloatGeneral15(AValue));
  return next;
}

TArgCursor TArgCursor::GetPositiveReal(long double& AValue) const {
  TArgCursor next = GetReal(AValue);
  // Zero and NaN both raise here.
  if (!(AValue > 0)) RaiseArgRangeError(TArgRange::arPositiveReal, Index, FloatGeneral15(AValue));
  return next;
}

TArgCursor TArgCursor::GetComplex(TQBC& AValue) const {
  TQuorbexComplexNumber* c;
  TQuorbexRealNumber* r;
  TQuorbexInteger* i;
  TQuorbexRationalNumber* q;
  // A complex argument is taken as it stands, with no tolerance applied to its imaginary part.
  // Every other number gets an imaginary part of 0.
  if (IsNext(c))
    AValue = c->Value();
  else if (IsNext(r))
    AValue = TQBC{r->Value(), 0};
  else if (IsNext(i))
    AValue = TQBC{static_cast<long double>(i->Value()), 0};
  else if (IsNext(q))
    AValue = TQBC{static_cast<long double>(q->Value().Numerator) / static_cast<long double>(q->Value().Denominator), 0};
  else
    Fcn->RaiseArgTypeError(Index, TQuorbexComplexNumber::StaticClass());
  return Skip();
}
