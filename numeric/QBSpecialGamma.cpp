// The gamma function (real and complex) by Stirling's series, and harmonic numbers.
#include <climits>
#include <cmath>

#include "QBNumErrors.h"
#include "QBNumberTheory.h"
#include "QBSpecialFunctions.h"

namespace {

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kSqrt2Pi = 2.50662827463100050241576528481104525L;
constexpr TQBR kHalfLn2Pi = 0.918938533204672741780329736405617640L;
// Stirling's series converges to the full precision from here on, with the fifteen terms below.
constexpr TQBR kStirlingFrom = 8;
// B₂ₖ / (2k(2k − 1)).
constexpr TQBR kStirling[15] = {1.0L / 12,
                                -1.0L / 360,
                                1.0L / 1260,
                                -1.0L / 1680,
                                1.0L / 1188,
                                -691.0L / 360360,
                                1.0L / 156,
                                -3617.0L / 122400,
                                43867.0L / 244188,
                                -174611.0L / 125400,
                                77683.0L / 5796,
                                -236364091.0L / 1506960,
                                657931.0L / 300,
                                -3392780147.0L / 93960,
                                1723168255201.0L / 2492028};

// x lies in the range where it is rounded to a 64-bit integer and is within the scaled margin of it.
bool IsInt64Valued(TQBR x, TQBR& r) {
  if (!(x >= -9223372036854775807.0L && x <= 9223372036854775806.0L)) return false;
  r = static_cast<TQBR>(std::llrint(x));
  return SameValueScaled(r, x, 1e-16L);
}

[[noreturn]] void RaiseNonPositiveInteger() {
  throw EMathException(u"Gamma function not defined for non-positive integers.");
}

inline TQBR SqrMagnitude(TQBR x) { return x * x; }
inline TQBR SqrMagnitude(const TQBC& z) { return z.ModSqr(); }

// Σ cₖ / y²ᵏ⁻¹ for y ≥ 8 (real or complex).
template <typename T>
T StirlingSum(const T& y) {
  const T inv = T(1) / y, inv2 = inv * inv;
  T power = inv, sum(0);
  for (const TQBR c : kStirling) {
    const T term = T(c) * power;
    sum = sum + term;
    if (std::fabs(c) * std::sqrt(SqrMagnitude(power)) < 1e-22L) break;
    power = power * inv2;
  }
  return sum;
}

// Γ(y) = H·H·E for y ≥ 8 with H = y^((y − ½)/2) and E = e^(−y)·√(2π)·e^(S(y)): both factors stay finite
// wherever Γ(y) does, so no intermediate power overflows.
void StirlingFactors(TQBR y, TQBR& H, TQBR& E) {
  H = std::pow(y, (y - 0.5L) / 2);
  E = std::exp(-y) * kSqrt2Pi * std::exp(StirlingSum(y));
}

// sin(πx) with x reduced exactly modulo 2 first, so a large x loses nothing in the product πx.
TQBR SinPi(TQBR x) {
  TQBR r = std::fmod(x, 2.0L);  // exact, in (−2, 2)
  if (r > 1) r -= 2;
  if (r < -1) r += 2;
  // sin(π(1 − r)) = sin(πr): fold to [−½, ½].
  if (r > 0.5L) r = 1 - r;
  if (r < -0.5L) r = -1 - r;
  return std::sin(kPi * r);
}

// Γ(x) for a non-integral x ≥ ½.
TQBR GammaPositive(TQBR x) {
  if (x >= kStirlingFrom) {
    TQBR H, E;
    StirlingFactors(x, H, E);
    return H * (H * E);
  }
  // Γ(x) = Γ(x + m) / (x(x + 1)···(x + m − 1)); x + m is kept as yh + yl, and Γ(yh + yl) ≈ Γ(yh)(1 + ψ(yh)·yl).
  const int m = static_cast<int>(std::ceil(kStirlingFrom - x));
  TQBR p = x;
  for (int k = 1; k < m; ++k) p *= x + k;
  const TQBR yh = x + m, yl = x - (yh - m);
  TQBR H, E;
  StirlingFactors(yh, H, E);
  const TQBR psi = std::log(yh) - 1 / (2 * yh) - 1 / (12 * yh * yh);
  return H * (H * E) * (1 + psi * yl) / p;
}

// lnΓ(y) = (y − ½)·ln y − y + ½·ln 2π + S(y), complex, for Re y ≥ 8.
TQBC LnGammaStirling(const TQBC& y) { return (y - TQBC(0.5L)) * cln(y) - y + TQBC(kHalfLn2Pi) + StirlingSum(y); }


}  // namespace

TQBR Gamma(TQBR x) {
  if (std::isnan(x)) return x;
  TQBR r;
  if (x <= 0 && IsInt64Valued(x, r)) RaiseNonPositiveInteger();
  if (x < 0.5L) {
    // Γ(x) = π / (sin(πx)·Γ(1 − x)); beyond 1 − x ≈ 1780 the value is below the smallest subnormal.
    const TQBR y = 1 - x, s = SinPi(x);
    if (y > 1780) return std::copysign(0.0L, s);
    if (y < kStirlingFrom) return kPi / (s * GammaPositive(y));
    TQBR H, E;
    StirlingFactors(y, H, E);
    return kPi / s / E / H / H;
  }
  if (IsInt64Valued(x, r)) {
    const TQBR m = r - 1;
    return Factorial(m >= static_cast<TQBR>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(m));
  }
  return GammaPositive(x);
}

TQBC Gamma(const TQBC& z) {
  TQBR r;
  if (IsZero(z.Im) && z.Re <= 0 && IsInt64Valued(z.Re, r)) RaiseNonPositiveInteger();
  if (z.Im == 0) return TQBC(Gamma(z.Re), 0);
  if (z.Re < 0.5L) return TQBC(kPi, 0) / (csin(TQBC(kPi, 0) * z) * Gamma(TQBC(1, 0) - z));
  TQBC p(1, 0), y = z;
  while (y.Re < kStirlingFrom) {
    p = p * y;
    y = y + TQBC(1, 0);
  }
  return cexp(LnGammaStirling(y)) / p;
}

// Harmonic numbers ---------------------------------------------------------------------------------------

namespace {

// The direct sum is exact enough up to here; above, the asymptotic series.
constexpr int64_t kHarmonicSumTo = 64;
// B₂ₖ / 2k.
constexpr TQBR kHarmonic[6] = {1.0L / 12, -1.0L / 120, 1.0L / 252, -1.0L / 240, 1.0L / 132, -691.0L / 32760};

}  // namespace

TQBR HarmonicNumber(int64_t n) {
  if (n < 0) throw EMathException(u"To compute the Nth harmonic number, N must be a non-negative integer.");
  if (n <= kHarmonicSumTo) {
    TQBR S = 0;
    for (int64_t k = 1; k <= n; ++k) S += 1 / static_cast<TQBR>(k);
    return S;
  }
  // H_n = ln n + γ + 1/2n − Σ B₂ₖ/(2k·n²ᵏ).
  const TQBR x = static_cast<TQBR>(n), inv2 = 1 / (x * x);
  TQBR power = inv2, tail = 0;
  for (const TQBR c : kHarmonic) {
    tail += c * power;
    power *= inv2;
  }
  return std::log(x) + EulerGamma + (1 / (2 * x) - tail);
}
