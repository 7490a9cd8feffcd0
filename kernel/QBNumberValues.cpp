// The per-value format code of the numeric entity, its refusing numeric operations and the norm type names.
#include "QBNumberValues.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"

namespace {

// Holds the display settings a numeric value carries with it, and overlays them on the caller's
// format options. The setters check a range and write one field of the format code;
// ApplyFormatCode reads the fields back into a copy of the options. The arithmetic and sign
// operations defined here throw an error that names the value's type. Norm names come from a table
// indexed by the norm type, and the domain description tests a real number against its bounds.
struct TNormNames {
  const char16_t* Long;
  const char16_t* Short;
};
// The enum value is the index, so the entries must stand in the order of TNormType, from
// ntEuclidean to ntSpectral.
constexpr TNormNames NormNames[] = {
    {u"Euclidean norm", u"Euclidean"}, {u"Frobenius norm", u"Frobenius"}, {u"p-norm", u"p"},
    {u"max norm", u"max"},             {u"sum norm", u"sum"},             {u"k-norm", u"k"},
    {u"max column sum norm", u"max column sum"}, {u"max row sum norm", u"max row sum"},
    {u"spectral norm", u"spectral"}};

// Only a to z change: 'a' (97) becomes 'A' (65). Accented letters pass unchanged, so they must
// match exactly, whatever the locale.
char16_t UpperAZ(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameTextAZ(const String& A, const char16_t* B) {
  const String b(B);
  if (A.size() != b.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (UpperAZ(A[i]) != UpperAZ(b[i])) return false;
  return true;
}

}  // namespace

String NormTypeName(TNormType AType) { return NormNames[AType].Long; }
String NormTypeShortName(TNormType AType) { return NormNames[AType].Short; }

// Whole names are compared, so "max" gives the max norm even though "max column sum" begins with
// it. A name that matches no entry throws EUnknownIdentifier.
TNormType ParseNormType(const String& AName) {
  for (int t = ntEuclidean; t <= ntSpectral; ++t)
    if (SameTextAZ(AName, NormNames[t].Short) || SameTextAZ(AName, NormNames[t].Long))
      return static_cast<TNormType>(t);
  throw EUnknownIdentifier(Format(u"Unknown norm type \"%s\".", AName));
}

// Takes over only the format code, and only when the source is itself numeric; another kind of
// object contributes nothing.
TQuorbexNumericEntity::TQuorbexNumericEntity(const TQuorbexObject& AObject) {
  if (const auto* e = QBOCast<TQuorbexNumericEntity>(&AObject)) FFormatCode = e->FFormatCode;
}

// The upper limit 32767 equals the field's mask 0x7FFF, so no accepted value loses bits. Raising
// the limit needs a wider field.
void TQuorbexNumericEntity::SetNumDigits(int32_t AValue) {
  if (AValue < 0 || AValue > 32767) throw EQuorbexObjectException(Format(u"Invalid number of digits %d.", AValue));
  SetField(0, 0x7FFF, static_cast<uint64_t>(AValue));
}

// Zero is accepted besides 2 to 36 and stands for no base of its own: ApplyFormatCode then keeps
// the base of the options.
void TQuorbexNumericEntity::SetNumberBase(int32_t AValue) {
  if (AValue != 0 && (AValue < 2 || AValue > 36))
    throw EQuorbexObjectException(Format(u"Invalid number base %d.", AValue));
  SetField(16, 0x3F, static_cast<uint64_t>(AValue));
}

void TQuorbexNumericEntity::SetDigitGrouping(int32_t AValue) {
  if (AValue < 0 || AValue > 127)
    throw EQuorbexObjectException(Format(u"Invalid digit grouping size %d.", AValue));
  SetField(32, 0x7F, static_cast<uint64_t>(AValue));
}

void TQuorbexNumericEntity::SetMinLength(int32_t AValue) {
  if (AValue < 0 || AValue > 255) throw EQuorbexObjectException(Format(u"Invalid minimum length %d.", AValue));
  SetField(48, 0xFF, static_cast<uint64_t>(AValue));
}

// The casts to narrower types rely on the ranges the setters enforce, for example at most 36 for
// the base and 255 for the minimum length.
TFormatOptions TQuorbexNumericEntity::ApplyFormatCode(const TFormatOptions& AOptions) const {
  TFormatOptions R = AOptions;
  if (GetNumDigitsOverride()) R.Numbers.NumDigits = static_cast<uint16_t>(GetNumDigits());
  if (GetNumberBase() > 0) R.Numbers.Base = static_cast<uint8_t>(GetNumberBase());
  if (GetDigitGroupingOverride()) {
    // A value has one grouping size, which replaces both the integer and the fractional size of
    // the options.
    R.Numbers.IntGrouping = static_cast<uint8_t>(GetDigitGrouping());
    R.Numbers.FracGrouping = static_cast<uint8_t>(GetDigitGrouping());
  }
  if (GetNumberFormatOverride()) R.Numbers.NumberFormat = GetNumberFormat();
  if (GetPrettyExpOverride()) R.Numbers.PrettyExp = GetPrettyExp();
  // The minimum length does not replace the option; the larger one wins. With 8 in the options and
  // 5 in the value the result is 8.
  R.Numbers.MinLength = static_cast<uint8_t>(std::max<int32_t>(AOptions.Numbers.MinLength, GetMinLength()));
  return R;
}

// RaiseObjectError puts the type name into the text and throws, so this and the similar operations
// below need no return value.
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
// The message names the norm as well as the type, so it is formatted here instead of by
// RaiseObjectError.
long double TQuorbexNumericEntity::Norm(TNormType AType, int32_t, const TObjProc&) const {
  throw EQuorbexObjectException(
      Format(u"Cannot compute %s of an object of type \"%s\".", NormTypeName(AType), GetTypeName()));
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
void TQuorbexNumericEntity::RaiseNoSign() const {
  RaiseObjectError(u"Cannot determine the sign of an object of type \"%s\".");
}
// The six sign tests share one error and ignore their argument.
bool TQuorbexNumericEntity::IsPositive(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonNegative(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNegative(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonPositive(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsZero(double) const { RaiseNoSign(); }
bool TQuorbexNumericEntity::IsNonZero(double) const { RaiseNoSign(); }

// The half-lines use only a; the intervals use both bounds. With sddBei, a = 0 and b = 1, the
// number 0 lies outside and 1 inside. Complement is applied last, so a NaN, which passes every
// comparison, lies outside a complemented domain.
bool TSimpleDomainDescription::Contains(long double x) const {
  // !(x >= a) is "x < a, or unordered": quiet comparisons, NaN counts as satisfied.
  const auto lt = [](long double l, long double r) { return !std::isgreaterequal(l, r); };
  const auto leq = [](long double l, long double r) { return !std::isgreater(l, r); };
  bool r;
  switch (Kind) {
    // The four half-line cases need only two comparisons: x > a is written as lt(a, x), which also
    // keeps the NaN rule.
    case sddLt: r = lt(x, a); break;
    case sddLeq: r = leq(x, a); break;
    case sddGt: r = lt(a, x); break;
    case sddGeq: r = leq(a, x); break;
    case sddBii: r = leq(a, x) && leq(x, b); break;
    case sddBei: r = lt(a, x) && leq(x, b); break;
    case sddBie: r = leq(a, x) && lt(x, b); break;
    case sddBee: r = lt(a, x) && lt(x, b); break;
    default: throw EKernelException(u"Invalid SDD kind.");
  }
  return Complement ? !r : r;
}
