// The per-value format code of the numeric entity, its refusing numeric operations and the norm type names.
#include "QBNumberValues.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"

#include <algorithm>
#include <cmath>

#include "QBArray.h"
#include "QBObjectCompare.h"
#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBRealVector.h"
#include "qbmidi.h"

namespace {

// The table is indexed directly by TNormType, so its rows must stay in the order of the
// enumeration, from ntEuclidean to ntSpectral. Inserting a norm type in one place only would give
// every later type its neighbour's name.
struct TNormNames {
  const char16_t* Long;
  const char16_t* Short;
};
constexpr TNormNames NormNames[] = {
    {u"Euclidean norm", u"Euclidean"}, {u"Frobenius norm", u"Frobenius"}, {u"p-norm", u"p"},
    {u"max norm", u"max"},             {u"sum norm", u"sum"},             {u"k-norm", u"k"},
    {u"max column sum norm", u"max column sum"}, {u"max row sum norm", u"max row sum"},
    {u"spectral norm", u"spectral"}};

// Only the ASCII letters change: u'a' is 97 and becomes 65, u'A'. Everything else, accented
// letters included, passes through, so matching does not depend on the locale.
char16_t UpperAZ(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameTextAZ(const String& A, const char16_t* B) {
  const String b(B);
  // The length test comes first because the loop indexes both strings by the size of A alone.
  if (A.size() != b.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (UpperAZ(A[i]) != UpperAZ(b[i])) return false;
  return true;
}

}  // namespace

// AType is used as an index without a range check, so callers must pass a real enumerator.
String NormTypeName(TNormType AType) { return NormNames[AType].Long; }
String NormTypeShortName(TNormType AType) { return NormNames[AType].Short; }

// Accepts the short or the long name of a norm in any ASCII case: "FROBENIUS" and "Frobenius norm"
// both give the second entry. The whole text must match, so surrounding spaces or a partial name
// end in the error.
TNormType ParseNormType(const String& AName) {
  for (int t = ntEuclidean; t <= ntSpectral; ++t)
    if (SameTextAZ(AName, NormNames[t].Short) || SameTextAZ(AName, NormNames[t].Long))
      return static_cast<TNormType>(t);
  // Raise must not return, since there is no value to give back for an unknown name.
  Raise(TMsg::UnknownNormType, AName);
}

// Copying from another numeric entity takes over its whole format code in one assignment, with all
// its fields and override flags. For any other kind of object nothing is copied.
TQuorbexNumericEntity::TQuorbexNumericEntity(const TQuorbexObject& AObject) {
  if (const auto* e = QBOCast<TQuorbexNumericEntity>(&AObject)) FFormatCode = e->FFormatCode;
}

// The format code packs its fields at bit offsets 0, 16, 32 and 48. Each setter checks the range
// before it stores, so that the mask never cuts a value: 32767 is exactly 0x7FFF, the largest
// digit count that fits here.
void TQuorbexNumericEntity::SetNumDigits(int32_t AValue) {
  if (AValue < 0 || AValue > 32767) Raise(TMsg::InvalidDigitCount, AValue);
  SetField(0, 0x7FFF, static_cast<uint64_t>(AValue));
}

// Zero is accepted beside 2 to 36 and means that the value has no base of its own, because
// ApplyFormatCode only uses a base above zero. A base of 1 is refused.
void TQuorbexNumericEntity::SetNumberBase(int32_t AValue) {
  if (AValue != 0 && (AValue < 2 || AValue > 36))
    Raise(TMsg::InvalidNumberBase, AValue);
  SetField(16, 0x3F, static_cast<uint64_t>(AValue));
}

void TQuorbexNumericEntity::SetDigitGrouping(int32_t AValue) {
  if (AValue < 0 || AValue > 127)
    Raise(TMsg::InvalidDigitGroupingSize, AValue);
  SetField(32, 0x7F, static_cast<uint64_t>(AValue));
}

void TQuorbexNumericEntity::SetMinLength(int32_t AValue) {
  if (AValue < 0 || AValue > 255) Raise(TMsg::InvalidMinimumLength, AValue);
  SetField(48, 0xFF, static_cast<uint64_t>(AValue));
}

// Lays the value's own settings over the caller's options and returns the result; AOptions itself
// is not changed. TryStyleText uses it to prepare the options for a style function.
TFormatOptions TQuorbexNumericEntity::ApplyFormatCode(const TFormatOptions& AOptions) const {
  // A form that must read back (the input form) keeps the language's own number text whatever the value displays.
  if (IsReadBackForm(AOptions)) return AOptions;
  TFormatOptions R = AOptions;
  // A separate flag decides here, not the number, because zero is a valid digit count and could
  // not otherwise be told from "not set". Grouping follows the same pattern; the base can do
  // without a flag since zero is no base.
  if (GetNumDigitsOverride()) R.Numbers.NumDigits = static_cast<uint16_t>(GetNumDigits());
  if (GetNumberBase() > 0) R.Numbers.Base = static_cast<uint8_t>(GetNumberBase());
  if (GetDigitGroupingOverride()) {
    // One stored group size serves both sides of the decimal point, so a value cannot group its
    // integer and fractional digits differently.
    R.Numbers.IntGrouping = static_cast<uint8_t>(GetDigitGrouping());
    R.Numbers.FracGrouping = static_cast<uint8_t>(GetDigitGrouping());
  }
  if (GetNumberFormatOverride()) R.Numbers.NumberFormat = GetNumberFormat();
  if (GetPrettyExpOverride()) R.Numbers.PrettyExp = GetPrettyExp();
  // The larger minimum wins, so a value can raise the caller's minimum length but not lower it:
  // options of 8 with a value of 5 stay at 8, and a value of 0 has no effect.
  R.Numbers.MinLength = static_cast<uint8_t>(std::max<int32_t>(AOptions.Numbers.MinLength, GetMinLength()));
  return R;
}

// This and the following operations are defaults for entities that do not support them. They have
// no return statement, so RaiseObjectError must leave by an exception.
TQBObjectPtr TQuorbexNumericEntity::RealPart() const {
  RaiseObjectError(u"Cannot compute real part of an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::ImaginaryPart() const {
  RaiseObjectError(u"Cannot compute imaginary part of an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::Abs() const {
  RaiseObjectError(u"Cannot compute absolute value or modulus of an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::Square() const {
  RaiseObjectError(u"Cannot compute square of an object of type \"%s\".");
}
// The message names the requested norm through NormTypeName, so AType must be a valid index into
// the name table even though the call fails.
long double TQuorbexNumericEntity::Norm(TNormType AType, int32_t, const TObjProc&) const {
  Raise(TMsg::CannotComputeOf, NormTypeName(AType), GetTypeName());
}
TQBObjectPtr TQuorbexNumericEntity::NormSquared() const {
  RaiseObjectError(u"Cannot compute norm square of an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::Inverse() const { RaiseObjectError(u"Cannot invert an object of type \"%s\"."); }
TQBObjectPtr TQuorbexNumericEntity::Transpose() const {
  RaiseObjectError(u"Cannot transpose an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::ConjugateTranspose() const {
  RaiseObjectError(u"Cannot conjugate transpose an object of type \"%s\".");
}
TQBObjectPtr TQuorbexNumericEntity::ScaledBy(long double) const {
  RaiseObjectError(u"Cannot scale an object of type \"%s\".");
}
// One refusal shared by the six sign tests below, IsZero and IsNonZero included, so they all
// report the same message.
void TQuorbexNumericEntity::RaiseNoSign() const {
  RaiseObjectError(u"Cannot determine the sign of an object of type \"%s\".");
}
bool TQuorbexNumericEntity::IsPositive(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonNegative(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNegative(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonPositive(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsZero(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonZero(double) const { RaiseNoSign(); }

// In the two-sided kinds the first letter after B belongs to a and the second to b: i includes the
// end, e excludes it. With sddBei, a = 0 and b = 1, x = 0 fails lt(0, 0) and x = 1 passes leq(1,
// 1), which is the interval (0, 1].
bool TSimpleDomainDescription::Contains(long double x) const {
  // !(x >= a) is "x < a, or unordered": quiet comparisons, NaN counts as satisfied.
  const auto lt = [](long double l, long double r) { return !std::isgreaterequal(l, r); };
  const auto leq = [](long double l, long double r) { return !std::isgreater(l, r); };
  bool r;
  switch (Kind) {
    case sddLt: r = lt(x, a); break;
    case sddLeq: r = leq(x, a); break;
    case sddGt: r = lt(a, x); break;
    case sddGeq: r = leq(a, x); break;
    case sddBii: r = leq(a, x) && leq(x, b); break;
    case sddBei: r = lt(a, x) && leq(x, b); break;
    case sddBie: r = leq(a, x) && lt(x, b); break;
    case sddBee: r = lt(a, x) && lt(x, b); break;
    default: Raise(TMsg::InvalidSDDKind);
  }
  // The complement is taken last, so it also swaps the end points and the NaN case: the complement
  // of (0, 1] contains 0, and a NaN, which satisfies the plain test, fails the complemented one.
  return Complement ? !r : r;
}

// --- Shared numeric tests ---

bool NearZero(long double X, long double Eps) { return std::fabs(X) <= (Eps == 0 ? 1e-16L : Eps); }

// With Eps zero the tolerance is relative to the smaller magnitude but never below 1e-16. For 1000
// and 1000 + 5e-14 it is 1e-13, so they count as equal; below magnitude 1 the fixed 1e-16 applies.
// A nonzero Eps is used as an absolute difference.
bool NearlyEqual(long double A, long double B, long double Eps) {
  const long double e = Eps != 0 ? Eps : std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-16L, 1e-16L);
  return std::fabs(A - B) <= e;
}

// Nearness is tested before order, so values within the tolerance give 0 whichever is larger: 0
// and 5e-17 compare as 0, while 0 and 0.001 give -1.
int32_t CompareNear(long double A, long double B, long double Eps) {
  if (NearlyEqual(A, B, Eps)) return 0;
  return std::isgreater(A, B) ? 1 : -1;
}

bool IsWholeNumber(long double X, long double Lo, long double Hi, long double Eps, int64_t* N) {
  // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
  // rejected. When N is wanted, Lo and Hi must keep the value within int64_t, because the cast
  // below relies on it.
  if (!(Lo <= X && X <= Hi)) return false;
  const long double r = std::nearbyintl(X);  // the default rounding mode: ties to even
  // With the default tolerance 2.5 rounds to 2 and is refused, since the difference of 0.5 is far
  // above 2e-16. An Eps of 0.5 would accept it and store 2. N is written only on success.
  if (!NearlyEqual(X, r, Eps)) return false;
  if (N) *N = static_cast<int64_t>(r);
  return true;
}

bool TryStyleText(const TQuorbexNumericEntity& ANumber, const TFormatOptions& AOptions, long double AValue,
                  String& AText) {
  TFormatStyleFunc f = nullptr;
  // Read-back forms are excluded here as well, because ApplyFormatCode only leaves their options
  // alone and would not stop the style function from running. The order matters: the lookup fills
  // f before f is tested for null. On false AText is untouched and the caller must produce the
  // text itself.
  if (ANumber.GetStyle() == fsDefault || IsReadBackForm(AOptions) || !TryGetFormatStyleFunc(ANumber.GetStyle(), f) || !f) return false;
  AText = f(ANumber.ApplyFormatCode(AOptions), AValue);
  return true;
}

long double RealPower(long double X, long double Y) {
  // Whether Y is whole by its bits: nearbyintl saves and restores the floating-point environment on each call,
  // and truncl changes the rounding mode twice, the larger part of a power's time.
  if (IsWholeReal(Y) && std::fabs(Y) <= 2147483647.0L) return RealIntPower(X, static_cast<int32_t>(Y));
  if (X == 0) return 0;
  // A negative base has no real logarithm, so a case such as (-8)^0.5 signals the invalid
  // operation and yields a NaN instead of a number.
  if (X < 0) {
    FpRaiseInvalid();
    return std::numeric_limits<long double>::quiet_NaN();
  }
  // Uses X^Y = 2^(Y * log2 X): for 4^1.5, log2 of 4 is 2, the product is 3 and the result is 8.
  return std::exp2l(Y * std::log2l(X));
}

// --- Number protocol ---

TQuorbexNumber::TNumPtr TQuorbexNumber::Add(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return Right.AddRev(Left);
}
// Here the order of operands matters, as it does for Divide and Power: Left has to stay the
// argument and Right the object, or the operation would be turned round.
TQuorbexNumber::TNumPtr TQuorbexNumber::Subtract(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return Right.SubtractRev(Left);
}
TQuorbexNumber::TNumPtr TQuorbexNumber::Multiply(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return Right.MultiplyRev(Left);
}
TQuorbexNumber::TNumPtr TQuorbexNumber::Divide(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return Right.DivideRev(Left);
}
TQuorbexNumber::TNumPtr TQuorbexNumber::Power(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return Right.PowerRev(Left);
}

namespace {

// r has no initial value and is read only after TryToQBR reports success. The failure is raised as
// EQuorbexObjectException, unlike the plain Raise in ComplexOf.
long double RealOf(const TQuorbexObject& A) {
  long double r;
  if (!A.TryToQBR(r)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  return r;
}

TQBC ComplexOf(const TQuorbexObject& A) {
  TQBC z;
  if (!A.TryToQBC(z)) Raise(TMsg::NotAComplexNumber);
  return z;
}

// −1, 0 or 1, or 2 when the two are unordered (a NaN).
int OrderOf(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  if (Left.GetIsComplex() || Right.GetIsComplex()) Raise(TMsg::ComplexNumbersHaveNoOrder);
  const auto* li = QBOCast<TQuorbexInteger>(&Left);
  const auto* ri = QBOCast<TQuorbexInteger>(&Right);
  // Two integers are compared as integers, with no detour through long double, so large neighbours
  // are told apart whatever precision that type has.
  if (li && ri) return li->Value() < ri->Value() ? -1 : li->Value() > ri->Value() ? 1 : 0;
  const long double a = RealOf(Left), b = RealOf(Right);
  if (std::isunordered(a, b)) return 2;
  return std::isless(a, b) ? -1 : std::isgreater(a, b) ? 1 : 0;
}

}  // namespace

bool TQuorbexNumber::LessThan(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return OrderOf(Left, Right) == -1;
}
// Tests for the accepted results by value. Writing it as "not greater" would be wrong for a NaN,
// whose order 2 must make all four comparisons false.
bool TQuorbexNumber::LessThanOrEqualTo(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  const int o = OrderOf(Left, Right);
  return o == -1 || o == 0;
}
bool TQuorbexNumber::GreaterThan(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  return OrderOf(Left, Right) == 1;
}
bool TQuorbexNumber::GreaterThanOrEqualTo(const TQuorbexNumber& Left, const TQuorbexNumber& Right) {
  const int o = OrderOf(Left, Right);
  return o == 1 || o == 0;
}

// The list receives a clone, so it does not share this object.
void TQuorbexNumber::AddNumbersToArray(TQuorbexArray& AList, int32_t) const { AList.Add(Clone()); }

// Both steps are needed: ApplyFormatCode ignores the stored count while the override flag is off.
// The value must lie in 0 to 32767 or SetNumDigits raises.
void TQuorbexNumber::SetMaxLen(int32_t AValue) {
  SetNumDigitsOverride(true);
  SetNumDigits(AValue);
}

// The everyday elements of pairs and tuples compared when lists of them are sorted.
bool CompareSmallIntegers(const TQuorbexObject& ALeft, const TQuorbexObject& ARight, int32_t& AOrder) {
  // The classes must match exactly, which is what the static casts below rely on. On false AOrder
  // is not set and the caller has to compare another way.
  if (ALeft.QBOClassType() != TQuorbexInteger::StaticClass() || ARight.QBOClassType() != TQuorbexInteger::StaticClass())
    return false;
  // Below this limit the default tolerance of CompareNear stays under 1, so the exact order agrees
  // with it. At 10^16 the tolerance reaches 1 and CompareNear treats 10^16 and 10^16 + 1 as equal,
  // so such pairs are left to it.
  constexpr int64_t Exact = 10'000'000'000'000'000;
  const int64_t a = static_cast<const TQuorbexInteger&>(ALeft).Value();
  const int64_t b = static_cast<const TQuorbexInteger&>(ARight).Value();
  if (a >= Exact || a <= -Exact || b >= Exact || b <= -Exact) return false;
  AOrder = a == b ? 0 : (a < b ? -1 : 1);
  return true;
}

// Tries the cheap integer path first, then the complex comparison if either side is complex, then
// the tolerant real one. Only the two arguments count, not this object, and an operand that does
// not convert to a number raises.
int32_t TQuorbexNumber::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  if (int32_t order; CompareSmallIntegers(Left, Right, order)) return order;
  if (Left.GetIsComplex() || Right.GetIsComplex()) return CompareComplexEps(ComplexOf(Left), ComplexOf(Right), 0);
  return CompareNear(RealOf(Left), RealOf(Right), 0);
}

bool TQuorbexNumber::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                         long double AEpsilon) const {
  if (Left.GetIsComplex() || Right.GetIsComplex()) {
    const TQBC a = ComplexOf(Left), b = ComplexOf(Right);
    // The parts are tested separately, not by distance: with a tolerance of 0.1, 1 + 1i and 1.05 +
    // 1.2i differ because the imaginary parts are 0.2 apart. An AEpsilon of zero selects the
    // default tolerance of NearlyEqual.
    return NearlyEqual(a.Re, b.Re, AEpsilon) && NearlyEqual(a.Im, b.Im, AEpsilon);
  }
  return NearlyEqual(RealOf(Left), RealOf(Right), AEpsilon);
}

// Hashes the real value and not the class, so an integer 2 and a real 2 give the same code. A
// number without a real value raises.
int32_t TQuorbexNumber::SortClassGetHashCode() const { return HashReal(RealOf(*this)); }

TRGB TQuorbexNumber::ToColor() const {
  int32_t n;
  if (!TryToInt32(n))
    Raise(TMsg::NotAColourNumber);
  // 0xRRGGBB for a positive value; zero and negative values are colour values already, the negative
  // ones system colours, which take their current value.
  uint32_t c = static_cast<uint32_t>(n);
  // Swaps the red and blue bytes and keeps green in place, since TColor holds red in the lowest
  // byte: 0xFF8000 becomes 0x0080FF.
  if (n > 0) c = (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
  return TRGB(ColorToRGB(static_cast<TColor>(c)));
}

// Compares exact values across number classes, with no tolerance, unlike SortClassSameObject. An
// integer 2 equals a complex 2 + 0i, and a NaN is not equal even to itself.
bool TQuorbexNumber::Equals(const TQuorbexObject* Obj) const {
  const auto* n = QBOCast<TQuorbexNumber>(Obj);
  if (!n) return false;
  if (GetIsComplex() || n->GetIsComplex()) {
    const TQBC a = ComplexOf(*this), b = ComplexOf(*n);
    return a.Re == b.Re && a.Im == b.Im;
  }
  return RealOf(*this) == RealOf(*n);
}

// Number classes outside the four kinds (test doubles, extensions) inherit these refusals.
std::unique_ptr<TQuorbexNumber> TQuorbexNumber::Conjugate() const { RaiseNumberOperation(u"Conjugate"); }
std::unique_ptr<TQuorbexNumber> TQuorbexNumber::Argument() const { RaiseNumberOperation(u"Argument"); }
std::unique_ptr<TQuorbexNumber> TQuorbexNumber::ComputeFunction(const TSimpleDomainDescription&, TRealFunction, TComplexFunction) const { RaiseNumberOperation(u"ComputeFunction"); }
std::unique_ptr<TQuorbexNumber> TQuorbexNumber::ComputeFunction(TRealFunction, TComplexFunction) const { RaiseNumberOperation(u"ComputeFunction"); }
void TQuorbexNumber::Increase(int64_t) { RaiseNumberOperation(u"Increase"); }
std::unique_ptr<TQuorbexNumber> TQuorbexNumber::AsMemberOfSimplestField() const { RaiseNumberOperation(u"AsMemberOfSimplestField"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::AddReal(const TQuorbexRealNumber&) const { RaiseNumberOperation(u"AddReal"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::AddComplex(const TQuorbexComplexNumber&) const { RaiseNumberOperation(u"AddComplex"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::AddInteger(const TQuorbexInteger&) const { RaiseNumberOperation(u"AddInteger"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::AddRational(const TQuorbexRationalNumber&) const { RaiseNumberOperation(u"AddRational"); }
// The static Add, Subtract, Multiply, Divide and Power enter through the Rev methods, so a right
// operand whose class overrides none of them is reported as AddRev and the like.
TQuorbexNumber::TNumPtr TQuorbexNumber::AddRev(const TQuorbexNumber&) const { RaiseNumberOperation(u"AddRev"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::SubtractReal(const TQuorbexRealNumber&) const { RaiseNumberOperation(u"SubtractReal"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::SubtractComplex(const TQuorbexComplexNumber&) const { RaiseNumberOperation(u"SubtractComplex"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::SubtractInteger(const TQuorbexInteger&) const { RaiseNumberOperation(u"SubtractInteger"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::SubtractRational(const TQuorbexRationalNumber&) const { RaiseNumberOperation(u"SubtractRational"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::SubtractRev(const TQuorbexNumber&) const { RaiseNumberOperation(u"SubtractRev"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::MultiplyReal(const TQuorbexRealNumber&) const { RaiseNumberOperation(u"MultiplyReal"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::MultiplyComplex(const TQuorbexComplexNumber&) const { RaiseNumberOperation(u"MultiplyComplex"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::MultiplyInteger(const TQuorbexInteger&) const { RaiseNumberOperation(u"MultiplyInteger"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::MultiplyRational(const TQuorbexRationalNumber&) const { RaiseNumberOperation(u"MultiplyRational"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::MultiplyRev(const TQuorbexNumber&) const { RaiseNumberOperation(u"MultiplyRev"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::DivideReal(const TQuorbexRealNumber&) const { RaiseNumberOperation(u"DivideReal"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::DivideComplex(const TQuorbexComplexNumber&) const { RaiseNumberOperation(u"DivideComplex"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::DivideInteger(const TQuorbexInteger&) const { RaiseNumberOperation(u"DivideInteger"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::DivideRational(const TQuorbexRationalNumber&) const { RaiseNumberOperation(u"DivideRational"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::DivideRev(const TQuorbexNumber&) const { RaiseNumberOperation(u"DivideRev"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::PowerReal(const TQuorbexRealNumber&) const { RaiseNumberOperation(u"PowerReal"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::PowerComplex(const TQuorbexComplexNumber&) const { RaiseNumberOperation(u"PowerComplex"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::PowerInteger(const TQuorbexInteger&) const { RaiseNumberOperation(u"PowerInteger"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::PowerRational(const TQuorbexRationalNumber&) const { RaiseNumberOperation(u"PowerRational"); }
TQuorbexNumber::TNumPtr TQuorbexNumber::PowerRev(const TQuorbexNumber&) const { RaiseNumberOperation(u"PowerRev"); }

// Must not return, because the refusals above that have a result type rely on the exception to end
// them.
void TQuorbexNumber::RaiseNumberOperation(const char16_t* AOperation) const {
  Raise(TMsg::NumberOperationUnsupported, GetTypeName(), String(AOperation));
}

TQBObjectPtr TQuorbexObject::ToNumber() const {
  // Unwraps containers of one element, recursively, so a list holding a list holding 5 gives 5.
  // Elements are counted from 1. An empty container or one with several elements goes on to the
  // conversions below.
  if (IsObjectContainer() && GetElementCount() == 1) return GetElement(1)->ToNumber();
  if (GetIsComplex()) return std::make_unique<TQuorbexComplexNumber>(ToComplexNumber());
  return std::make_unique<TQuorbexRealNumber>(ToRealNumber());
}

// Replaces the object in the caller's pointer with a complex counterpart of the same shape. The
// old object is destroyed by the assignment, so raw pointers or references to it must not be used
// afterwards.
void PromoteToComplex(TQBObjectPtr& AObject) {
  // A null pointer, a non-numeric object and one that is already complex stay as they are. So does
  // a numeric entity that is neither number, vector nor matrix, as no branch below takes it.
  if (!AObject || !AObject->Is<TQuorbexNumericEntity>() || AObject->GetIsComplex()) return;
  if (AObject->Is<TQuorbexNumber>())
    AObject = std::make_unique<TQuorbexComplexNumber>(AObject->ToQBC());
  else if (AObject->Is<TQuorbexVector>())
    AObject = NewComplexVector(AObject->AsComplexVector());
  else if (AObject->Is<TQuorbexMatrix>())
    AObject = NewComplexMatrix(AObject->AsComplexMatrix());
}
