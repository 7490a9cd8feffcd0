// Bessel functions of the first kind, the Laguerre, Hermite, Legendre and Chebyshev polynomials, and sums.
#include <cmath>

#include "QBNumErrors.h"
#include "QBNumberTheory.h"
#include "QBSpecialFunctions.h"

namespace {

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
const TQBC kOne(1, 0);
// A real term, named so that the real sum is chosen (a real result converts to a complex one too).
using TRealTerm = std::function<TQBR(int32_t)>;

// xᵏ by repeated squaring, x⁰ = 1 for every x.
TQBR RealIntPower(TQBR x, int32_t k) {
  TQBR r = 1, b = x;
  for (uint32_t e = static_cast<uint32_t>(k); e != 0; e >>= 1) {
    if (e & 1) r *= b;
    if (e > 1) b *= b;
  }
  return r;
}

// cpow with a non-negative integer exponent, where a zero base to the power 0 gives 1.
TQBC ComplexIntPower(const TQBC& z, int32_t k) {
  if (k == 0) return kOne;
  return cpow(z, TQBC(k, 0));
}

// cos w = cos(Re w) for a real w, else (e^(iw) + e^(−iw)) / 2.
TQBC CosOf(const TQBC& w) {
  if (w.Im == 0) return TQBC(std::cos(w.Re), 0);
  const TQBC iw(-w.Im, w.Re);
  return (cexp(iw) + cexp(-iw)) / TQBC(2, 0);
}

// Physicists' Hermite coefficients: row n, column j = coefficient of xʲ.
constexpr double kHermite[11][11] = {
    {1},
    {0, 2},
    {-2, 0, 4},
    {0, -12, 0, 8},
    {12, 0, -48, 0, 16},
    {0, 120, 0, -160, 0, 32},
    {-120, 0, 720, 0, -480, 0, 64},
    {0, -1680, 0, 3360, 0, -1344, 0, 128},
    {1680, 0, -13440, 0, 13440, 0, -3584, 0, 256},
    {0, 30240, 0, -80640, 0, 48384, 0, -9216, 0, 512},
    {-30240, 0, 302400, 0, -403200, 0, 161280, 0, -23040, 0, 1024},
};

void CheckHermite(int32_t n) {
  if (n < 0 || n > 10) throw EMathException(u"Hermite polynomial only implemented for non-negative n ≤ 10.");
}

}  // namespace

TQBR sum(const std::function<TQBR(int32_t)>& F, int32_t a, int32_t b) {
  TQBR S = 0;
  for (int64_t k = a; k <= b; ++k) S += F(static_cast<int32_t>(k));
  return S;
}

TQBC sum(const std::function<TQBC(int32_t)>& F, int32_t a, int32_t b) {
  TQBC S(0, 0);
  for (int64_t k = a; k <= b; ++k) S = S + F(static_cast<int32_t>(k));
  return S;
}

TQBR Bessel(int32_t n, const TIntegrationParams& P, TQBR x) {
  if (x == 0) return n == 0 ? 1 : 0;
  const TQBR nn = n;
  return Integrate([nn, x](TQBR tau) { return std::cos(nn * tau - x * std::sin(tau)); }, P, 0, kPi) / kPi;
}

TQBC Bessel(int32_t n, const TQBC& z, const TIntegrationParams& P) {
  if (z.Re == 0 && z.Im == 0) return TQBC(n == 0 ? 1 : 0, 0);
  const TQBR nn = n;
  const TQBC I = Integrate(
      [nn, z](const TQBC& tau) {
        const TQBR s = std::sin(tau.Re);
        return CosOf(TQBC(nn * tau.Re - z.Re * s, -z.Im * s));
      },
      P, 0, kPi);
  return I / TQBC(kPi, 0);
}

TQBR Laguerre(int32_t n, TQBR x) {
  if (n < 0) throw EMathException(u"Laguerre polynomial not defined for negative n.");
  const TRealTerm term = [n, x](int32_t k) {
    return RealIntPower(x, k) * ((k % 2 == 0 ? 1 : -1) * Binomial(n, k)) / Factorial(k);
  };
  return sum(term, 0, n);
}

TQBC Laguerre(int32_t n, const TQBC& z) {
  if (n < 0) throw EMathException(u"Laguerre polynomial not defined for negative n.");
  return sum(
      [n, z](int32_t k) {
        return ComplexIntPower(z, k) * TQBC((k % 2 == 0 ? 1 : -1) * Binomial(n, k), 0) / TQBC(Factorial(k), 0);
      },
      0, n);
}

TQBR Hermite(int32_t n, TQBR x) {
  CheckHermite(n);
  TQBR r = 0;
  for (int j = 10; j >= 0; --j) r = r * x + kHermite[n][j];
  return r;
}

TQBC Hermite(int32_t n, const TQBC& z) {
  CheckHermite(n);
  TQBC r(0, 0);
  for (int j = 10; j >= 0; --j) r = r * z + TQBC(kHermite[n][j], 0);
  return r;
}

TQBR Legendre(int32_t n, TQBR x) {
  if (n < 0) throw EMathException(u"Legendre polynomial not defined for negative n.");
  const TRealTerm term = [n, x](int32_t k) {
    const TQBR c = Binomial(n, k);
    return c * c * RealIntPower(x - 1, n - k) * RealIntPower(x + 1, k);
  };
  const TQBR S = sum(term, 0, n);
  return S / std::ldexp(1.0L, n);
}

TQBC Legendre(int32_t n, const TQBC& z) {
  if (n < 0) throw EMathException(u"Legendre polynomial not defined for negative n.");
  const TQBC zm = z - kOne, zp = z + kOne;
  const TQBC S = sum(
      [n, zm, zp](int32_t k) {
        const TQBR c = Binomial(n, k);
        return TQBC(c * c, 0) * ComplexIntPower(zm, n - k) * ComplexIntPower(zp, k);
      },
      0, n);
  return S / TQBC(std::ldexp(1.0L, n), 0);
}

namespace {

TQBR Arcosh(TQBR y) { return std::log(y + (y + 1) * std::sqrt((y - 1) / (y + 1))); }
TQBR Cosh(TQBR y) { return (std::exp(y) + std::exp(-y)) / 2; }

// The principal square root: a real radicand gives its real root (i·√|r| when negative).
TQBC PrincipalSqrt(const TQBC& w) {
  if (w.Im == 0) return w.Re >= 0 ? TQBC(std::sqrt(w.Re), 0) : TQBC(0, std::sqrt(-w.Re));
  const TQBC l(std::log(w.Modulus()) / 2, w.Argument() / 2);
  return cexp(l);
}

TQBC PrincipalLn(const TQBC& w) { return TQBC(std::log(w.Modulus()), w.Argument()); }

}  // namespace

TQBR ChebyshevT(int32_t n, TQBR x) {
  switch (n) {
    case 0:
      return 1;
    case 1:
      return x;
    case 2:
      return x * (2 * x) - 1;
    case 3:
      return x * (x * (4 * x)) - 3 * x;
    case 4:
      return 8 * x * x * (x * x - 1) + 1;
    case 5:
      return (16 * x * x - 20) * (x * x * x) + 5 * x;
    default:
      break;
  }
  const TQBR nn = n;
  if (std::fabs(x) <= 1) return std::cos(nn * std::acos(x));
  if (x > 1) return Cosh(nn * Arcosh(x));
  if (x < -1) return (n % 2 == 0 ? 1 : -1) * Cosh(nn * Arcosh(-x));
  return x;  // NaN
}

TQBC ChebyshevT(int32_t n, const TQBC& z) {
  const TQBC two(2, 0);
  switch (n) {
    case 0:
      return kOne;
    case 1:
      return z;
    case 2:
      return z * (two * z) - kOne;
    case 3:
      return z * (z * (TQBC(4, 0) * z)) - TQBC(3, 0) * z;
    case 4:
      return TQBC(8, 0) * z * z * (z * z - kOne) + kOne;
    case 5:
      return (TQBC(16, 0) * z * z - TQBC(20, 0)) * (z * z * z) + TQBC(5, 0) * z;
    default:
      break;
  }
  TQBC theta;
  if (z.Im == 0 && z.Re >= -1 && z.Re <= 1)
    theta = TQBC(std::acos(z.Re), 0);
  else
    theta = TQBC(kPi / 2, 0) + TQBC(0, 1) * PrincipalLn(TQBC(0, 1) * z + PrincipalSqrt(kOne - z * z));
  return CosOf(TQBC(n, 0) * theta);
}
