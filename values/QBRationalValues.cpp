// The rational number value: exact 64-bit fractions in lowest terms, falling back to reals on overflow.
#include <cmath>
#include <cstring>

#include "QBFormat.h"
#include "QBMessages.h"
#include "QBNumErrors.h"
#include "QBNumberValues.h"

// Does arithmetic on 64-bit fractions and stays exact for as long as the result fits. Each of the
// four basic operations has one method for each kind of right operand: integers and rationals go
// through RatOrReal, which tries the fraction first, while real and complex operands move the
// calculation to floating point at once. Whole powers take the same exact route through
// RatPowerInt. Results are new objects, whose type therefore depends on the values and not just on
// the operand types. Increase and SetBinaryData change the object itself and raise when no
// fraction can hold the outcome.
QBO_REGISTER(TQuorbexRationalNumber, u"rational number", 0, u"")

namespace {

using TNumPtr = TQuorbexNumber::TNumPtr;
TNumPtr Real(long double x) { return std::make_unique<TQuorbexRealNumber>(x); }
TNumPtr Cplx(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
TNumPtr Rat(const TRationalNumber& r) { return std::make_unique<TQuorbexRationalNumber>(r); }
long double R(const TRationalNumber& r) { return static_cast<long double>(r); }

// Q when the exact result exists, else the same operation on reals.
template <class FExact, class FReal>
TNumPtr RatOrReal(FExact AExact, FReal AReal) {
  // An invalid fraction signals that the result does not fit, and only then is the real version
  // evaluated. 1/3 + 1/6 stays the fraction 1/2, whereas 2^62 · 4 = 2^64 exceeds the numerator and
  // comes back as a real.
  const TRationalNumber q = AExact();
  return q.valid() ? Rat(q) : Real(AReal());
}

TNumPtr RatPowerInt(const TRationalNumber& x, int64_t k) {
  // Both zero cases are settled before any calculation, so neither the exact power nor the real
  // fallback meets them. Otherwise negative exponents are fine: 2/3 to the power -2 is 9/4.
  if (x.Numerator == 0 && k == 0) Raise(TMsg::ZeroRaisedPowerZero);
  if (x.Numerator == 0 && k < 0) Raise(TMsg::DivisionZero);
  return RatOrReal([&] { return TRationalNumber::Power(x, k); },
                   [&] { return RealPower(R(x), static_cast<long double>(k)); });
}

}  // namespace

QB_NUMBER_REV_METHODS(TQuorbexRationalNumber, Rational)

TQuorbexRationalNumber::TQuorbexRationalNumber(const TRationalNumber& AValue) : FValue(AValue) {
  // An overflowed fraction cannot become a value. RatOrReal tests validity before it calls Rat, so
  // its results do not raise here.
  if (!FValue.valid()) TRationalNumber::ErrNoRep();
}

TQuorbexRationalNumber::TQuorbexRationalNumber(const TQuorbexObject& AObject) : TQuorbexNumber(AObject) {
  if (!AObject.TryToRat(FValue)) Raise(TMsg::NotRepresentableAsRational);
}

// A real operand makes the result real even when it is a whole number or a simple fraction: 1/2 +
// 0.5 is the real 1, not the rational 1.
TNumPtr TQuorbexRationalNumber::AddReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) + r.Value()); }
TNumPtr TQuorbexRationalNumber::AddComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) + r.Value());
}
TNumPtr TQuorbexRationalNumber::AddInteger(const TQuorbexInteger& r) const {
  // The integer joins in as a fraction over 1, so 1/2 + 3 gives 7/2.
  return RatOrReal([&] { return FValue + TRationalNumber(r.Value()); },
                   [&] { return R(FValue) + static_cast<long double>(r.Value()); });
}
TNumPtr TQuorbexRationalNumber::AddRational(const TQuorbexRationalNumber& r) const {
  return RatOrReal([&] { return FValue + r.FValue; }, [&] { return R(FValue) + R(r.FValue); });
}

TNumPtr TQuorbexRationalNumber::SubtractReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) - r.Value()); }
TNumPtr TQuorbexRationalNumber::SubtractComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) - r.Value());
}
TNumPtr TQuorbexRationalNumber::SubtractInteger(const TQuorbexInteger& r) const {
  return RatOrReal([&] { return FValue - TRationalNumber(r.Value()); },
                   [&] { return R(FValue) - static_cast<long double>(r.Value()); });
}
TNumPtr TQuorbexRationalNumber::SubtractRational(const TQuorbexRationalNumber& r) const {
  return RatOrReal([&] { return FValue - r.FValue; }, [&] { return R(FValue) - R(r.FValue); });
}

TNumPtr TQuorbexRationalNumber::MultiplyReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) * r.Value()); }
TNumPtr TQuorbexRationalNumber::MultiplyComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) * r.Value());
}
TNumPtr TQuorbexRationalNumber::MultiplyInteger(const TQuorbexInteger& r) const {
  return RatOrReal([&] { return FValue * TRationalNumber(r.Value()); },
                   [&] { return R(FValue) * static_cast<long double>(r.Value()); });
}
TNumPtr TQuorbexRationalNumber::MultiplyRational(const TQuorbexRationalNumber& r) const {
  return RatOrReal([&] { return FValue * r.FValue; }, [&] { return R(FValue) * R(r.FValue); });
}

TNumPtr TQuorbexRationalNumber::DivideReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) / r.Value()); }
TNumPtr TQuorbexRationalNumber::DivideComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) / r.Value());
}
TNumPtr TQuorbexRationalNumber::DivideInteger(const TQuorbexInteger& r) const {
  // Tested up front so that neither the fraction nor the real fallback divides by zero.
  if (r.Value() == 0) Raise(TMsg::DivisionZero);
  return RatOrReal([&] { return FValue / TRationalNumber(r.Value()); },
                   [&] { return R(FValue) / static_cast<long double>(r.Value()); });
}
TNumPtr TQuorbexRationalNumber::DivideRational(const TQuorbexRationalNumber& r) const {
  // Zero has numerator 0 whatever the denominator, so this one test is enough.
  if (r.FValue.Numerator == 0) Raise(TMsg::DivisionZero);
  return RatOrReal([&] { return FValue / r.FValue; }, [&] { return R(FValue) / R(r.FValue); });
}

TNumPtr TQuorbexRationalNumber::PowerReal(const TQuorbexRealNumber& r) const {
  const long double y = r.Value();
  // A negative base has a real power only for whole exponents: (-1/2)^3 is the real -0.125, while
  // (-1/4)^0.5 is 0.5i and needs the complex power. A whole exponent outside the Whole64 bounds
  // takes the complex way too.
  if (FValue.Numerator < 0 && !IsWholeNumber(y, Whole64Lo, Whole64Hi, 0))
    return Cplx(cpow(TQBC(R(FValue), 0), TQBC(y, 0)));
  if (FValue.Numerator == 0 && y == 0) Raise(TMsg::ZeroRaisedPowerZero);
  return Real(RealPower(R(FValue), y));
}
TNumPtr TQuorbexRationalNumber::PowerComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(cpow(TQBC(R(FValue), 0), r.Value()));
}
TNumPtr TQuorbexRationalNumber::PowerInteger(const TQuorbexInteger& r) const { return RatPowerInt(FValue, r.Value()); }
TNumPtr TQuorbexRationalNumber::PowerRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber& e = r.FValue;
  // Lowest terms make denominator 1 the test for a whole exponent. (4/9)^2 is thus the exact
  // 16/81, but (4/9)^(1/2) is a real near 0.6667 and not the fraction 2/3.
  if (e.Denominator == 1) return RatPowerInt(FValue, e.Numerator);
  // Goes complex even where a real root exists, as -2 does for (-8)^(1/3).
  if (FValue.Numerator < 0) return Cplx(cpow(TQBC(R(FValue), 0), TQBC(R(e), 0)));
  return Real(RealPower(R(FValue), R(e)));
}

TNumPtr TQuorbexRationalNumber::Conjugate() const { return std::make_unique<TQuorbexRationalNumber>(static_cast<const TQuorbexObject&>(*this)); }
// Numbers on the real axis have argument π when negative and 0 otherwise, zero included; acos(-1)
// supplies π.
TNumPtr TQuorbexRationalNumber::Argument() const { return Real(FValue.Numerator < 0 ? std::acos(-1.0L) : 0); }
TNumPtr TQuorbexRationalNumber::ComputeFunction(const TSimpleDomainDescription& ADomain, TRealFunction ARealFcn,
                                                TComplexFunction AComplexFcn) const {
  // Outside the real function's domain the complex version takes over, so a square root defined
  // from 0 upwards would give -1/4 a complex result.
  if (ADomain.Contains(R(FValue))) return Real(ARealFcn(R(FValue)));
  return Cplx(AComplexFcn(TQBC(R(FValue), 0)));
}
// With no domain to test, the real function is applied to whatever value is held and the complex
// one is ignored.
TNumPtr TQuorbexRationalNumber::ComputeFunction(TRealFunction ARealFcn, TComplexFunction) const {
  return Real(ARealFcn(R(FValue)));
}
void TQuorbexRationalNumber::Increase(int64_t AAmount) {
  // Changing in place cannot turn this object into a real, so overflow raises here where
  // AddInteger would return one.
  const TRationalNumber q = FValue + TRationalNumber(AAmount);
  if (!q.valid()) TRationalNumber::ErrNoRep();  // the value stays as it was
  FValue = q;
}
TNumPtr TQuorbexRationalNumber::AsMemberOfSimplestField() const { return Real(R(FValue)); }
TQBObjectPtr TQuorbexRationalNumber::UnaryMinus() const {
  // The smallest 64-bit integer, -2^63, has no positive counterpart, as the largest is 2^63 - 1.
  // Its negation is therefore formed as a real.
  if (FValue.Numerator == INT64_MIN) return Real(-R(FValue));
  return Rat(-FValue);
}
TQBObjectPtr TQuorbexRationalNumber::Abs() const {
  // The same limit as in UnaryMinus; the numerator is negative here, so the minus sign yields the
  // absolute value.
  if (FValue.Numerator == INT64_MIN) return Real(-R(FValue));
  return Rat(FValue.Abs());
}

bool TQuorbexRationalNumber::TryToQBI(int64_t& AValue) const {
  // Being in lowest terms, 6/3 is held as 2/1 and converts, while 1/2 fails and leaves AValue
  // alone.
  if (FValue.Denominator != 1) return false;
  AValue = FValue.Numerator;
  return true;
}
bool TQuorbexRationalNumber::TryToInt32(int32_t& AValue) const {
  int64_t n;
  // The range is tested on the 64-bit number before narrowing, so 2147483648 fails instead of
  // wrapping round.
  if (!TryToQBI(n) || n < INT32_MIN || n > INT32_MAX) return false;
  AValue = static_cast<int32_t>(n);
  return true;
}
bool TQuorbexRationalNumber::TryToRat(TRationalNumber& AValue) const {
  AValue = FValue;
  return true;
}
bool TQuorbexRationalNumber::TryToQBR(long double& AValue) const {
  // Rounds when the quotient has no exact long double, as with 1/3, yet still reports success.
  AValue = R(FValue);
  return true;
}
bool TQuorbexRationalNumber::TryToQBC(TQBC& AValue) const {
  AValue = TQBC(R(FValue), 0);
  return true;
}
int64_t TQuorbexRationalNumber::ToInteger() const {
  int64_t n;
  // n is set only on success; the raise keeps the unset variable from being returned.
  if (!TryToQBI(n)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return n;
}
TRationalNumber TQuorbexRationalNumber::ToRationalNumber() const { return FValue; }
long double TQuorbexRationalNumber::ToRealNumber() const { return R(FValue); }
TQBC TQuorbexRationalNumber::ToComplexNumber() const { return TQBC(R(FValue), 0); }

String TQuorbexRationalNumber::ToString() const { return FValue.ToString(PlainFormatOptions); }
String TQuorbexRationalNumber::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  String t;
  // A style that produces its own text wins; otherwise the fraction's normal formatting applies.
  if (TryStyleText(*this, AOptions, R(FValue), t)) return t;
  return FValue.ToString(ApplyFormatCode(AOptions));
}
// The fraction and the decimal expansion side by side, the one not chosen by the options in brackets.
String TQuorbexRationalNumber::ExplainedOutput(const TFormatOptions& AOptions) const {
  // A whole number reads the same both ways, and a styled or zero-denominator value has no useful
  // second form, so these get the plain single line.
  if (GetStyle() != fsDefault || FValue.Denominator == 1 || FValue.Denominator == 0)
    return GetAsSingleLineText(AOptions);
  const TFormatOptions o = ApplyFormatCode(AOptions);
  const TNumberFormat other = o.Numbers.NumberFormat == nfFraction ? nfDefault : nfFraction;
  return FValue.ToString(o) + u"\t(=" + FValue.ToString(WithNumberFormat(o, other)) + u")";
}

bool TQuorbexRationalNumber::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Exposes the object's own memory, so the bytes follow later changes and the pointer lasts no
  // longer than this value.
  Buf = reinterpret_cast<const uint8_t*>(&FValue);
  Len = sizeof(FValue);
  return true;
}
void TQuorbexRationalNumber::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  TRationalNumber q;
  // The copy below reads exactly this many bytes, so any other length is refused first.
  if (Len != sizeof(q)) Raise(TMsg::InvalidBinaryDataObjectType, GetTypeName());
  // Copied into a local, which needs no alignment of Buf and leaves the current value in place if
  // the fraction is then rejected.
  std::memcpy(&q, Buf, sizeof(q));
  // Lowest terms with a positive denominator; a zero denominator or an immovable sign raises.
  FValue = TRationalNumber(q.Numerator, q.Denominator);
}

TQBObjectPtr TQuorbexRationalNumber::RealPart() const { return Real(R(FValue)); }
TQBObjectPtr TQuorbexRationalNumber::ImaginaryPart() const { return Real(0); }
TQBObjectPtr TQuorbexRationalNumber::Square() const {
  const TRationalNumber q = FValue * FValue;
  return q.valid() ? Rat(q) : Real(R(FValue) * R(FValue));
}
// For a single number all the norm types come down to its absolute value, so type and parameter
// are ignored.
long double TQuorbexRationalNumber::Norm(TNormType, int32_t, const TObjProc&) const { return std::fabs(R(FValue)); }
TQBObjectPtr TQuorbexRationalNumber::NormSquared() const { return Real(R(FValue) * R(FValue)); }
TQBObjectPtr TQuorbexRationalNumber::Inverse() const {
  const TRationalNumber q = FValue.inv();  // raises "Division by zero." for 0
  // The inverse of -2^63 would need the denominator 2^63, which does not fit, so it becomes a
  // real.
  return q.valid() ? Rat(q) : Real(1 / R(FValue));
}
TQBObjectPtr TQuorbexRationalNumber::ScaledBy(long double AFactor) const { return Real(AFactor * R(FValue)); }
// Numerator and denominator, eight bytes each.
uint64_t TQuorbexRationalNumber::GetMemorySize() const { return 16; }
