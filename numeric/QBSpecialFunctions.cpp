// Steps, waves and the integral-defined special functions: error function, Fresnel, sine and cosine integrals.
#include "QBSpecialFunctions.h"

#include <cmath>
#include <vector>

#include "QBNumErrors.h"

namespace {

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kTwoOverSqrtPi = 1.12837916709551257389615890312154517L;
constexpr TQBR kInvSqrtPi = 0.564189583547756286948079451560772586L;
constexpr TQBR kSqrtPiOver8 = 0.62665706865775012560394132120276132L;  // ∫₀^∞ cos(t²) dt = ∫₀^∞ sin(t²) dt
constexpr TQBR kSqrtHalf = 0.707106781186547524400844362104849039L;
// Continued fractions stop when a step changes the value by less than this (below half an ulp).
constexpr TQBR kCFTolerance = 2.7e-20L;
constexpr int kCFMaxSteps = 100000;
// Lentz's method restarts a vanishing denominator at this value instead of dividing by zero.
constexpr TQBR kCFTiny = 1e-1000L;

// x = Hi + Lo with Hi holding the upper 32 bits of the significand, so Hi² is exact.
void Split(TQBR x, TQBR& Hi, TQBR& Lo) {
  const TQBR c = 4294967297.0L * x;  // 2³² + 1
  Hi = c - (c - x);
  Lo = x - Hi;
}

// e^(−x²) without the error that rounding x² first would bring (it grows with x²).
TQBR ExpMinusSquare(TQBR x) {
  TQBR hi, lo;
  Split(x, hi, lo);
  return std::exp(-hi * hi) * std::exp(-lo * (x + hi));
}

// cos(x²) and sin(x²), likewise from the exact square of the upper half and a small rest.
void CosSinSquare(TQBR x, TQBR& c, TQBR& s) {
  TQBR hi, lo;
  Split(x, hi, lo);
  const TQBR h = hi * hi, d = lo * (x + hi);
  const TQBR ch = std::cos(h), sh = std::sin(h), cd = std::cos(d), sd = std::sin(d);
  c = ch * cd - sh * sd;
  s = sh * cd + ch * sd;
}

// erf(x) = (2/√π)·e^(−x²)·Σ 2ⁿx²ⁿ⁺¹ / (1·3···(2n + 1)): positive terms, for 0 < x < 1.
TQBR ErfSeries(TQBR x) {
  const TQBR x2 = 2 * x * x;
  TQBR term = x, sum = x;
  for (int n = 1; n < 200; ++n) {
    term *= x2 / (2 * n + 1);
    sum += term;
    if (term < sum * 1e-21L) break;
  }
  return kTwoOverSqrtPi * ExpMinusSquare(x) * sum;
}

// erfc(x) = e^(−x²)/√π · 1/(x + ½/(x + 1/(x + 3/2/(x + …)))) for x ≥ 1, by Lentz's method.
TQBR ErfcFraction(TQBR x) {
  TQBR f = x, C = x, D = 0;
  for (int k = 1; k < kCFMaxSteps; ++k) {
    const TQBR a = k * 0.5L;
    D = x + a * D;
    if (D == 0) D = kCFTiny;
    D = 1 / D;
    C = x + a / C;
    if (C == 0) C = kCFTiny;
    const TQBR delta = C * D;
    f *= delta;
    if (std::fabs(delta - 1) < kCFTolerance) break;
  }
  return kInvSqrtPi * ExpMinusSquare(x) / f;
}

// The same fraction at a complex w: 1/(w + ½/(w + 1/(w + …))).
TQBC ErfcFractionComplex(const TQBC& w) {
  const TQBC tiny(kCFTiny, 0);
  TQBC f = w, C = w, D(0, 0);
  for (int k = 1; k < kCFMaxSteps; ++k) {
    const TQBC a(k * 0.5L, 0);
    D = w + a * D;
    if (D.Re == 0 && D.Im == 0) D = tiny;
    D = D.Inverse();
    C = w + a / C;
    if (C.Re == 0 && C.Im == 0) C = tiny;
    const TQBC delta = C * D;
    f = f * delta;
    if (std::fabs(delta.Re - 1) + std::fabs(delta.Im) < kCFTolerance) break;
  }
  return f.Inverse();
}

// ∫ₓ^∞ e^(it²) dt = ½·e^(iπ/4)·e^(ix²)·F(x·e^(−iπ/4)), F the fraction above, for x ≥ 2.
TQBC FresnelTail(TQBR x) {
  const TQBC F = ErfcFractionComplex(TQBC(x * kSqrtHalf, -x * kSqrtHalf));
  TQBR c, s;
  CosSinSquare(x, c, s);
  const TQBC rot(kSqrtHalf / 2, kSqrtHalf / 2);  // ½·e^(iπ/4)
  return rot * TQBC(c, s) * F;
}

// ∫₀ˣ cos(t²) dt and ∫₀ˣ sin(t²) dt by their power series, for 0 < x < 2.
void FresnelSeries(TQBR x, TQBR& C, TQBR& S) {
  const TQBR x4 = x * x * x * x;
  TQBR powC = x, powS = x * x * x;  // (−1)ⁿx⁴ⁿ⁺¹/(2n)!, (−1)ⁿx⁴ⁿ⁺³/(2n + 1)!
  C = x;
  S = powS / 3;
  for (int n = 1; n < 100; ++n) {
    powC *= -x4 / ((2 * n - 1) * (2 * n));
    powS *= -x4 / ((2 * n) * (2 * n + 1));
    const TQBR termC = powC / (4 * n + 1), termS = powS / (4 * n + 3);
    C += termC;
    S += termS;
    if (std::fabs(termC) < 1e-22L * std::fabs(C) && std::fabs(termS) < 1e-22L * std::fabs(S)) break;
  }
}

// Si and Ci below 2 by their power series: Si = Σ (−1)ⁿx²ⁿ⁺¹/((2n + 1)(2n + 1)!),
// Ci = γ + ln x + Σ (−1)ⁿx²ⁿ/(2n·(2n)!).
void SiCiSeries(TQBR x, TQBR& si, TQBR& ci) {
  TQBR q = x;  // xᵏ/k!
  si = x;
  ci = 0;
  for (int k = 2; k < 200; ++k) {
    q *= x / k;
    const TQBR term = (k % 4 < 2 ? q : -q) / k;  // the sign (−1)^⌊k/2⌋
    if (k % 2 == 0)
      ci += term;
    else
      si += term;
    if (q < 1e-22L) break;
  }
  ci += EulerGamma + std::log(x);
}

// E₁(ix) = −Ci(x) + i(Si(x) − π/2) = e^(−ix)·1/(1 + ix − 1²/(3 + ix − 2²/(5 + ix − …))), for x ≥ 2.
TQBC E1OfImaginary(TQBR x) {
  TQBC b(1, x);
  TQBC c(1 / kCFTiny, 0), d = b.Inverse(), h = d;
  for (int i = 2; i < kCFMaxSteps; ++i) {
    const TQBR a = -static_cast<TQBR>(i - 1) * (i - 1);
    b = b + TQBC(2, 0);
    d = (TQBC(a, 0) * d + b).Inverse();
    c = b + TQBC(a, 0) / c;
    const TQBC delta = c * d;
    h = h * delta;
    if (std::fabs(delta.Re - 1) + std::fabs(delta.Im) < kCFTolerance) break;
  }
  return TQBC(std::cos(x), -std::sin(x)) * h;
}

}  // namespace

TQBR Heaviside(TQBR x) {
  if (x < 0) return 0;
  if (x == 0) return 0.5L;
  return x > 0 ? 1 : x;
}

TQBR Ramp(TQBR x) { return x < 0 ? 0 : x; }

TQBR Rect(TQBR x) {
  const TQBR a = std::fabs(x);
  if (a < 0.5L) return 1;
  if (a == 0.5L) return 0.5L;
  return std::isnan(x) ? x : 0;
}

TQBR Tri(TQBR x) {
  const TQBR a = std::fabs(x);
  if (a < 1) return 1 - a;
  return std::isnan(x) ? x : 0;
}

TQBR SquareWave(TQBR x) {
  if (x == 0) return 0;
  if (x < kPi) return 1;
  if (x == kPi) return 0;
  return std::isnan(x) ? x : -1;
}

TQBR TriangleWave(TQBR x) {
  if (x <= kPi / 2) return 2 * x / kPi;
  if (x <= 3 * kPi / 2) return 2 - 2 * x / kPi;
  return 2 * x / kPi - 4;
}

TQBR SawtoothWave(TQBR x) {
  if (x < kPi) return x / kPi;
  if (x == kPi) return 0;
  return x / kPi - 2;
}

TQBR erf(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -erf(-x);
  if (x < 1) return ErfSeries(x);
  if (x >= 7) return 1;  // erfc(7) is below half an ulp of 1
  return 1 - ErfcFraction(x);
}

TQBR erfc(TQBR x) {
  if (std::isnan(x)) return x;
  if (x < 1) return 1 - erf(x);
  if (std::isinf(x)) return 0;
  return ErfcFraction(x);
}

TQBR FresnelC(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -FresnelC(-x);
  if (std::isinf(x)) return kSqrtPiOver8;
  if (x < 2) {
    TQBR C, S;
    FresnelSeries(x, C, S);
    return C;
  }
  return kSqrtPiOver8 - FresnelTail(x).Re;
}

TQBR FresnelS(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -FresnelS(-x);
  if (std::isinf(x)) return kSqrtPiOver8;
  if (x < 2) {
    TQBR C, S;
    FresnelSeries(x, C, S);
    return S;
  }
  return kSqrtPiOver8 - FresnelTail(x).Im;
}

TQBR Si(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -Si(-x);
  if (std::isinf(x)) return kPi / 2;
  if (x < 2) {
    TQBR si, ci;
    SiCiSeries(x, si, ci);
    return si;
  }
  return kPi / 2 + E1OfImaginary(x).Im;
}

TQBR Ci(TQBR x) {
  if (std::isnan(x)) return x;
  if (!(x > 0)) throw EMathException(u"Cosine integral only defined for positive real numbers.");
  if (std::isinf(x)) return 0;
  if (x < 2) {
    TQBR si, ci;
    SiCiSeries(x, si, ci);
    return ci;
  }
  return -E1OfImaginary(x).Re;
}
