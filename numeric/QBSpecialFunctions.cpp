// Steps, waves and the integral-defined special functions: error function, Fresnel, sine and cosine integrals.
#include "QBSpecialFunctions.h"

#include <cmath>
#include <vector>

#include "QBNumErrors.h"

namespace {

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kTwoOverSqrtPi = 1.12837916709551257389615890312154517L;
constexpr TQBR kSqrtPiOver8 = 0.62665706865775012560394132120276132L;  // ∫₀^∞ cos(t²) dt = ∫₀^∞ sin(t²) dt
constexpr TQBR kCellWidth = 1e-4L;
constexpr TQBR kLastTier = 500;

const std::vector<TQBR> kTiers = {1, 5, 10, 25, 50, 75, 100, 200, 300, 400, kLastTier};

TQBR ErfIntegrand(TQBR t) { return std::exp(-t * t); }
TQBR FresnelCIntegrand(TQBR t) { return std::cos(t * t); }
TQBR FresnelSIntegrand(TQBR t) { return std::sin(t * t); }
TQBR SiIntegrand(TQBR t) { return IsZero(t) ? 1 : std::sin(t) / t; }
TQBR CiIntegrand(TQBR t) { return IsZero(t) ? 0 : (std::cos(t) - 1) / t; }

// ∫₀ˣ F from the shared cache, filled in tiers up to the first limit ≥ x (0 < x ≤ 500).
TQBR TieredIntegral(TSharedIntegrationCache& ACache, TQBR (*F)(TQBR), TQBR x) {
  TQBR target = kLastTier;
  for (const TQBR t : kTiers)
    if (t >= x) {
      target = t;
      break;
    }
  const auto snapshot = ACache.Extend(
      target, [F, x](TIntegrationCache& C) { FillIntegrationCacheTiered(F, C, kCellWidth, kTiers, x, 0); });
  return CachedIntegration(F, *snapshot, 0, x);
}

// ∫ₓ^∞ e^(it²) dt ~ (i·e^(ix²) / 2x)·Σₖ (2k − 1)!! / (2ix²)ᵏ for large x; the terms fall by (2k + 1)/2x².
TQBC FresnelTail(TQBR x) {
  const TQBR x2 = x * x;
  TQBC term(1, 0), series(1, 0);
  const TQBC ratio = TQBC(1, 0) / TQBC(0, 2 * x2);
  for (int k = 1; k <= 30; ++k) {
    term = term * ratio * TQBC(2 * k - 1, 0);
    series = series + term;
    if (term.Modulus() < 1e-24L) break;
  }
  const TQBC e(std::cos(x2), std::sin(x2));
  return TQBC(0, 1 / (2 * x)) * e * series;
}

// The auxiliary functions of the sine and cosine integrals for large x:
// f(x) ~ (1/x)·Σ (−1)ᵏ(2k)!/x²ᵏ, g(x) ~ (1/x²)·Σ (−1)ᵏ(2k + 1)!/x²ᵏ.
void SiCiAuxiliary(TQBR x, TQBR& f, TQBR& g) {
  const TQBR inv2 = 1 / (x * x);
  TQBR tf = 1, tg = 1;
  f = 1;
  g = 1;
  for (int k = 1; k <= 40; ++k) {
    tf *= -(2 * k - 1) * (2 * k) * inv2;
    tg *= -(2 * k) * (2 * k + 1) * inv2;
    f += tf;
    g += tg;
    if (std::fabs(tf) < 1e-24L && std::fabs(tg) < 1e-24L) break;
  }
  f /= x;
  g *= inv2;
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
  if (x >= 6) return 1;
  const auto snapshot = ErfIntegrationCache.Extend(
      6, [](TIntegrationCache& C) { FillIntegrationCache(ErfIntegrand, C, 0, 6, kCellWidth); });
  return kTwoOverSqrtPi * CachedIntegration(ErfIntegrand, *snapshot, 0, x);
}

TQBR erfc(TQBR x) { return 1 - erf(x); }

TQBR FresnelC(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -FresnelC(-x);
  if (x > kLastTier) return std::isinf(x) ? kSqrtPiOver8 : kSqrtPiOver8 - FresnelTail(x).Re;
  return TieredIntegral(FresnelCIntegrationCache, FresnelCIntegrand, x);
}

TQBR FresnelS(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -FresnelS(-x);
  if (x > kLastTier) return std::isinf(x) ? kSqrtPiOver8 : kSqrtPiOver8 - FresnelTail(x).Im;
  return TieredIntegral(FresnelSIntegrationCache, FresnelSIntegrand, x);
}

TQBR Si(TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return 0;
  if (x < 0) return -Si(-x);
  if (x > kLastTier) {
    if (std::isinf(x)) return kPi / 2;
    TQBR f, g;
    SiCiAuxiliary(x, f, g);
    return kPi / 2 - f * std::cos(x) - g * std::sin(x);
  }
  return TieredIntegral(SiIntegrationCache, SiIntegrand, x);
}

TQBR Ci(TQBR x) {
  if (std::isnan(x)) return x;
  if (!(x > 0)) throw EMathException(u"Cosine integral only defined for positive real numbers.");
  if (x > kLastTier) {
    if (std::isinf(x)) return 0;
    TQBR f, g;
    SiCiAuxiliary(x, f, g);
    return f * std::sin(x) - g * std::cos(x);
  }
  return std::log(x) + EulerGamma + TieredIntegral(CiIntegrationCache, CiIntegrand, x);
}
