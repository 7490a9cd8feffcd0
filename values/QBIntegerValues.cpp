// The 64-bit integer value: exact arithmetic inside its guard ranges, rational quotients, real fall-backs.
#include <cmath>
#include <cstring>

#include "QBArray.h"
#include "QBMessages.h"
#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"

// Combines one int64_t value with every other number kind, one method per operation and operand
// type. Sums, differences and products of two integers stay integers only while a guard function
// accepts them, and otherwise move to long double. Fractions are kept as long as the fraction type
// calls its result valid. Operations return new objects and leave this one unchanged; only
// Increase and SetBinaryData write to an existing value. The TryTo and To conversions let other
// code read the value as a wider kind.
QBO_REGISTER(TQuorbexInteger, u"integer", 0, u"")

namespace {

using TNumPtr = TQuorbexNumber::TNumPtr;

TNumPtr Int(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }
TNumPtr Real(long double x) { return std::make_unique<TQuorbexRealNumber>(x); }
TNumPtr Cplx(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
TNumPtr Rat(const TRationalNumber& r) { return std::make_unique<TQuorbexRationalNumber>(r); }
// Widening before the arithmetic turns what would be undefined signed overflow into mere rounding.
long double R(int64_t n) { return static_cast<long double>(n); }
long double R(const TRationalNumber& r) { return static_cast<long double>(r); }

// n^k for an integer exponent, exact where it fits, the real power beyond.
TNumPtr IntPowerInt(int64_t n, int64_t k) {
  // Both zero cases must be settled before the helper is asked: it answers 1 for 0^0, and a
  // negative exponent would lead to the fraction 1/0.
  if (n == 0 && k == 0) Raise(TMsg::ZeroRaisedPowerZero);
  if (n == 0 && k < 0) Raise(TMsg::DivisionZero);
  int64_t p;
  if (k >= 0) {
    if (ExactIntegerPower(n, static_cast<uint64_t>(k), p)) return Int(p);
    return Real(RealPower(R(n), R(k)));
  }
  // INT64_MIN has no positive counterpart, so the negation in the next step would overflow.
  if (k == INT64_MIN) return Real(RealPower(R(n), R(k)));
  // For example, 2 to the power -3 gives p = 8 and the fraction 1/8.
  if (ExactIntegerPower(n, static_cast<uint64_t>(-k), p)) return Rat(MakeRational(1, p));
  return Real(RealPower(R(n), R(k)));
}

}  // namespace

// Square-and-multiply over the bits of k. For 3^5 (k = 101 binary) the result becomes 3, the base
// goes 3, 9, 81, and the last bit gives 3 * 81 = 243. AResult is written only when the function
// returns true.
bool ExactIntegerPower(int64_t n, uint64_t k, int64_t& AResult) {
  constexpr uint64_t Limit = 4611686018427387903u;
  // The subtraction is done unsigned so that INT64_MIN, too, gets its magnitude, 2^63.
  const uint64_t a = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const bool negative = n < 0 && (k & 1);
  // The bases -1, 0 and 1 never grow, so they are answered at once for any exponent; only the
  // parity of k matters for -1.
  if (a <= 1) {
    AResult = a == 0 ? (k == 0 ? 1 : 0) : (negative ? -1 : 1);
    return true;
  }
  uint64_t result = 1, base = a;
  while (k) {
    // Every factor is at most the limit, so the products fit in 128 bits and are tested exactly.
    if (k & 1) {
      result = static_cast<uint64_t>(static_cast<unsigned __int128>(result) * base);
      if (result > Limit) return false;
    }
    k >>= 1;
    if (k) {
      // A remaining bit multiplies the squared base into the result, so a square past the limit ends it.
      const unsigned __int128 square = static_cast<unsigned __int128>(base) * base;
      if (square > Limit) return false;
      base = static_cast<uint64_t>(square);
    }
  }
  // A magnitude handed back is at most 2^62 - 1, so neither the cast nor the negation can
  // overflow.
  AResult = negative ? -static_cast<int64_t>(result) : static_cast<int64_t>(result);
  return true;
}

QB_NUMBER_REV_METHODS(TQuorbexInteger, Integer)

TQuorbexInteger::TQuorbexInteger(const TQuorbexObject& AObject) : TQuorbexNumber(AObject) {
  // The conversion writes straight into FValue; if it fails, the exception leaves the constructor
  // and no object comes into being.
  if (!AObject.TryToQBI(FValue))
    Raise(TMsg::NotRepresentableAsInteger, 64);
}

TNumPtr TQuorbexInteger::AddReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) + r.Value()); }
TNumPtr TQuorbexInteger::AddComplex(const TQuorbexComplexNumber& r) const { return Cplx(TQBC(R(FValue), 0) + r.Value()); }
TNumPtr TQuorbexInteger::AddInteger(const TQuorbexInteger& r) const {
  const int64_t m = r.FValue;
  // The guard has to be asked first, because signed overflow in the addition itself is undefined.
  if (IntegerSumIsExact(FValue, m)) return Int(FValue + m);
  return Real(R(FValue) + R(m));
}
TNumPtr TQuorbexInteger::AddRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber q = TRationalNumber(FValue) + r.Value();
  // A result the fraction type reports as not valid is recomputed in long double.
  return q.valid() ? Rat(q) : Real(R(r.Value()) + R(FValue));
}

TNumPtr TQuorbexInteger::SubtractReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) - r.Value()); }
TNumPtr TQuorbexInteger::SubtractComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) - r.Value());
}
TNumPtr TQuorbexInteger::SubtractInteger(const TQuorbexInteger& r) const {
  const int64_t m = r.FValue;
  // The guard receives m itself and not -m, which could not be formed for INT64_MIN.
  if (IntegerSumIsExact(FValue, m)) return Int(FValue - m);
  return Real(R(FValue) - R(m));
}
TNumPtr TQuorbexInteger::SubtractRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber q = TRationalNumber(FValue) - r.Value();
  return q.valid() ? Rat(q) : Real(R(FValue) - R(r.Value()));
}

TNumPtr TQuorbexInteger::MultiplyReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) * r.Value()); }
TNumPtr TQuorbexInteger::MultiplyComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) * r.Value());
}
TNumPtr TQuorbexInteger::MultiplyInteger(const TQuorbexInteger& r) const {
  // The product is formed in floating point first, since testing an integer product afterwards
  // would come too late: the overflow would already have happened.
  const long double p = R(FValue) * R(r.FValue);
  if (IntegerProductIsExact(p)) return Int(FValue * r.FValue);
  return Real(p);
}
TNumPtr TQuorbexInteger::MultiplyRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber q = TRationalNumber(FValue) * r.Value();
  return q.valid() ? Rat(q) : Real(R(r.Value()) * R(FValue));
}

TNumPtr TQuorbexInteger::DivideReal(const TQuorbexRealNumber& r) const { return Real(R(FValue) / r.Value()); }
TNumPtr TQuorbexInteger::DivideComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(TQBC(R(FValue), 0) / r.Value());
}
TNumPtr TQuorbexInteger::DivideInteger(const TQuorbexInteger& r) const {
  const int64_t m = r.FValue;
  // This must precede the remainder below, which is undefined for a zero divisor.
  if (m == 0) throw EDivByZero();
  // INT64_MIN / -1 is 2^63 and does not fit, and its remainder is undefined too, so the pair is
  // excluded before % is evaluated. Thus 6 / 3 is the integer 2, while 6 / 4 becomes a fraction.
  if (!(FValue == INT64_MIN && m == -1) && FValue % m == 0) return Int(FValue / m);
  return Rat(MakeRational(FValue, m));
}
TNumPtr TQuorbexInteger::DivideRational(const TQuorbexRationalNumber& r) const {
  if (r.Value().Numerator == 0) Raise(TMsg::DivisionZero);
  const TRationalNumber q = TRationalNumber(FValue) / r.Value();
  return q.valid() ? Rat(q) : Real(R(FValue) / R(r.Value()));
}

TNumPtr TQuorbexInteger::PowerReal(const TQuorbexRealNumber& r) const {
  const long double y = r.Value();
  // If the power has no real value, it is computed in the complex plane; the check for 0^0 below
  // covers what stays real.
  if (PowerLeavesReals(R(FValue), y, true)) return Cplx(cpow(TQBC(R(FValue), 0), TQBC(y, 0)));
  if (FValue == 0 && y == 0) Raise(TMsg::ZeroRaisedPowerZero);
  return Real(RealPower(R(FValue), y));
}
TNumPtr TQuorbexInteger::PowerComplex(const TQuorbexComplexNumber& r) const {
  return Cplx(cpow(TQBC(R(FValue), 0), r.Value()));
}
TNumPtr TQuorbexInteger::PowerInteger(const TQuorbexInteger& r) const { return IntPowerInt(FValue, r.FValue); }
TNumPtr TQuorbexInteger::PowerRational(const TQuorbexRationalNumber& r) const {
  const TRationalNumber& e = r.Value();
  // A whole exponent takes the same path as PowerInteger, so it can still give an integer or a
  // fraction.
  if (e.Denominator == 1) return IntPowerInt(FValue, e.Numerator);
  // The exponent is a true fraction here, so a negative base such as in (-8)^(1/3) goes to cpow
  // and not to a real root.
  if (FValue < 0) return Cplx(cpow(TQBC(R(FValue), 0), TQBC(R(e), 0)));
  return Real(RealPower(R(FValue), R(e)));
}

// The cast selects the constructor that takes any object instead of the implicit copy constructor.
TNumPtr TQuorbexInteger::Conjugate() const { return std::make_unique<TQuorbexInteger>(static_cast<const TQuorbexObject&>(*this)); }
// acos(-1) is pi, the angle of the negative half-axis; zero and positive values have angle 0.
TNumPtr TQuorbexInteger::Argument() const { return Real(FValue < 0 ? std::acos(-1.0L) : 0); }
TNumPtr TQuorbexInteger::ComputeFunction(const TSimpleDomainDescription& ADomain, TRealFunction ARealFcn,
                                         TComplexFunction AComplexFcn) const {
  // With a domain that starts at 0, the value 4 goes to ARealFcn and -4 to AComplexFcn.
  if (ADomain.Contains(R(FValue))) return Real(ARealFcn(R(FValue)));
  return Cplx(AComplexFcn(TQBC(R(FValue), 0)));
}
// No domain is tested and the complex function is ignored, so ARealFcn has to be defined for
// whatever integer is held.
TNumPtr TQuorbexInteger::ComputeFunction(TRealFunction ARealFcn, TComplexFunction) const {
  return Real(ARealFcn(R(FValue)));
}
void TQuorbexInteger::Increase(int64_t AAmount) {
  int64_t r;
  // The sum goes to a local first, so FValue keeps its old value when the overflow is raised.
  if (__builtin_add_overflow(FValue, AAmount, &r)) Raise(TMsg::IntegerOverflow);
  FValue = r;
}
// The integers are not a field, so the value moves to the reals.
TNumPtr TQuorbexInteger::AsMemberOfSimplestField() const { return Real(R(FValue)); }
TQBObjectPtr TQuorbexInteger::UnaryMinus() const {
  // 2^63 exceeds INT64_MAX, so this single value changes its kind to real; Abs does the same.
  if (FValue == INT64_MIN) return Real(-R(FValue));
  return Int(-FValue);
}
TQBObjectPtr TQuorbexInteger::Abs() const {
  if (FValue == INT64_MIN) return Real(-R(FValue));
  return Int(FValue < 0 ? -FValue : FValue);
}

bool TQuorbexInteger::TryToQBI(int64_t& AValue) const {
  AValue = FValue;
  return true;
}
bool TQuorbexInteger::TryToInt32(int32_t& AValue) const {
  // Tested before the narrowing cast; 2147483648 is refused and AValue stays untouched.
  if (FValue < INT32_MIN || FValue > INT32_MAX) return false;
  AValue = static_cast<int32_t>(FValue);
  return true;
}
bool TQuorbexInteger::TryToRat(TRationalNumber& AValue) const {
  AValue = TRationalNumber(FValue);
  return true;
}
bool TQuorbexInteger::TryToQBR(long double& AValue) const {
  AValue = R(FValue);
  return true;
}
bool TQuorbexInteger::TryToQBC(TQBC& AValue) const {
  AValue = TQBC(R(FValue), 0);
  return true;
}
int64_t TQuorbexInteger::ToInteger() const { return FValue; }
TRationalNumber TQuorbexInteger::ToRationalNumber() const { return TRationalNumber(FValue); }
long double TQuorbexInteger::ToRealNumber() const { return R(FValue); }
TQBC TQuorbexInteger::ToComplexNumber() const { return TQBC(R(FValue), 0); }

int32_t TQuorbexInteger::SortClassGetHashCode() const { return HashInteger(FValue); }

bool TQuorbexInteger::Equals(const TQuorbexObject* Obj) const {
  // Mostly another integer, told by its class alone.
  if (Obj && Obj->QBOClassType() == TQuorbexInteger::StaticClass())
    return static_cast<const TQuorbexInteger*>(Obj)->FValue == FValue;
  // Accepts objects of derived classes, which fail the exact class comparison above.
  if (const auto* i = QBOCast<TQuorbexInteger>(Obj)) return i->FValue == FValue;
  // Comparison with other kinds of value is left to the base class.
  return TQuorbexNumber::Equals(Obj);
}

String TQuorbexInteger::ToString() const { return IntToStrBase(PlainFormatOptions, FValue); }
String TQuorbexInteger::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  // Without a display code of its own the options apply as they are: no copy of them laid over.
  if (GetFormatCode() == 0) return IntToStrBase(AOptions, FValue);
  String t;
  // A style with a text of its own wins; otherwise the digits are written with the display code
  // applied to the options.
  if (TryStyleText(*this, AOptions, R(FValue), t)) return t;
  return IntToStrBase(ApplyFormatCode(AOptions), FValue);
}

// Appends the value in the other preferred bases. With 2 and 8 preferred, 10 gives its decimal
// text, a tab and (1010₂, 12₈).
String TQuorbexInteger::ExplainedOutput(const TFormatOptions& AOptions) const {
  String t = GetAsSingleLineText(AOptions);
  // Zero reads the same in every base, and a styled value is shown in its style alone.
  if (GetStyle() != fsDefault || FValue == 0) return t;
  const TFormatOptions o = ApplyFormatCode(AOptions);
  String pieces;
  for (int b = 2; b <= 36; ++b) {
    if (!o.Numbers.PreferredBases.Contains(b) || b == o.Numbers.Base) continue;
    // A fresh copy for each base keeps the binary grouping of 8 from carrying over to later bases.
    TFormatOptions o2 = o;
    o2.Numbers.Base = static_cast<uint8_t>(b);
    if (b == 2) o2.Numbers.IntGrouping = 8;
    if (!pieces.empty()) pieces += u", ";
    pieces += IntToStrBase(o2, FValue);
    for (char16_t c : IntToStr(b)) pieces += ToSubscriptChar(c);
  }
  if (!pieces.empty()) t += u"\t(" + pieces + u")";
  return t;
}

// Buf points into this object: it is valid only while the object lives, shows later changes of
// FValue, and has the machine's byte order.
bool TQuorbexInteger::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  Buf = reinterpret_cast<const uint8_t*>(&FValue);
  Len = sizeof(FValue);
  return true;
}
void TQuorbexInteger::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  // The length is checked before copying, so a block of another size leaves the value unchanged.
  if (Len != sizeof(FValue)) Raise(TMsg::InvalidBinaryDataObjectType, GetTypeName());
  std::memcpy(&FValue, Buf, sizeof(FValue));
}

TQBObjectPtr TQuorbexInteger::RealPart() const { return Real(R(FValue)); }
TQBObjectPtr TQuorbexInteger::ImaginaryPart() const { return Real(0); }
TQBObjectPtr TQuorbexInteger::Square() const {
  // 3037000499 squared is 9223372030926249001 and just fits; the square of 3037000500 exceeds
  // INT64_MAX.
  if (FValue >= -3037000499 && FValue <= 3037000499) return Int(FValue * FValue);
  return Real(R(FValue) * R(FValue));
}
// For a single number the norm is its absolute value, so the norm's kind and parameters are
// ignored.
long double TQuorbexInteger::Norm(TNormType, int32_t, const TObjProc&) const { return std::fabs(R(FValue)); }
// Real even for small values, unlike Square.
TQBObjectPtr TQuorbexInteger::NormSquared() const { return Real(R(FValue) * R(FValue)); }
TQBObjectPtr TQuorbexInteger::Inverse() const {
  if (FValue == 0) Raise(TMsg::DivisionZero);
  // The magnitude 2^63 is outside int64_t, so this reciprocal is given as a real number.
  if (FValue == INT64_MIN) return Real(1 / R(FValue));
  return Rat(MakeRational(1, FValue));
}
TQBObjectPtr TQuorbexInteger::ScaledBy(long double AFactor) const { return Real(AFactor * R(FValue)); }
uint64_t TQuorbexInteger::GetMemorySize() const { return 8; }
