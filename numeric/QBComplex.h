// Complex number of two 80-bit reals: arithmetic, the elementary complex functions, the power and text parsing.
//
// Floating-point faults (division by a complex zero, the logarithm of zero, an overflowing exponential or
// product, a rounding outside the 64-bit range) go through the thread's FP mode: they raise in worker
// mode and leave the IEEE result in GUI mode.
#pragma once

#include <cmath>

#include "QBString.h"

struct TQBC {
  long double Re = 0;
  long double Im = 0;

  constexpr TQBC() = default;
  constexpr TQBC(long double re, long double im = 0) : Re(re), Im(im) {}

  constexpr TQBC operator+() const { return *this; }
  constexpr TQBC operator-() const { return TQBC(-Re, -Im); }

  long double Modulus() const;
  long double Argument() const;
  constexpr TQBC Conjugate() const { return TQBC(Re, -Im); }
  TQBC Sqr() const;
  long double ModSqr() const;
  TQBC Inverse() const;
  bool IsReal() const;
  // In place: a part inside the 64-bit range that lies within Eps of its rounded value becomes that value.
  TQBC& Defuzz(double Eps);
  // The screen text under the default format options.
  String pstr() const;
  // "(Re, Im)" with 18 significant digits in the process's number settings; for debugging.
  String str() const;
};

namespace QBComplexDetail {
// Called when an arithmetic result is not finite: from finite operands that is the platform's overflow.
void CheckArithmetic(const TQBC& r, const TQBC& a, const TQBC& b);
inline bool Finite(const TQBC& z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }
}  // namespace QBComplexDetail

inline TQBC operator+(const TQBC& z1, const TQBC& z2) {
  const TQBC r(z1.Re + z2.Re, z1.Im + z2.Im);
  if (!QBComplexDetail::Finite(r)) [[unlikely]]
    QBComplexDetail::CheckArithmetic(r, z1, z2);
  return r;
}

inline TQBC operator-(const TQBC& z1, const TQBC& z2) {
  const TQBC r(z1.Re - z2.Re, z1.Im - z2.Im);
  if (!QBComplexDetail::Finite(r)) [[unlikely]]
    QBComplexDetail::CheckArithmetic(r, z1, z2);
  return r;
}

inline TQBC operator*(const TQBC& z1, const TQBC& z2) {
  const TQBC r(z1.Re * z2.Re - z1.Im * z2.Im, z1.Re * z2.Im + z1.Im * z2.Re);
  if (!QBComplexDetail::Finite(r)) [[unlikely]]
    QBComplexDetail::CheckArithmetic(r, z1, z2);
  return r;
}

// No scaling: e = c² + d² is formed directly; a zero divisor is the platform's division by zero.
TQBC operator/(const TQBC& z1, const TQBC& z2);

// |z| as L·√(1 + (s/L)²) of the larger part L and the smaller s, no square overflowing: abs's value, which the
// compiled loop bodies take too.
long double ScaledModulus(const TQBC& z);

// Exact equality of both parts (a NaN part is never equal).
inline bool operator==(const TQBC& z1, const TQBC& z2) { return z1.Re == z2.Re && z1.Im == z2.Im; }

// Each part rounded (ties to even) or truncated through a 64-bit integer; outside that range the
// platform's invalid operation (in GUI mode the part becomes the integer indefinite, -2^63).
TQBC Round(const TQBC& z);
TQBC Trunc(const TQBC& z);

// The elementary functions bound by the function library.
TQBC cexp(const TQBC& z);
TQBC cln(const TQBC& z);
TQBC clog(const TQBC& z);
TQBC csqrt(const TQBC& z);
TQBC csin(const TQBC& z);
TQBC ccos(const TQBC& z);
TQBC ctan(const TQBC& z);
TQBC ccot(const TQBC& z);
TQBC csec(const TQBC& z);
TQBC ccsc(const TQBC& z);
TQBC carcsin(const TQBC& z);
TQBC carccos(const TQBC& z);
TQBC carctan(const TQBC& z);
TQBC carccot(const TQBC& z);
TQBC carcsec(const TQBC& z);
TQBC carccsc(const TQBC& z);
TQBC csinh(const TQBC& z);
TQBC ccosh(const TQBC& z);
TQBC ctanh(const TQBC& z);
TQBC ccoth(const TQBC& z);
TQBC csech(const TQBC& z);
TQBC ccsch(const TQBC& z);
TQBC carcsinh(const TQBC& z);
TQBC carccosh(const TQBC& z);
TQBC carctanh(const TQBC& z);
TQBC carccoth(const TQBC& z);
TQBC carcsech(const TQBC& z);
TQBC carccsch(const TQBC& z);
TQBC csinc(const TQBC& z);

// z raised to w; a zero base with a non-positive real exponent raises EMathException.
TQBC cpow(const TQBC& z, const TQBC& w);

// Parses sums of real and imaginary terms ("3 - 4i", "2i + 1", "-j"); Z is unchanged on failure.
// With ASignRequired every term must start with "+" or "-" (outside callers pass false).
bool TryParseComplex(StringView S, TQBC& Z, bool ASignRequired = false);
