// The names of the norm types and their parser (the numeric entity itself lives with the value base class).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "QBObjectBase.h"

String NormTypeName(TNormType AType);
String NormTypeShortName(TNormType AType);
// Short name first, then long name, ignoring the case of A to Z; the first type that matches wins.
TNormType ParseNormType(const String& AName);

// The shape of a simple real domain: a half-line or an interval, ends open (e) or closed (i).
enum TSDDKind : uint8_t { sddLt, sddLeq, sddGt, sddGeq, sddBii, sddBei, sddBie, sddBee };

// The real domain of a function of one real argument; outside it the function is computed in the complex plane.
struct TSimpleDomainDescription {
  long double a = 0;
  long double b = 0;
  TSDDKind Kind = sddLt;
  bool Complement = false;
  // A NaN satisfies every comparison, so it lies in every shape.
  bool Contains(long double x) const;
};

// A non-complex number, vector or matrix becomes its complex twin; anything else stays.
void PromoteToComplex(TQBObjectPtr& AObject);

// |X| ≤ Eps, or 1e-16 when Eps is 0.
bool NearZero(long double X, long double Eps);
// |A − B| ≤ Eps, or with Eps 0 the larger of min(|A|, |B|)·1e-16 and 1e-16.
bool NearlyEqual(long double A, long double B, long double Eps);
// 0 when nearly equal, else 1 when A > B, else −1 (also for NaN).
int32_t CompareNear(long double A, long double B, long double Eps);
// Two integers below 10^16 in size, within CompareNear's tolerance only when equal: AOrder is their order (as
// CompareObjects gives it) and the answer true; false for any other pair.
bool CompareSmallIntegers(const TQuorbexObject& ALeft, const TQuorbexObject& ARight, int32_t& AOrder);
// Lo ≤ X ≤ Hi and X nearly equal to its nearest integer (ties to even), given in N.
bool IsWholeNumber(long double X, long double Lo, long double Hi, long double Eps, int64_t* N = nullptr);
inline constexpr long double Whole64Lo = -9223372036854775807.0L, Whole64Hi = 9223372036854775806.0L;
inline constexpr long double Whole32Lo = -2147483647.0L, Whole32Hi = 2147483646.0L;
// X^Y for every real result of a power: square-and-multiply for whole |Y| ≤ 2^31 − 1.
long double RealPower(long double X, long double Y);
// Whether X == truncl(X) (a whole number or an infinity, not a NaN), by the bits of the 80-bit format: truncl
// compiles to two changes of the x87 rounding mode, dearer than a power's own work.
inline bool IsWholeReal(long double X) {
  static_assert(std::numeric_limits<long double>::digits == 64, "the 80-bit extended format");
  uint64_t significand;
  uint16_t exponent;
  std::memcpy(&significand, &X, sizeof significand);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&X) + sizeof significand, sizeof exponent);
  const int32_t e = static_cast<int32_t>(exponent & 0x7FFF) - 16383;
  if (e == 16384) return (significand << 1) == 0;  // ∞ is its own truncation, a NaN none
  if (e >= 63) return true;
  if (e < 0) return significand == 0;  // zeros; every other number below 1 has a fraction
  // The bits below the binary point: the 63 − e lowest.
  return (significand << (e + 1)) == 0;
}
// The integers' exact range: a sum or difference is exact when both operands lie within the guards, a product
// when its real estimate does, a power when square-and-multiply stays within 2^62 − 1 (|n|^k in AResult, False
// beyond). Outside, the integer routines give the real result instead.
inline constexpr int64_t IntegerSumGuardLo = -4611686018427387903, IntegerSumGuardHi = 4611686018427387902;
inline bool IntegerSumIsExact(int64_t A, int64_t B) {
  return A >= IntegerSumGuardLo && A <= IntegerSumGuardHi && B >= IntegerSumGuardLo && B <= IntegerSumGuardHi;
}
inline bool IntegerProductIsExact(long double AEstimate) {
  return AEstimate >= -4611686018427387904.0L && AEstimate <= 4611686018427387903.5L;
}
bool ExactIntegerPower(int64_t N, uint64_t K, int64_t& AResult);
// Whether a real exponent takes a negative base's power into the complex plane: the exponent is not whole,
// within the 32-bit range for an integer base and the 64-bit range for a real one.
inline bool PowerLeavesReals(long double ABase, long double AExponent, bool AIntegerBase) {
  return ABase < 0 && !(AIntegerBase ? IsWholeNumber(AExponent, Whole32Lo, Whole32Hi, 0)
                                     : IsWholeNumber(AExponent, Whole64Lo, Whole64Hi, 0));
}
// The sum or product of numbers taken one at a time, as the aggregates of a list of numbers fold them: exact while
// every member is an integer and the wrapped exact result still agrees with the real one, else real, or complex
// once a member is. A sum over a range folds its values as they come, without the list.
class TNumberFold {
 public:
  explicit TNumberFold(bool AProduct)
      : FProduct(AProduct), FReal(AProduct ? 1 : 0), FComplex(AProduct ? 1 : 0, 0), FExact(AProduct ? 1 : 0) {}
  void Add(const TQuorbexNumber& AMember);
  void AddInteger(int64_t N) {
    // Unsigned, so that an overflow wraps round instead of being undefined.
    const uint64_t v = static_cast<uint64_t>(N);
    if (FAllIntegers) FExact = FProduct ? FExact * v : FExact + v;
    const long double x = static_cast<long double>(N);
    FReal = FProduct ? FReal * x : FReal + x;
  }
  void AddReal(long double X) {
    FAllIntegers = false;
    FReal = FProduct ? FReal * X : FReal + X;
  }
  std::unique_ptr<TQuorbexNumber> Result() const;

 private:
  bool FProduct, FAllIntegers = true;
  long double FReal;
  TQBC FComplex;
  uint64_t FExact;
};
// The text of a number shown in a display style (month, weekday, instrument); false for the default style.
bool TryStyleText(const TQuorbexNumericEntity& ANumber, const TFormatOptions& AOptions, long double AValue,
                  String& AText);

// The declarations every number class shares: its grid row, conversions and texts.
// The numeric-entity operations of the exact numbers: their signs are exact, tolerances ignored.
#define QB_EXACT_NUMBER_OPS                                                                                   \
  TQBObjectPtr RealPart() const override;                                                                     \
  TQBObjectPtr ImaginaryPart() const override;                                                                \
  TQBObjectPtr Square() const override;                                                                       \
  long double Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const override;               \
  TQBObjectPtr NormSquared() const override;                                                                  \
  TQBObjectPtr Inverse() const override;                                                                      \
  TQBObjectPtr ScaledBy(long double AFactor) const override;                                                  \
  bool IsPositive(double) const override { return Sign() > 0; }                                               \
  bool IsNonNegative(double) const override { return Sign() >= 0; }                                           \
  bool IsNegative(double) const override { return Sign() < 0; }                                               \
  bool IsNonPositive(double) const override { return Sign() <= 0; }                                           \
  bool IsZero(double) const override { return Sign() == 0; }                                                  \
  bool IsNonZero(double) const override { return Sign() != 0; }                                               \
  bool ToBoolean() const override { return Sign() != 0; }                                                     \
  uint64_t GetMemorySize() const override;

#define QB_NUMBER_CLASS_MEMBERS                                                                               \
  TNumPtr AddReal(const TQuorbexRealNumber& R) const override;                                                \
  TNumPtr AddComplex(const TQuorbexComplexNumber& R) const override;                                          \
  TNumPtr AddInteger(const TQuorbexInteger& R) const override;                                                \
  TNumPtr AddRational(const TQuorbexRationalNumber& R) const override;                                        \
  TNumPtr AddRev(const TQuorbexNumber& L) const override;                                                     \
  TNumPtr SubtractReal(const TQuorbexRealNumber& R) const override;                                           \
  TNumPtr SubtractComplex(const TQuorbexComplexNumber& R) const override;                                     \
  TNumPtr SubtractInteger(const TQuorbexInteger& R) const override;                                           \
  TNumPtr SubtractRational(const TQuorbexRationalNumber& R) const override;                                   \
  TNumPtr SubtractRev(const TQuorbexNumber& L) const override;                                                \
  TNumPtr MultiplyReal(const TQuorbexRealNumber& R) const override;                                           \
  TNumPtr MultiplyComplex(const TQuorbexComplexNumber& R) const override;                                     \
  TNumPtr MultiplyInteger(const TQuorbexInteger& R) const override;                                           \
  TNumPtr MultiplyRational(const TQuorbexRationalNumber& R) const override;                                   \
  TNumPtr MultiplyRev(const TQuorbexNumber& L) const override;                                                \
  TNumPtr DivideReal(const TQuorbexRealNumber& R) const override;                                             \
  TNumPtr DivideComplex(const TQuorbexComplexNumber& R) const override;                                       \
  TNumPtr DivideInteger(const TQuorbexInteger& R) const override;                                             \
  TNumPtr DivideRational(const TQuorbexRationalNumber& R) const override;                                     \
  TNumPtr DivideRev(const TQuorbexNumber& L) const override;                                                  \
  TNumPtr PowerReal(const TQuorbexRealNumber& R) const override;                                              \
  TNumPtr PowerComplex(const TQuorbexComplexNumber& R) const override;                                        \
  TNumPtr PowerInteger(const TQuorbexInteger& R) const override;                                              \
  TNumPtr PowerRational(const TQuorbexRationalNumber& R) const override;                                      \
  TNumPtr PowerRev(const TQuorbexNumber& L) const override;                                                   \
  TNumPtr Conjugate() const override;                                                                         \
  TNumPtr Argument() const override;                                                                          \
  TNumPtr ComputeFunction(const TSimpleDomainDescription& ARealDomain, TRealFunction ARealFcn,                \
                          TComplexFunction AComplexFcn) const override;                                       \
  TNumPtr ComputeFunction(TRealFunction ARealFcn, TComplexFunction AComplexFcn) const override;               \
  void Increase(int64_t AAmount) override;                                                                    \
  TNumPtr AsMemberOfSimplestField() const override;                                                           \
  TQBObjectPtr UnaryMinus() const override;                                                                   \
  TQBObjectPtr Abs() const override;                                                                          \
  bool TryToQBI(int64_t& AValue) const override;                                                              \
  bool TryToInt32(int32_t& AValue) const override;                                                            \
  bool TryToInt64(int64_t& AValue) const override { return TryToQBI(AValue); }                                \
  bool TryToRat(TRationalNumber& AValue) const override;                                                      \
  bool TryToQBR(long double& AValue) const override;                                                          \
  bool TryToQBC(TQBC& AValue) const override;                                                                 \
  int64_t ToInteger() const override;                                                                         \
  TRationalNumber ToRationalNumber() const override;                                                          \
  long double ToRealNumber() const override;                                                                  \
  TQBC ToComplexNumber() const override;                                                                      \
  TRealVector ToRealVector() const override;                                                                  \
  TComplexVector ToComplexVector() const override;                                                            \
  TRealMatrix ToRealMatrix() const override;                                                                  \
  TComplexMatrix ToComplexMatrix() const override;                                                            \
  String ToString() const override;                                                                           \
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;

class TQuorbexInteger : public TQuorbexNumber {
  QBO_CLASS(TQuorbexInteger, TQuorbexNumber)
 public:
  explicit TQuorbexInteger(int64_t AValue = 0) : FValue(AValue) {}
  // Keeps the format code of a numeric source; a value that is no 64-bit integer raises.
  explicit TQuorbexInteger(const TQuorbexObject& AObject);
  int64_t Value() const { return FValue; }
  int32_t Sign() const { return FValue > 0 ? 1 : FValue < 0 ? -1 : 0; }
  QB_NUMBER_CLASS_MEMBERS
  QB_EXACT_NUMBER_OPS
  String ExplainedOutput(const TFormatOptions& AOptions) const override;
  bool Equals(const TQuorbexObject* Obj) const override;
  // The number's hash of its real value, without asking for it through the conversions.
  int32_t SortClassGetHashCode() const override;
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;

 private:
  int64_t FValue;
};

class TQuorbexRationalNumber : public TQuorbexNumber {
  QBO_CLASS(TQuorbexRationalNumber, TQuorbexNumber)
 public:
  TQuorbexRationalNumber() = default;
  explicit TQuorbexRationalNumber(const TRationalNumber& AValue);
  explicit TQuorbexRationalNumber(const TQuorbexObject& AObject);
  const TRationalNumber& Value() const { return FValue; }
  int32_t Sign() const { return FValue.Numerator > 0 ? 1 : FValue.Numerator < 0 ? -1 : 0; }
  QB_NUMBER_CLASS_MEMBERS
  QB_EXACT_NUMBER_OPS
  String ExplainedOutput(const TFormatOptions& AOptions) const override;
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;

 private:
  TRationalNumber FValue;
};

// The numeric-entity operations of the inexact numbers.
#define QB_INEXACT_NUMBER_OPS \
  TQBObjectPtr RealPart() const override;                                                                      \
  TQBObjectPtr ImaginaryPart() const override;                                                                 \
  TQBObjectPtr Square() const override;                                                                        \
  long double Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const override;                \
  TQBObjectPtr NormSquared() const override;                                                                   \
  TQBObjectPtr Inverse() const override;                                                                       \
  TQBObjectPtr ScaledBy(long double AFactor) const override;                                                   \
  bool IsZero(double Eps) const override;                                                                      \
  bool IsNonZero(double Eps) const override;                                                                   \
  void Defuzz(double Eps) override;                                                                            \
  bool ToBoolean() const override;                                                                             \
  uint64_t GetMemorySize() const override;

class TQuorbexRealNumber : public TQuorbexNumber {
  QBO_CLASS(TQuorbexRealNumber, TQuorbexNumber)
 public:
  explicit TQuorbexRealNumber(long double AValue = 0) : FValue(AValue) {}
  explicit TQuorbexRealNumber(const TQuorbexObject& AObject);
  long double Value() const { return FValue; }
  QB_NUMBER_CLASS_MEMBERS
  QB_INEXACT_NUMBER_OPS
  String ExplainedOutput(const TFormatOptions& AOptions) const override;
  String ToSpeech() const override;
  bool IsPositive(double Eps) const override;
  bool IsNonNegative(double Eps) const override;
  bool IsNegative(double Eps) const override;
  bool IsNonPositive(double Eps) const override;
  // The 10 bytes of the 80-bit real.
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;

 private:
  long double FValue;
};

class TQuorbexComplexNumber : public TQuorbexNumber {
  QBO_CLASS(TQuorbexComplexNumber, TQuorbexNumber)
 public:
  TQuorbexComplexNumber() = default;
  explicit TQuorbexComplexNumber(const TQBC& AValue) : FValue(AValue) {}
  explicit TQuorbexComplexNumber(const TQuorbexObject& AObject);
  const TQBC& Value() const { return FValue; }
  QB_NUMBER_CLASS_MEMBERS
  QB_INEXACT_NUMBER_OPS
  bool GetIsComplex() const override { return true; }
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;
  int32_t SortClassGetHashCode() const override;

 private:
  TQBC FValue;
  mutable uint8_t FBinary[20] = {};
};

// The common *Rev methods: Right's class chooses Left's method.
#define QB_NUMBER_REV_METHODS(Cls, Kind)                                                              \
  TQuorbexNumber::TNumPtr Cls::AddRev(const TQuorbexNumber& L) const { return L.Add##Kind(*this); }           \
  TQuorbexNumber::TNumPtr Cls::SubtractRev(const TQuorbexNumber& L) const { return L.Subtract##Kind(*this); } \
  TQuorbexNumber::TNumPtr Cls::MultiplyRev(const TQuorbexNumber& L) const { return L.Multiply##Kind(*this); } \
  TQuorbexNumber::TNumPtr Cls::DivideRev(const TQuorbexNumber& L) const { return L.Divide##Kind(*this); }     \
  TQuorbexNumber::TNumPtr Cls::PowerRev(const TQuorbexNumber& L) const { return L.Power##Kind(*this); }
