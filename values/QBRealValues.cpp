// The 80-bit real and the complex number values: inexact arithmetic, powers through the complex plane.
#include <cmath>
#include <algorithm>
#include <cstring>

#include "QBFormat.h"
#include "QBMessages.h"
#include "QBObjectCompare.h"
#include "QBNumErrors.h"
#include "QBNumberValues.h"
#include "QBSymbolic.h"

// Does floating-point arithmetic for real and complex values, with a separate method for each kind
// of right operand, so no type test is needed inside. Integer and rational operands are first
// turned into 80-bit reals, and a real that meets a complex number is lifted to a zero imaginary
// part. Results are new objects owned by the caller; only increasing, defuzzing and loading binary
// data change a value in place. A real result turns complex when a power or a function leaves the
// real domain, while a complex result stays complex until it is asked for its simplest field. The
// TryTo conversions report failure by returning false, and their To counterparts raise.
QBO_REGISTER(TQuorbexRealNumber, u"real number", 0, u"")
QBO_REGISTER(TQuorbexComplexNumber, u"complex number", QBO_COMPLEX, u"")

namespace {

using TNumPtr = TQuorbexNumber::TNumPtr;
TNumPtr Real(long double x) { return std::make_unique<TQuorbexRealNumber>(x); }
TNumPtr Cplx(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
// The quotient is rounded to the 80-bit format, so 1/3 is inexact from here on.
long double R(const TRationalNumber& r) { return static_cast<long double>(r); }
// The 64-bit significand of an 80-bit real holds every int64_t exactly, so this conversion loses
// nothing.
long double R(int64_t n) { return static_cast<long double>(n); }
// Lifts a real to the complex plane, so that mixed operations can use the plain complex operators.
TQBC C(long double x) { return TQBC(x, 0); }

// Callers pass the zero tests of their own operand types, which lets an integer or rational
// exponent be tested exactly. It has to run before the power is computed, because the standard pow
// functions return 1 for 0^0 instead of reporting an error. A negative zero counts as zero here.
void CheckZeroPowerZero(bool ABaseZero, bool AExponentZero) {
  if (ABaseZero && AExponentZero) Raise(TMsg::ZeroRaisedPowerZero);
}

// A negative base with a non-whole exponent goes to the complex plane.
TNumPtr RealPowerReal(long double x, long double y) {
  CheckZeroPowerZero(x == 0, y == 0);
  // For example, (-4)^0.5 has no real value and is computed as a complex power, about 2i, while
  // (-2)^3 stays real and gives -8.
  if (PowerLeavesReals(x, y, false)) return Cplx(cpow(C(x), C(y)));
  return Real(RealPower(x, y));
}

// The tolerance is 0, so 2.0 yields 2 while 2.5 is refused, as is a whole number outside the
// 64-bit range. Callers may use n only after a true result.
bool WholeOf(long double x, int64_t& n) { return IsWholeNumber(x, Whole64Lo, Whole64Hi, 0, &n); }

}  // namespace

// --- Real numbers ---

QB_NUMBER_REV_METHODS(TQuorbexRealNumber, Real)

TQuorbexRealNumber::TQuorbexRealNumber(const TQuorbexObject& AObject) : TQuorbexNumber(AObject) {
  // The source object decides whether it can act as a real. A complex number qualifies when its
  // imaginary part counts as zero, so 3+0i is accepted and 3+1i raises.
  if (!AObject.TryToQBR(FValue)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
}

TNumPtr TQuorbexRealNumber::AddReal(const TQuorbexRealNumber& r) const { return Real(FValue + r.FValue); }
TNumPtr TQuorbexRealNumber::AddComplex(const TQuorbexComplexNumber& r) const { return Cplx(C(FValue) + r.Value()); }
TNumPtr TQuorbexRealNumber::AddInteger(const TQuorbexInteger& r) const { return Real(FValue + R(r.Value())); }
TNumPtr TQuorbexRealNumber::AddRational(const TQuorbexRationalNumber& r) const { return Real(FValue + R(r.Value())); }
TNumPtr TQuorbexRealNumber::SubtractReal(const TQuorbexRealNumber& r) const { return Real(FValue - r.FValue); }
TNumPtr TQuorbexRealNumber::SubtractComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(C(FValue) - r.Value());
}
TNumPtr TQuorbexRealNumber::SubtractInteger(const TQuorbexInteger& r) const { return Real(FValue - R(r.Value())); }
TNumPtr TQuorbexRealNumber::SubtractRational(const TQuorbexRationalNumber& r) const {
  return Real(FValue - R(r.Value()));
}
TNumPtr TQuorbexRealNumber::MultiplyReal(const TQuorbexRealNumber& r) const { return Real(FValue * r.FValue); }
TNumPtr TQuorbexRealNumber::MultiplyComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(C(FValue) * r.Value());
}
TNumPtr TQuorbexRealNumber::MultiplyInteger(const TQuorbexInteger& r) const { return Real(FValue * R(r.Value())); }
TNumPtr TQuorbexRealNumber::MultiplyRational(const TQuorbexRationalNumber& r) const {
  return Real(FValue * R(r.Value()));
}
// The divisor is not tested for zero in any of the division methods here. With the usual masked
// floating-point exceptions, 1/0 gives infinity and 0/0 gives NaN.
TNumPtr TQuorbexRealNumber::DivideReal(const TQuorbexRealNumber& r) const { return Real(FValue / r.FValue); }
TNumPtr TQuorbexRealNumber::DivideComplex(const TQuorbexComplexNumber& r) const { return Cplx(C(FValue) / r.Value()); }
TNumPtr TQuorbexRealNumber::DivideInteger(const TQuorbexInteger& r) const { return Real(FValue / R(r.Value())); }
TNumPtr TQuorbexRealNumber::DivideRational(const TQuorbexRationalNumber& r) const {
  return Real(FValue / R(r.Value()));
}
TNumPtr TQuorbexRealNumber::PowerReal(const TQuorbexRealNumber& r) const { return RealPowerReal(FValue, r.FValue); }
TNumPtr TQuorbexRealNumber::PowerComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(cpow(C(FValue), r.Value()));
}
// A whole exponent keeps a negative base within the reals, so this needs no detour through the
// complex plane, unlike the real and rational exponents.
TNumPtr TQuorbexRealNumber::PowerInteger(const TQuorbexInteger& r) const {
  CheckZeroPowerZero(FValue == 0, r.Value() == 0);
  return Real(RealPower(FValue, R(r.Value())));
}
TNumPtr TQuorbexRealNumber::PowerRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber& e = r.Value();
  CheckZeroPowerZero(FValue == 0, e.Numerator == 0);
  // The choice rests on the exact denominator, before the exponent is rounded to a real. Odd roots
  // of negative numbers go to the complex plane too: (-8)^(1/3) gives the principal value, about
  // 1+1.732i, and not -2.
  if (FValue < 0 && e.Denominator != 1) return Cplx(cpow(C(FValue), C(R(e))));
  return Real(RealPower(FValue, R(e)));
}

// The cast selects the constructor that takes a general object, so the base part is built from
// this object as well. Real(FValue) would hand over the bare number only.
TNumPtr TQuorbexRealNumber::Conjugate() const { return std::make_unique<TQuorbexRealNumber>(static_cast<const TQuorbexObject&>(*this)); }
// The angle is pi for a negative number and 0 otherwise. The second test keeps negative zero,
// whose sign bit is set, at angle 0.
TNumPtr TQuorbexRealNumber::Argument() const { return Real(std::signbit(FValue) && FValue != 0 ? std::acos(-1.0L) : 0); }
TNumPtr TQuorbexRealNumber::ComputeFunction(const TSimpleDomainDescription& ADomain, TRealFunction ARealFcn,
                                            TComplexFunction AComplexFcn) const {
  // The domain describes where the real function is defined. A square root with domain x >= 0
  // would use the real function for 4, but the complex one for -4.
  if (ADomain.Contains(FValue)) return Real(ARealFcn(FValue));
  return Cplx(AComplexFcn(C(FValue)));
}
// Without a domain the real function is used for every value, so the caller must pass one that is
// defined on all reals.
TNumPtr TQuorbexRealNumber::ComputeFunction(TRealFunction ARealFcn, TComplexFunction) const {
  return Real(ARealFcn(FValue));
}
// Changes this object in place. Large values are subject to rounding: adding 1 to 2^64 gives 2^64
// again.
void TQuorbexRealNumber::Increase(int64_t AAmount) { FValue += R(AAmount); }
// A real stays a real here, even a whole one such as 2.0; it is not turned into an integer or a
// rational.
TNumPtr TQuorbexRealNumber::AsMemberOfSimplestField() const { return std::make_unique<TQuorbexRealNumber>(static_cast<const TQuorbexObject&>(*this)); }
TQBObjectPtr TQuorbexRealNumber::UnaryMinus() const { return Real(-FValue); }
TQBObjectPtr TQuorbexRealNumber::Abs() const { return Real(std::fabs(FValue)); }

bool TQuorbexRealNumber::TryToQBI(int64_t& AValue) const { return WholeOf(FValue, AValue); }
bool TQuorbexRealNumber::TryToInt32(int32_t& AValue) const {
  int64_t n;
  // The 32-bit limits are checked before the cast below, so narrowing cannot cut off bits. On
  // failure AValue is left untouched.
  if (!IsWholeNumber(FValue, Whole32Lo, Whole32Hi, 0, &n)) return false;
  AValue = static_cast<int32_t>(n);
  return true;
}
bool TQuorbexRealNumber::TryToRat(TRationalNumber& AValue) const {
  try {
    // A conversion that raises is reported as false, and so is one that returns an invalid
    // rational. In the latter case AValue has already been overwritten, so callers must not read
    // it after a false result.
    AValue = RealToRational(FValue);
  } catch (const Exception&) {
    return false;
  }
  return AValue.valid();
}
bool TQuorbexRealNumber::TryToQBR(long double& AValue) const {
  AValue = FValue;
  return true;
}
bool TQuorbexRealNumber::TryToQBC(TQBC& AValue) const {
  AValue = C(FValue);
  return true;
}
int64_t TQuorbexRealNumber::ToInteger() const {
  int64_t n;
  if (!WholeOf(FValue, n)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return n;
}
// Unlike TryToRat, this lets an error raised by the conversion reach the caller.
TRationalNumber TQuorbexRealNumber::ToRationalNumber() const { return RealToRational(FValue); }
long double TQuorbexRealNumber::ToRealNumber() const { return FValue; }
TQBC TQuorbexRealNumber::ToComplexNumber() const { return C(FValue); }
String TQuorbexRealNumber::ToString() const { return RealToStr(PlainFormatOptions, FValue); }
String TQuorbexRealNumber::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  // Without a format code the options are used as given. Otherwise a style that produces its own
  // text comes first, and the format code is applied to the options only when no style did.
  if (GetFormatCode() == 0) return RealToStr(AOptions, FValue);
  String t;
  if (TryStyleText(*this, AOptions, FValue, t)) return t;
  return RealToStr(ApplyFormatCode(AOptions), FValue);
}
// A non-whole real the symbolic search recognises also shows that form, e.g. √2 beside its digits.
String TQuorbexRealNumber::ExplainedOutput(const TFormatOptions& AOptions) const {
  String t = GetAsSingleLineText(AOptions);
  int64_t n;
  // The symbolic form is sought only for default-styled, non-whole values; 3.0 would gain nothing
  // from it.
  if (GetStyle() != fsDefault || IsWholeNumber(FValue, Whole64Lo, Whole64Hi, 0, &n)) return t;
  // From 2^63 on an 80-bit real has no fraction left, and its symbolic search would overflow the rationals.
  if (!std::isfinite(FValue) || std::fabs(FValue) >= 0x1p63L) return t;
  // The symbolic search ends with an error where one of its approximations folds beyond the 64-bit rationals
  // (0.002 against one of its constants): the digits alone are the answer then, never a failure to display.
  try {
    const TSimpleSymbolicForm f = ToSymbolicForm(FValue, 0);
    // The form is turned back into a real and compared with the value, so a form that merely comes
    // close is not shown as equal. The text is extended only after the form has been written out,
    // so an error on the way leaves the digits intact.
    if (f.valid() && SameValueEps(static_cast<long double>(f), FValue))
      t += u"\t(=" + f.ToString(ApplyFormatCode(AOptions)) + u")";
  } catch (const EMathException&) {
  }
  return t;
}
String TQuorbexRealNumber::ToSpeech() const {
  String t = RealToStr(DefaultFormatOptions, FValue);
  static const std::pair<StringView, StringView> Words[] = {
      {u"E", u" times "}, {u"e", u" times "}, {u"\u2212", u" negative "}, {u"-", u" negative "},
      {u"\u22C5", u" times "}, {u"^", u" raised to the power of "}};
  for (const auto& [from, to] : Words) {
    String r;
    for (size_t i = 0; i < t.size();) {
      if (t.compare(i, from.size(), from) == 0) { r += to; i += from.size(); }
      else r += t[i++];
    }
    t = std::move(r);
  }
  return t;
}

bool TQuorbexRealNumber::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Hands out a pointer into this object, not a copy. It is valid only while the object lives, and
  // the bytes change with the value.
  Buf = reinterpret_cast<const uint8_t*>(&FValue);
  // Ten bytes carry the number; the rest of a long double in memory is padding and is left out.
  Len = 10;
  return true;
}
void TQuorbexRealNumber::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  // The length is checked before anything is read, so a wrong size leaves the old value in place.
  if (Len != 10) Raise(TMsg::InvalidBinaryDataObjectType, GetTypeName());
  long double x = 0;
  // Copying bytes puts no alignment demand on Buf, and just the ten meaningful bytes are filled
  // in.
  std::memcpy(&x, Buf, 10);
  FValue = x;
}

// --- Complex numbers ---

QB_NUMBER_REV_METHODS(TQuorbexComplexNumber, Complex)

TQuorbexComplexNumber::TQuorbexComplexNumber(const TQuorbexObject& AObject) : TQuorbexNumber(AObject) {
  // Reals convert as well, with a zero imaginary part.
  if (!AObject.TryToQBC(FValue)) Raise(TMsg::NotAComplexNumber);
}

TNumPtr TQuorbexComplexNumber::AddReal(const TQuorbexRealNumber& r) const { return Cplx(FValue + C(r.Value())); }
TNumPtr TQuorbexComplexNumber::AddComplex(const TQuorbexComplexNumber& r) const { return Cplx(FValue + r.FValue); }
TNumPtr TQuorbexComplexNumber::AddInteger(const TQuorbexInteger& r) const { return Cplx(FValue + C(R(r.Value()))); }
TNumPtr TQuorbexComplexNumber::AddRational(const TQuorbexRationalNumber& r) const {
  return Cplx(FValue + C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::SubtractReal(const TQuorbexRealNumber& r) const { return Cplx(FValue - C(r.Value())); }
TNumPtr TQuorbexComplexNumber::SubtractComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(FValue - r.FValue);
}
TNumPtr TQuorbexComplexNumber::SubtractInteger(const TQuorbexInteger& r) const {
  return Cplx(FValue - C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::SubtractRational(const TQuorbexRationalNumber& r) const {
  return Cplx(FValue - C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::MultiplyReal(const TQuorbexRealNumber& r) const {
  return Cplx(FValue * C(r.Value()));
}
TNumPtr TQuorbexComplexNumber::MultiplyComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(FValue * r.FValue);
}
TNumPtr TQuorbexComplexNumber::MultiplyInteger(const TQuorbexInteger& r) const {
  return Cplx(FValue * C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::MultiplyRational(const TQuorbexRationalNumber& r) const {
  return Cplx(FValue * C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::DivideReal(const TQuorbexRealNumber& r) const { return Cplx(FValue / C(r.Value())); }
TNumPtr TQuorbexComplexNumber::DivideComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(FValue / r.FValue);
}
TNumPtr TQuorbexComplexNumber::DivideInteger(const TQuorbexInteger& r) const {
  return Cplx(FValue / C(R(r.Value())));
}
TNumPtr TQuorbexComplexNumber::DivideRational(const TQuorbexRationalNumber& r) const {
  return Cplx(FValue / C(R(r.Value())));
}
// Powers of a complex base go through cpow even if the base has no imaginary part, so the result
// is a complex value, unlike a power of a real number.
TNumPtr TQuorbexComplexNumber::PowerReal(const TQuorbexRealNumber& r) const {
  return Cplx(cpow(FValue, C(r.Value())));
}
TNumPtr TQuorbexComplexNumber::PowerComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(cpow(FValue, r.FValue));
}
TNumPtr TQuorbexComplexNumber::PowerInteger(const TQuorbexInteger& r) const {
  return Cplx(cpow(FValue, C(R(r.Value()))));
}
TNumPtr TQuorbexComplexNumber::PowerRational(const TQuorbexRationalNumber& r) const {
  return Cplx(cpow(FValue, C(R(r.Value()))));
}

TNumPtr TQuorbexComplexNumber::Conjugate() const { return Cplx(TQBC(FValue.Re, -FValue.Im)); }
// atan2 takes the signs of both parts into account and so finds the right quadrant: 1+1i gives
// pi/4 and -1-1i gives -3pi/4. Zero with positive zero parts gives 0.
TNumPtr TQuorbexComplexNumber::Argument() const { return Real(std::atan2(FValue.Im, FValue.Re)); }
// The domain and the real function are ignored, since the value is already in the complex plane.
TNumPtr TQuorbexComplexNumber::ComputeFunction(const TSimpleDomainDescription&, TRealFunction,
                                               TComplexFunction AComplexFcn) const {
  return Cplx(AComplexFcn(FValue));
}
TNumPtr TQuorbexComplexNumber::ComputeFunction(TRealFunction, TComplexFunction AComplexFcn) const {
  return Cplx(AComplexFcn(FValue));
}
// Only the real part moves; the imaginary part stays as it is.
void TQuorbexComplexNumber::Increase(int64_t AAmount) { FValue.Re += R(AAmount); }
TNumPtr TQuorbexComplexNumber::AsMemberOfSimplestField() const {
  // Drops to a real when the imaginary part counts as zero, so 3+0i becomes 3. Any other value is
  // returned as a copy and remains complex.
  if (NearZero(FValue.Im, 0)) return Real(FValue.Re);
  return std::make_unique<TQuorbexComplexNumber>(static_cast<const TQuorbexObject&>(*this));
}
TQBObjectPtr TQuorbexComplexNumber::UnaryMinus() const { return Cplx(-FValue); }
namespace {
// Abs and Norm both go through here, so they agree with each other.
long double Modulus(const TQBC& z) { return ScaledModulus(z); }
// Replaces a number within Eps of a whole one by that whole number: with Eps 0.001, 2.9999 becomes
// 3 and 2.5 is kept. Numbers outside the 64-bit range are returned unchanged. The real and complex
// Defuzz methods share it.
long double DefuzzPart(long double x, double Eps) {
  int64_t n;
  return IsWholeNumber(x, Whole64Lo, Whole64Hi, Eps, &n) ? static_cast<long double>(n) : x;
}
}  // namespace

TQBObjectPtr TQuorbexComplexNumber::Abs() const { return Real(Modulus(FValue)); }
TQBObjectPtr TQuorbexComplexNumber::RealPart() const { return Real(FValue.Re); }
TQBObjectPtr TQuorbexComplexNumber::ImaginaryPart() const { return Real(FValue.Im); }
TQBObjectPtr TQuorbexComplexNumber::Square() const {
  // Expands (a+bi)^2 directly and needs no complex power: 3+4i gives 9-16 and 2*3*4, that is
  // -7+24i.
  return Cplx(TQBC(FValue.Re * FValue.Re - FValue.Im * FValue.Im, 2 * FValue.Re * FValue.Im));
}
// A single number has just one sensible norm, so the norm type and its parameter are ignored.
long double TQuorbexComplexNumber::Norm(TNormType, int32_t, const TObjProc&) const { return Modulus(FValue); }
TQBObjectPtr TQuorbexComplexNumber::NormSquared() const {
  return Real(FValue.Re * FValue.Re + FValue.Im * FValue.Im);
}
TQBObjectPtr TQuorbexComplexNumber::Inverse() const {
  // The inverse is the conjugate divided by the squared modulus: for 3+4i, d is 25 and the result
  // is 0.12-0.16i.
  const long double d = FValue.Re * FValue.Re + FValue.Im * FValue.Im;
  return Cplx(TQBC(FValue.Re / d, -FValue.Im / d));
}
TQBObjectPtr TQuorbexComplexNumber::ScaledBy(long double AFactor) const { return Cplx(FValue * C(AFactor)); }
// Each part is tested by itself, not the modulus, so a number can count as zero although its
// modulus is slightly above Eps.
bool TQuorbexComplexNumber::IsZero(double Eps) const { return NearZero(FValue.Re, Eps) && NearZero(FValue.Im, Eps); }
bool TQuorbexComplexNumber::IsNonZero(double Eps) const { return !IsZero(Eps); }
void TQuorbexComplexNumber::Defuzz(double Eps) {
  FValue = TQBC(DefuzzPart(FValue.Re, Eps), DefuzzPart(FValue.Im, Eps));
}
// An exact test without tolerance: a tiny number such as 1e-30 is true here even where IsZero with
// a larger Eps accepts it as zero.
bool TQuorbexComplexNumber::ToBoolean() const { return FValue.Re != 0 || FValue.Im != 0; }
// Counts the two 10-byte parts only, without padding or object overhead, and matches the length of
// the binary data.
uint64_t TQuorbexComplexNumber::GetMemorySize() const { return 20; }
bool TQuorbexComplexNumber::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Two 10-byte parts back to back.
  std::memcpy(FBinary, &FValue.Re, 10);
  std::memcpy(FBinary + 10, &FValue.Im, 10);
  // The parts are not adjacent in memory because of padding, hence the packed copy. The buffer
  // belongs to this object, is refilled by the next call and does not follow later changes of the
  // value.
  Buf = FBinary;
  Len = 20;
  return true;
}
void TQuorbexComplexNumber::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  if (Len != 20) Raise(TMsg::InvalidBinaryDataObjectType, GetTypeName());
  long double re = 0, im = 0;
  // The real part comes first, in the same layout that GetBinaryData writes.
  std::memcpy(&re, Buf, 10);
  std::memcpy(&im, Buf + 10, 10);
  FValue = TQBC(re, im);
}

TQBObjectPtr TQuorbexRealNumber::RealPart() const { return Real(FValue); }
TQBObjectPtr TQuorbexRealNumber::ImaginaryPart() const { return Real(0); }
TQBObjectPtr TQuorbexRealNumber::Square() const { return Real(FValue * FValue); }
long double TQuorbexRealNumber::Norm(TNormType, int32_t, const TObjProc&) const { return std::fabs(FValue); }
TQBObjectPtr TQuorbexRealNumber::NormSquared() const { return Real(FValue * FValue); }
TQBObjectPtr TQuorbexRealNumber::Inverse() const { return Real(1 / FValue); }
TQBObjectPtr TQuorbexRealNumber::ScaledBy(long double AFactor) const { return Real(AFactor * FValue); }
// The strict sign tests exclude numbers within Eps of zero, and the non-strict ones include them.
// With Eps 0.01, the value 0.001 is neither positive nor negative, but it is zero, non-negative
// and non-positive at once.
bool TQuorbexRealNumber::IsPositive(double Eps) const { return FValue > 0 && !NearZero(FValue, Eps); }
bool TQuorbexRealNumber::IsNonNegative(double Eps) const { return FValue > 0 || NearZero(FValue, Eps); }
bool TQuorbexRealNumber::IsNegative(double Eps) const { return FValue < 0 && !NearZero(FValue, Eps); }
bool TQuorbexRealNumber::IsNonPositive(double Eps) const { return FValue < 0 || NearZero(FValue, Eps); }
bool TQuorbexRealNumber::IsZero(double Eps) const { return NearZero(FValue, Eps); }
bool TQuorbexRealNumber::IsNonZero(double Eps) const { return !NearZero(FValue, Eps); }
void TQuorbexRealNumber::Defuzz(double Eps) { FValue = DefuzzPart(FValue, Eps); }
bool TQuorbexRealNumber::ToBoolean() const { return FValue != 0; }
uint64_t TQuorbexRealNumber::GetMemorySize() const { return 10; }

bool TQuorbexComplexNumber::TryToQBI(int64_t& AValue) const {
  // The imaginary part is tested first, so AValue is not touched when the number is truly complex.
  return NearZero(FValue.Im, 0) && WholeOf(FValue.Re, AValue);
}
bool TQuorbexComplexNumber::TryToInt32(int32_t& AValue) const {
  int64_t n;
  if (!NearZero(FValue.Im, 0) || !IsWholeNumber(FValue.Re, Whole32Lo, Whole32Hi, 0, &n)) return false;
  AValue = static_cast<int32_t>(n);
  return true;
}
bool TQuorbexComplexNumber::TryToRat(TRationalNumber& AValue) const {
  int64_t n;
  // Goes through the integer conversion, so only whole real parts pass: 2+0i gives 2, while 0.5+0i
  // returns false.
  if (!TryToQBI(n)) return false;
  AValue = TRationalNumber(n);
  return true;
}
bool TQuorbexComplexNumber::TryToQBR(long double& AValue) const {
  // The constructor of the real number relies on this test to refuse truly complex values.
  if (!NearZero(FValue.Im, 0)) return false;
  AValue = FValue.Re;
  return true;
}
bool TQuorbexComplexNumber::TryToQBC(TQBC& AValue) const {
  AValue = FValue;
  return true;
}
int64_t TQuorbexComplexNumber::ToInteger() const {
  int64_t n;
  if (!TryToQBI(n)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return n;
}
TRationalNumber TQuorbexComplexNumber::ToRationalNumber() const {
  TRationalNumber q;
  if (!TryToRat(q)) Raise(TMsg::NotARationalNumber);
  return q;
}
long double TQuorbexComplexNumber::ToRealNumber() const {
  long double x;
  if (!TryToQBR(x))
    Raise(TMsg::ComplexNumberConvertedRealNumber, ComplexToStr(FValue, false, DefaultFormatOptions));
  return x;
}
TQBC TQuorbexComplexNumber::ToComplexNumber() const { return FValue; }
// A zero imaginary part hashes as the real part alone, since such a number equals that real.
int32_t TQuorbexComplexNumber::SortClassGetHashCode() const {
  // The comparison is exact, so even a tiny imaginary part enters the hash, while a negative zero
  // does not.
  if (FValue.Im == 0) return HashReal(FValue.Re);
  return HashIntegers({HashReal(FValue.Re), HashReal(FValue.Im)});
}
String TQuorbexComplexNumber::ToString() const { return ComplexToStr(FValue, false, PlainFormatOptions); }
String TQuorbexComplexNumber::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  return ComplexToStr(FValue, false, ApplyFormatCode(AOptions));
}
