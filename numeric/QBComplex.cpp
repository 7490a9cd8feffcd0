// Complex arithmetic, the elementary complex functions, the complex power and the parser of complex text.
#include "QBComplex.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <numbers>
#include <vector>

#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBNumFormat.h"
#include "QBNumUtils.h"
#include "QBTrigonometry.h"

namespace {

using TQBR = long double;

constexpr TQBR kPi = std::numbers::pi_v<long double>;
constexpr TQBR kInvLn10 = 0.434294481903251827651128918916605082294L;
constexpr TQBC kI(0, 1);
constexpr TQBC kMinusI(0, -1);
constexpr TQBC kHalfI(0, 0.5L);
constexpr TQBC kPowersOfI[4] = {TQBC(1, 0), TQBC(0, 1), TQBC(-1, 0), TQBC(0, -1)};
constexpr TQBC kOne(1, 0);
constexpr TQBC kTwo(2, 0);
// e^x overflows the 80-bit range beyond ln(LDBL_MAX).
const TQBR kExpLimit = std::log(LDBL_MAX);
const TQBR kHalfExpLimit = kExpLimit / 2;

// Real helpers with the faults of the platform's unmasked operations ------------------------------

TQBR RDiv(TQBR a, TQBR b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a))
      FpRaiseInvalid();
    else
      FpRaiseZeroDivide();
  }
  return a / b;
}

TQBR ROverflowChecked(TQBR r, TQBR x) {
  if (std::isinf(r) && std::isfinite(x)) FpRaiseOverflow();
  return r;
}

TQBR RExp(TQBR x) { return ROverflowChecked(std::exp(x), x); }

TQBR RPower(TQBR x, TQBR y) {
  const TQBR r = std::pow(x, y);
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) FpRaiseOverflow();
  return r;
}

TQBR Frac(TQBR x) { return x - std::trunc(x); }

// The complex exponential and principal logarithm ------------------------------------------------

TQBC Exp(const TQBC& z) {
  const TQBR e = RExp(z.Re);
  if (std::isinf(z.Im)) FpRaiseInvalid();
  return TQBC(e * TrigCos(z.Im), e * TrigSin(z.Im));
}

TQBC Ln(const TQBC& z) {
  const TQBR m = std::hypot(z.Re, z.Im);
  if (m == 0) FpRaiseZeroDivide();
  return TQBC(std::log(m), std::atan2(z.Im, z.Re));
}

constexpr TQBC MulI(const TQBC& z) { return TQBC(-z.Im, z.Re); }

// The four exponential quotients behind tan/tanh, cot/coth, sec/sech and csc/csch, with u the full
// exponent. While the unscaled division can take e^u they are the plain formulas; beyond that (|e^u|²
// would overflow) the same quotient is taken with e^(−u) (or e^u), so the result is its finite limit
// rather than an overflow.

// (e^u − 1)/(e^u + 1)
TQBC TanhQuotient(const TQBC& u) {
  if (std::isgreater(u.Re, kHalfExpLimit)) {
    const TQBC e = Exp(-u);
    return (kOne - e) / (kOne + e);
  }
  const TQBC e = Exp(u);
  return (e - kOne) / (e + kOne);
}

// (e^u + 1)/(e^u − 1)
TQBC CothQuotient(const TQBC& u) {
  if (std::isgreater(u.Re, kHalfExpLimit)) {
    const TQBC e = Exp(-u);
    return (kOne + e) / (kOne - e);
  }
  const TQBC e = Exp(u);
  return (e + kOne) / (e - kOne);
}

// N/(e^u + e^−u)
TQBC SechQuotient(const TQBC& u, const TQBC& N) {
  if (std::isgreater(u.Re, kHalfExpLimit)) return N * Exp(-u) / (kOne + Exp(-(u + u)));
  if (std::isless(u.Re, -kHalfExpLimit)) return N * Exp(u) / (Exp(u + u) + kOne);
  return N / (Exp(u) + Exp(-u));
}

// N/(e^u − e^−u)
TQBC CschQuotient(const TQBC& u, const TQBC& N) {
  if (std::isgreater(u.Re, kHalfExpLimit)) return N * Exp(-u) / (kOne - Exp(-(u + u)));
  if (std::isless(u.Re, -kHalfExpLimit)) return N * Exp(u) / (Exp(u + u) - kOne);
  return N / (Exp(u) - Exp(-u));
}

// Real tanh and coth by their exponential formulas; beyond the exponential's range the value is ±1.
TQBR RealTanh(TQBR x) {
  if (std::isgreater(std::fabs(x), kExpLimit)) return std::copysign(1.0L, x);
  const TQBR a = std::exp(x), b = std::exp(-x);
  return (a - b) / (a + b);
}

TQBR RealCoth(TQBR x) {
  if (std::isgreater(std::fabs(x), kExpLimit)) return std::copysign(1.0L, x);
  const TQBR a = std::exp(x), b = std::exp(-x);
  return RDiv(a + b, a - b);
}

// Rounds or truncates one part through a 64-bit integer.
TQBR Through64(TQBR integral) {
  if (!(std::isgreaterequal(integral, -0x1p63L) && std::isless(integral, 0x1p63L))) {
    FpRaiseInvalid();
    return -0x1p63L;
  }
  return static_cast<TQBR>(static_cast<int64_t>(integral));
}

}  // namespace

// Record --------------------------------------------------------------------------------------------

void QBComplexDetail::CheckArithmetic(const TQBC& r, const TQBC& a, const TQBC& b) {
  if (!Finite(r) && Finite(a) && Finite(b)) FpRaiseOverflow();
}

// (ac + bd)/(c² + d²) while the squares and products stay well inside the range; beyond, Smith's method,
// which scales the divisor by its larger part, so that no square of a part overflows or vanishes where the
// quotient itself is representable.
TQBC operator/(const TQBC& z1, const TQBC& z2) {
  const TQBR a = z1.Re, b = z1.Im, c = z2.Re, d = z2.Im;
  if (c == 0 && d == 0) [[unlikely]] {
    FpRaiseZeroDivide();
    return TQBC((a * c + b * d) / 0.0L, (b * c - a * d) / 0.0L);
  }
  const TQBR big = std::fmax(std::fabs(c), std::fabs(d)), top = std::fmax(std::fabs(a), std::fabs(b));
  TQBC r;
  if (big > 0x1p-8000L && big < 0x1p8000L && top < 0x1p8000L && (top == 0 || top > 0x1p-8000L)) [[likely]] {
    const TQBR e = c * c + d * d;
    r = TQBC((a * c + b * d) / e, (b * c - a * d) / e);
  } else if (!std::isless(std::fabs(c), std::fabs(d))) {
    const TQBR q = d / c, den = c + d * q;
    r = TQBC((a + b * q) / den, (b - a * q) / den);
  } else {
    const TQBR q = c / d, den = c * q + d;
    r = TQBC((a * q + b) / den, (b * q - a) / den);
  }
  if (!QBComplexDetail::Finite(r)) [[unlikely]]
    QBComplexDetail::CheckArithmetic(r, z1, z2);
  return r;
}

TQBR TQBC::Modulus() const { return std::hypot(Re, Im); }

long double ScaledModulus(const TQBC& z) {
  const long double a = std::fabs(z.Re), b = std::fabs(z.Im);
  const long double L = std::max(a, b), s = std::min(a, b);
  if (s == 0) return L;
  const long double t = s / L;
  return L * std::sqrt(1 + t * t);
}

TQBR TQBC::Argument() const { return std::atan2(Im, Re); }

TQBC TQBC::Sqr() const {
  const TQBC r(Re * Re - Im * Im, 2 * Re * Im);
  if (!QBComplexDetail::Finite(r)) QBComplexDetail::CheckArithmetic(r, *this, *this);
  return r;
}

TQBR TQBC::ModSqr() const {
  const TQBR r = Re * Re + Im * Im;
  if (std::isinf(r) && QBComplexDetail::Finite(*this)) FpRaiseOverflow();
  return r;
}

TQBC TQBC::Inverse() const { return TQBC(1, 0) / *this; }

bool TQBC::IsReal() const { return IsZero(Im); }

TQBC& TQBC::Defuzz(double Eps) {
  auto part = [Eps](TQBR& x) {
    if (!(std::isgreaterequal(x, -9223372036854775807.0L) && std::islessequal(x, 9223372036854775806.0L))) return;
    const TQBR r = static_cast<TQBR>(std::llrint(x));
    if (SameValue(x, r, Eps)) x = r;
  };
  part(Re);
  part(Im);
  return *this;
}

String TQBC::pstr() const { return ComplexToStr(*this, false, DefaultFormatOptions); }

String TQBC::str() const {
  // A debugging text; like all number text it ignores the process locale.
  return AsciiToString("(" + CFormatReal("%.18Lg", Re) + ", " + CFormatReal("%.18Lg", Im) + ")");
}

TQBC Round(const TQBC& z) { return TQBC(Through64(std::rint(z.Re)), Through64(std::rint(z.Im))); }

TQBC Trunc(const TQBC& z) { return TQBC(Through64(std::trunc(z.Re)), Through64(std::trunc(z.Im))); }

// Elementary functions ------------------------------------------------------------------------------

TQBC cexp(const TQBC& z) { return Exp(z); }

TQBC cln(const TQBC& z) { return Ln(z); }

TQBC clog(const TQBC& z) { return Ln(z) * TQBC(kInvLn10, 0); }

TQBC csqrt(const TQBC& z) {
  if (z.Im == 0) {
    if (std::isless(z.Re, 0)) return TQBC(0, std::sqrt(-z.Re));
    return TQBC(std::sqrt(z.Re), 0);
  }
  return Exp(Ln(z) / kTwo);
}

// The trigonometric functions by their real and imaginary parts (sin x·cosh y + i·cos x·sinh y and the like):
// no difference of two exponentials, so a small imaginary part keeps its digits. Beyond |y| = 40 the parts of
// the quotients are their exponential asymptotes (relative error below e^−80), which neither overflow nor lose.
static constexpr TQBR kTrigAsymptote = 40;

TQBC csin(const TQBC& z) {
  if (z.Im == 0) return TQBC(TrigSin(z.Re), 0);
  const TQBC r(TrigSin(z.Re) * std::cosh(z.Im), TrigCos(z.Re) * std::sinh(z.Im));
  if (!QBComplexDetail::Finite(r)) QBComplexDetail::CheckArithmetic(r, z, z);
  return r;
}

TQBC ccos(const TQBC& z) {
  if (z.Im == 0) return TQBC(TrigCos(z.Re), 0);
  const TQBC r(TrigCos(z.Re) * std::cosh(z.Im), -(TrigSin(z.Re) * std::sinh(z.Im)));
  if (!QBComplexDetail::Finite(r)) QBComplexDetail::CheckArithmetic(r, z, z);
  return r;
}

namespace {

// tan z = (sin x·cos x + i·sinh y·cosh y) / (cos² x + sinh² y); cot z has sin² x in the denominator and the
// imaginary part negated.
TQBC TanCot(const TQBC& z, bool ACot) {
  const TQBR s = TrigSin(z.Re), c = TrigCos(z.Re), y = z.Im;
  if (std::isgreater(std::fabs(y), kTrigAsymptote)) {
    const TQBR t = std::exp(-2 * std::fabs(y));
    return TQBC(4 * s * c * t, ACot ? -std::copysign(1.0L, y) : std::copysign(1.0L, y));
  }
  const TQBR sh = std::sinh(y), ch = std::cosh(y);
  const TQBR den = (ACot ? s * s : c * c) + sh * sh;
  return TQBC(RDiv(s * c, den), RDiv(ACot ? -(sh * ch) : sh * ch, den));
}

}  // namespace

TQBC ctan(const TQBC& z) {
  if (z.Im == 0) return TQBC(std::tan(z.Re), 0);
  return TanCot(z, false);
}

TQBC ccot(const TQBC& z) {
  if (z.Im == 0) return TQBC(RDiv(1, std::tan(z.Re)), 0);
  return TanCot(z, true);
}

TQBC csec(const TQBC& z) {
  if (z.Im == 0) return TQBC(RDiv(1, TrigCos(z.Re)), 0);
  if (std::isgreater(std::fabs(z.Im), kTrigAsymptote)) {
    const TQBR t = 2 * std::exp(-std::fabs(z.Im));
    return TQBC(t * TrigCos(z.Re), std::copysign(t, z.Im) * TrigSin(z.Re));
  }
  return kOne / ccos(z);
}

TQBC ccsc(const TQBC& z) {
  if (z.Im == 0) return TQBC(RDiv(1, TrigSin(z.Re)), 0);
  if (std::isgreater(std::fabs(z.Im), kTrigAsymptote)) {
    const TQBR t = 2 * std::exp(-std::fabs(z.Im));
    return TQBC(t * TrigSin(z.Re), -std::copysign(t, z.Im) * TrigCos(z.Re));
  }
  return kOne / csin(z);
}

namespace {

// ln(1 + u) without the cancellation of forming 1 + u for a small u.
TQBC Log1p(const TQBC& u) {
  const TQBR x = u.Re, y = u.Im;
  return TQBC(std::log1p(x + x + (x * x + y * y)) / 2, std::atan2(y, 1 + x));
}

// arcsinh w off its branch cuts: the logarithm's large-argument form ln 2 + ln w where w² would overflow or
// the 1 beside it vanish, the log1p form near 0, and the odd symmetry into the right half-plane.
TQBC ArcsinhOffCut(const TQBC& w) {
  if (std::signbit(w.Re)) return -ArcsinhOffCut(-w);
  if (std::isgreater(std::fmax(std::fabs(w.Re), std::fabs(w.Im)), 0x1p32L))
    return Ln(w) + TQBC(std::numbers::ln2_v<long double>, 0);
  const TQBC s = csqrt(w.Sqr() + kOne);
  if (std::isless(std::fabs(w.Re) + std::fabs(w.Im), 0.5L)) return Log1p(w + w.Sqr() / (kOne + s));
  return Ln(w + s);
}

// arctanh z = ¼·ln(1 + 4x/((1 − x)² + y²)) + ½·i·atan2(2y, (1 − x)(1 + x) − y²) for y ≠ 0; where the
// squares would overflow it is 1/z ± iπ/2.
TQBC ArctanhOffAxis(const TQBC& z) {
  const TQBR x = z.Re, y = z.Im;
  if (std::isgreater(std::fmax(std::fabs(x), std::fabs(y)), 0x1p32L))
    return kOne / z + TQBC(0, std::copysign(kPi / 2, y));
  const TQBR d = (1 - x) * (1 - x) + y * y;
  return TQBC(std::log1p(4 * x / d) / 4, std::atan2(2 * y, (1 - x) * (1 + x) - y * y) / 2);
}

}  // namespace

TQBC carcsin(const TQBC& z) {
  if (z.Im == 0 && std::isgreaterequal(z.Re, -1) && std::islessequal(z.Re, 1)) return TQBC(std::asin(z.Re), 0);
  if (z.Im == 0) return kMinusI * Ln(MulI(z) + csqrt(kOne - z.Sqr()));  // the branch cut keeps its side
  return kMinusI * ArcsinhOffCut(MulI(z));
}

TQBC carccos(const TQBC& z) {
  if (z.Im == 0 && std::isgreaterequal(z.Re, -1) && std::islessequal(z.Re, 1)) return TQBC(std::acos(z.Re), 0);
  return TQBC(kPi / 2) + kI * Ln(MulI(z) + csqrt(kOne - z.Sqr()));
}

TQBC carctan(const TQBC& z) {
  if (z.Im == 0) return TQBC(TrigArctan(z.Re), 0);
  if (z.Re == 0 && !std::isless(std::fabs(z.Im), 1)) return kHalfI * (Ln(kOne - MulI(z)) - Ln(kOne + MulI(z)));
  return kMinusI * ArctanhOffAxis(MulI(z));
}

TQBC carccot(const TQBC& z) {
  // At (and numerically at) zero the value is π/2 whichever path would apply.
  if (IsZero(z.Re) && IsZero(z.Im)) return TQBC(kPi / 2, 0);
  if (z.Im == 0) return TQBC(TrigArctan(1 / z.Re), 0);
  const TQBC iOverZ = kI / z;
  return kHalfI * (Ln(kOne - iOverZ) - Ln(kOne + iOverZ));
}

TQBC carcsec(const TQBC& z) {
  if (z.Im == 0 && !std::isless(std::fabs(z.Re), 1)) return TQBC(std::acos(1 / z.Re), 0);
  const TQBC r = z.Inverse();
  return TQBC(kPi / 2) + kI * Ln(kI * r + csqrt(kOne - r.Sqr()));
}

TQBC carccsc(const TQBC& z) {
  if (z.Im == 0 && !std::isless(std::fabs(z.Re), 1)) return TQBC(std::asin(1 / z.Re), 0);
  const TQBC r = z.Inverse();
  return kMinusI * Ln(kI * r + csqrt(kOne - r.Sqr()));
}

TQBC csinh(const TQBC& z) {
  if (z.Im == 0) return TQBC(ROverflowChecked(std::sinh(z.Re), z.Re), 0);
  return (Exp(z) - Exp(-z)) / kTwo;
}

TQBC ccosh(const TQBC& z) {
  if (z.Im == 0) return TQBC(ROverflowChecked(std::cosh(z.Re), z.Re), 0);
  return (Exp(z) + Exp(-z)) / kTwo;
}

TQBC ctanh(const TQBC& z) {
  if (z.Im == 0) return TQBC(RealTanh(z.Re), 0);
  return TanhQuotient(z + z);
}

TQBC ccoth(const TQBC& z) {
  if (z.Im == 0) return TQBC(RealCoth(z.Re), 0);
  return CothQuotient(z + z);
}

TQBC csech(const TQBC& z) {
  if (z.Im == 0) return TQBC(sech(z.Re), 0);
  return SechQuotient(z, kTwo);
}

TQBC ccsch(const TQBC& z) {
  if (z.Im == 0) return TQBC(csch(z.Re), 0);
  return CschQuotient(z, kTwo);
}

TQBC carcsinh(const TQBC& z) {
  if (z.Im == 0) return TQBC(arcsinh(z.Re), 0);
  if (z.Re == 0 && !std::isless(std::fabs(z.Im), 1)) return Ln(z + csqrt(z.Sqr() + kOne));  // on the cut
  return ArcsinhOffCut(z);
}

TQBC carccosh(const TQBC& z) {
  if (z.Im == 0 && !std::isless(z.Re, 1)) return TQBC(std::acosh(z.Re), 0);
  return Ln(z + csqrt(z + kOne) * csqrt(z - kOne));
}

TQBC carctanh(const TQBC& z) {
  if (z.Im == 0 && std::isgreater(z.Re, -1) && std::isless(z.Re, 1)) return TQBC(std::atanh(z.Re), 0);
  if (z.Im == 0) return (Ln(kOne + z) - Ln(kOne - z)) / kTwo;  // the branch cut keeps its side
  return ArctanhOffAxis(z);
}

TQBC carccoth(const TQBC& z) {
  if (z.Im == 0 && (std::isless(z.Re, -1) || std::isgreater(z.Re, 1) || std::isnan(z.Re)))
    return TQBC(std::atanh(1 / z.Re), 0);
  if (IsZero(z.Re) && IsZero(z.Im)) return TQBC(0, kPi / 2);
  const TQBC r = z.Inverse();
  return (Ln(kOne + r) - Ln(kOne - r)) / kTwo;
}

TQBC carcsech(const TQBC& z) {
  if (z.Im == 0 && ((std::isgreater(z.Re, 0) && std::islessequal(z.Re, 1)) || std::isnan(z.Re)))
    return TQBC(std::acosh(1 / z.Re), 0);
  const TQBC r = z.Inverse();
  return Ln(r + csqrt(r + kOne) * csqrt(r - kOne));
}

TQBC carccsch(const TQBC& z) {
  if (z.Im == 0) return TQBC(arccsch(z.Re), 0);
  const TQBC r = z.Inverse();
  return Ln(r + csqrt(r.Sqr() + kOne));
}

TQBC csinc(const TQBC& z) {
  if (z.Im == 0) return TQBC(sinc(z.Re), 0);
  if (IsZero(z.Re) && IsZero(z.Im)) return kOne;
  return csin(z) / z;
}

// Power ---------------------------------------------------------------------------------------------

TQBC cpow(const TQBC& z, const TQBC& w) {
  if (z.Re == 0 && z.Im == 0) {
    if (!std::islessequal(w.Re, 0)) return TQBC(0, 0);
    throw EMathException(u"Zero raised to a complex number with non-positive real part.");
  }
  // Small integral exponents: repeated multiplication, exact for Gaussian integers.
  if (IsZero(w.Im) && IsZero(Frac(w.Re)) && std::isless(std::fabs(w.Re), 13)) {
    const long n = std::lrint(w.Re);
    if (n == 0) return kOne;
    TQBC p = z;
    for (long k = 2; k <= std::labs(n); ++k) p = p * z;
    return n > 0 ? p : kOne / p;
  }
  if (z.Im == 0 && w.Im == 0 && (std::isgreater(z.Re, 0) || (std::isless(z.Re, 0) && Frac(w.Re) == 0)))
    return TQBC(RPower(z.Re, w.Re), 0);
  // Imaginary base, integral exponent: a real power times a power of i. The exponent stays a real, so
  // any integral magnitude works (its residue mod 4 is exact).
  if (z.Re == 0 && w.Im == 0 && Frac(w.Re) == 0) {
    TQBR m = std::fmod(w.Re, 4.0L);
    if (m < 0) m += 4;
    return TQBC(RPower(z.Im, w.Re), 0) * kPowersOfI[static_cast<int>(m)];
  }
  return Exp(w * Ln(z));
}

// Parsing -------------------------------------------------------------------------------------------

namespace {

// Zero digits of the Unicode decimal-digit runs within the basic plane.
constexpr char16_t kDigitZeros[] = {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
                                    0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0,
                                    0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620,
                                    0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

bool IsUnicodeDigit(char16_t c) {
  for (char16_t z : kDigitZeros)
    if (c >= z && c < z + 10) return true;
  return false;
}

bool IsUnicodeWhiteSpace(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

class TComplexScanner {
 public:
  explicit TComplexScanner(String s) : FText(std::move(s)) {}

  // One term from the current position. Fails on malformed text; AEnd tells whether the text ended.
  bool Term(bool ASignRequired, TQBC& ATerm, bool& AEnd) {
    SkipWhiteSpace();
    if (AtEnd()) return false;
    TQBR sign = 1;
    bool signed_ = false;
    while (!AtEnd() && (Cur() == u'+' || Cur() == u'-')) {
      if (Cur() == u'-') sign = -sign;
      signed_ = true;
      ++FPos;
    }
    if (ASignRequired && !signed_) return false;
    SkipWhiteSpace();

    const size_t start = FPos;
    const char16_t point = InvariantFormatSettings.DecimalSeparator;
    auto realEnd = [&](size_t end) {
      TQBR v;
      if (!Convert(start, end, v)) return false;
      ATerm = TQBC(sign * v, 0);
      AEnd = true;
      return true;
    };
    bool hadPoint = false;
    if (!AtEnd() && Cur() == point) {
      hadPoint = true;
      ++FPos;
    }
    if (AtEnd()) return realEnd(FPos);
    SkipDigits();
    if (OnlyWhiteSpaceLeft()) return realEnd(FPos);
    if (!hadPoint && Cur() == point) ++FPos;
    if (OnlyWhiteSpaceLeft()) return realEnd(FPos);
    SkipDigits();
    if (OnlyWhiteSpaceLeft()) return realEnd(FPos);

    if (Cur() == u'e') {
      ++FPos;
      if (AtEnd()) return false;
      if (Cur() == u'+' || Cur() == u'-') {
        ++FPos;
        if (AtEnd()) return false;
      }
      const size_t digits = FPos;
      SkipDigits();
      if (FPos == digits) return false;
    }
    const size_t end = FPos;
    SkipWhiteSpace();
    if (AtEnd()) return realEnd(end);

    bool star = false;
    if (Cur() == u'*') {
      star = true;
      ++FPos;
      SkipWhiteSpace();
      if (AtEnd()) return false;
    }
    bool imaginary = false;
    if (Cur() == u'i') {
      imaginary = true;
      ++FPos;
      SkipWhiteSpace();
    }
    if (star && !imaginary) return false;

    TQBR coefficient = 1;
    if (!(end == start && imaginary) && !Convert(start, end, coefficient)) return false;
    ATerm = imaginary ? TQBC(0, sign * coefficient) : TQBC(sign * coefficient, 0);
    AEnd = AtEnd();
    return true;
  }

 private:
  String FText;
  size_t FPos = 0;

  bool AtEnd() const { return FPos >= FText.size(); }
  char16_t Cur() const { return FText[FPos]; }
  void SkipWhiteSpace() {
    while (!AtEnd() && IsUnicodeWhiteSpace(Cur())) ++FPos;
  }
  void SkipDigits() {
    while (!AtEnd() && IsUnicodeDigit(Cur())) ++FPos;
  }
  bool OnlyWhiteSpaceLeft() const {
    for (size_t k = FPos; k < FText.size(); ++k)
      if (!IsUnicodeWhiteSpace(FText[k])) return false;
    return true;
  }
  bool Convert(size_t from, size_t to, TQBR& v) const {
    return TryCStrToReal(Utf16ToUtf8(StringView(FText).substr(from, to - from)), v);
  }
};

}  // namespace

bool TryParseComplex(StringView S, TQBC& Z, bool ASignRequired) {
  String s(S);
  for (char16_t& c : s) {
    switch (c) {
      case u'E':
        c = u'e';
        break;
      case u'I':
      case u'J':
      case u'j':
        c = u'i';
        break;
      case u'\u2212':
        c = u'-';
        break;
      case u'\u22C5':
        c = u'*';
        break;
      default:
        break;
    }
  }
  TComplexScanner scanner(std::move(s));
  std::vector<TQBC> terms;
  bool signRequired = ASignRequired, end = false;
  while (!end) {
    TQBC term;
    if (!scanner.Term(signRequired, term, end)) return false;
    terms.push_back(term);
    signRequired = true;
  }
  // Each term is added to the sum of the terms after it.
  TQBC sum = terms.back();
  for (size_t k = terms.size() - 1; k-- > 0;) sum = terms[k] + sum;
  Z = sum;
  return true;
}
