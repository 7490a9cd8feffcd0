// Special functions of one real (and where stated one complex) argument: steps and waves, the error,
// Fresnel, sine and cosine integrals, Bessel functions, orthogonal polynomials, Gamma, harmonic numbers.
#pragma once

#include <cstdint>
#include <functional>

#include "QBComplex.h"
#include "QBIntegration.h"
#include "QBNumUtils.h"

// The Euler–Mascheroni constant.
inline constexpr TQBR EulerGamma = 0.57721566490153286060651209008240243L;

TQBR Heaviside(TQBR x);
TQBR Ramp(TQBR x);
TQBR Rect(TQBR x);
TQBR Tri(TQBR x);
// The waves expect an argument already reduced to [0, 2π).
TQBR SquareWave(TQBR x);
TQBR TriangleWave(TQBR x);
TQBR SawtoothWave(TQBR x);

// The integral-defined functions, accurate to the 80-bit arithmetic over their whole domain: power series
// for small arguments, continued fractions beyond. A NaN argument gives a NaN.
// A double argument would pick the C library's erf(double) and erfc(double): pass a TQBR.
TQBR erf(TQBR x);
TQBR erfc(TQBR x);
// ∫₀ˣ cos(t²) dt and ∫₀ˣ sin(t²) dt (no π/2 scaling).
TQBR FresnelC(TQBR x);
TQBR FresnelS(TQBR x);
TQBR Si(TQBR x);
// Defined for x > 0 only.
TQBR Ci(TQBR x);

// Bessel functions of the first kind of integral order. The integration settings are accepted for the
// callers that pass the session's, but not needed: series, recurrence and asymptotic expansion suffice.
TQBR Bessel(int32_t n, const TIntegrationParams& P, TQBR x);
TQBC Bessel(int32_t n, const TQBC& z, const TIntegrationParams& P);

TQBR Laguerre(int32_t n, TQBR x);
TQBC Laguerre(int32_t n, const TQBC& z);
// Physicists' Hermite polynomials, 0 ≤ n ≤ 10.
TQBR Hermite(int32_t n, TQBR x);
TQBC Hermite(int32_t n, const TQBC& z);
TQBR Legendre(int32_t n, TQBR x);
TQBC Legendre(int32_t n, const TQBC& z);
TQBR ChebyshevT(int32_t n, TQBR x);
TQBC ChebyshevT(int32_t n, const TQBC& z);

TQBR Gamma(TQBR x);
TQBC Gamma(const TQBC& z);
// H_n: the direct sum for small n, the asymptotic series ln n + γ + 1/2n − Σ B₂ₖ/(2k·n²ᵏ) above.
TQBR HarmonicNumber(int64_t n);

// Σ F(k) for k = a … b in increasing order from 0; b < a gives 0.
TQBR sum(const std::function<TQBR(int32_t)>& F, int32_t a, int32_t b);
TQBC sum(const std::function<TQBC(int32_t)>& F, int32_t a, int32_t b);
