// Exact fractions of two 64-bit integers, their decimal text, and the symbolic form A + B·Sym.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "QBNumFormat.h"
#include "QBString.h"

// Kept in lowest terms with a positive denominator by every arithmetic result; the fields are
// public, so a value built field by field may not be. 1/0 is the invalid value: arithmetic whose
// exact result does not fit returns it, and callers test valid() to fall back to reals.
struct TRationalNumber {
  int64_t Numerator = 0;
  int64_t Denominator = 1;

  constexpr TRationalNumber() = default;
  constexpr TRationalNumber(int64_t n) : Numerator(n), Denominator(1) {}
  // A real is never silently truncated into a rational; RealToRational is the conversion.
  template <std::floating_point F>
  TRationalNumber(F) = delete;
  // Brings the pair to normal form; a zero denominator raises.
  TRationalNumber(int64_t ANumerator, int64_t ADenominator);

  // Numerator / denominator in 80-bit arithmetic. Explicit, because an implicit conversion both
  // ways would make every mixed expression with an integer ambiguous.
  explicit operator long double() const;

  void ToSimplestForm();
  static TRationalNumber Power(const TRationalNumber& X, int64_t N);
  TRationalNumber inv() const;
  TRationalNumber sqr() const;
  TRationalNumber Abs() const;
  int32_t Sign() const;
  constexpr bool valid() const { return Denominator != 0; }
  [[noreturn]] static void ErrNoRep();

  String ToString(const TFormatOptions& AFormatOptions) const;
  // Self as a multiple of ASymbol ("2⋅π", "π/2", "(2/3)⋅π"); normalises Self first.
  String ToString(const TFormatOptions& AFormatOptions, StringView ASymbol);
  String ToDecimalString(const TFormatOptions& AFormatOptions) const;
  // "%d" or "%d/%d" in plain decimal: a debugging text.
  String str() const;

  friend TRationalNumber operator+(const TRationalNumber& X, const TRationalNumber& Y);
  friend TRationalNumber operator-(const TRationalNumber& X, const TRationalNumber& Y);
  friend TRationalNumber operator*(const TRationalNumber& X, const TRationalNumber& Y);
  friend TRationalNumber operator/(const TRationalNumber& X, const TRationalNumber& Y);
  friend TRationalNumber operator-(const TRationalNumber& X);
  // Compares normalised copies, so an operand with a zero denominator raises.
  friend bool operator==(const TRationalNumber& X, const TRationalNumber& Y);
};

inline constexpr TRationalNumber InvalidRationalNumber = [] {
  TRationalNumber r;
  r.Numerator = 1;
  r.Denominator = 0;
  return r;
}();

TRationalNumber MakeRational(int64_t ANumerator, int64_t ADenominator);
// At most 18 continued-fraction terms of x folded back into a fraction.
TRationalNumber RealToRational(long double x);

// Decimal digits of X, left to right. AMode 1: ACount digits after the point; 2: ACount
// significant digits (scientific); 3: ACount significant digits (positional). AFirstPos is the
// decimal exponent of the first digit, AFirstSig that of the first non-zero digit; both are
// 2147483647 when there is none. ARound rounds the last digit half away from zero; without
// AKeepZeros trailing zeros go and an exact expansion stops early.
void ExtractRationalDigits(const TRationalNumber& X, int32_t ACount, int32_t AMode, std::vector<int32_t>& ADigits,
                           int32_t& AFirstSig, int32_t& AFirstPos, bool ARound, bool AKeepZeros);
// The digits split at the point: AIntPart least significant first, AFracPart most significant first.
void RationalDigits(const TRationalNumber& X, int32_t ACount, int32_t AMode, std::vector<int32_t>& AIntPart,
                    std::vector<int32_t>& AFracPart, bool ARound, bool AKeepZeros);

// A + B·Sym for rationals A, B and a named constant Sym of value SymVal. An invalid form (A
// invalid) carries a plain real in SymVal.
struct TSimpleSymbolicForm {
  TRationalNumber A;
  TRationalNumber B;
  String Sym;
  long double SymVal = 0;

  TSimpleSymbolicForm() = default;
  TSimpleSymbolicForm(const TRationalNumber& AA, const TRationalNumber& AB, StringView ASym, long double ASymVal);
  TSimpleSymbolicForm(int64_t pA, int64_t qA, int64_t pB, int64_t qB, StringView ASym, long double ASymVal);
  TSimpleSymbolicForm(const TRationalNumber& AA);
  TSimpleSymbolicForm(int64_t pA, int64_t qA);
  TSimpleSymbolicForm(const TRationalNumber& AB, StringView ASym, long double ASymVal);
  TSimpleSymbolicForm(int64_t pB, int64_t qB, StringView ASym, long double ASymVal);
  static TSimpleSymbolicForm CreateInvalid(long double Val);

  // Valid: A + B·SymVal; invalid: SymVal.
  explicit operator long double() const;

  bool valid() const { return A.valid() && B.valid(); }
  void MakeInvalid() { A.Denominator = 0; }
  // "1 + 2⋅π", "1/2 − π/3"; the empty text for an invalid form.
  String ToString(const TFormatOptions& AFormatOptions) const;
  String str() const;
  String sstr() const;

  friend TSimpleSymbolicForm operator+(const TRationalNumber& X, const TSimpleSymbolicForm& Y);
  friend TSimpleSymbolicForm operator*(const TRationalNumber& X, const TSimpleSymbolicForm& Y);
};
