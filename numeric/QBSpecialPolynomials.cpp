// Bessel functions of the first kind, the Laguerre, Hermite, Legendre and Chebyshev polynomials, and sums.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "QBNumErrors.h"
#include "QBPollHook.h"
#include "QBSpecialFunctions.h"

namespace {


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

// Bessel functions of the first kind ---------------------------------------------------------------------
//
// Three methods, each where it is accurate: the power series while its first term dominates, Hankel's
// asymptotic expansion wherever it reaches the full precision, and Miller's backward recurrence
// (normalised by a generating-function identity) in between. The real and complex forms share them through these overloads.

namespace {

TQBR Mag(TQBR x) { return std::fabs(x); }
TQBR Mag(const TQBC& z) { return std::fabs(z.Re) + std::fabs(z.Im); }
TQBR SqrMag(TQBR x) { return x * x; }
TQBR SqrMag(const TQBC& z) { return z.ModSqr(); }
TQBR Sqrt(TQBR x) { return std::sqrt(x); }
TQBC Sqrt(const TQBC& z) { return csqrt(z); }
TQBR Cos(TQBR x) { return std::cos(x); }
TQBC Cos(const TQBC& z) { return ccos(z); }
TQBR Sin(TQBR x) { return std::sin(x); }
TQBC Sin(const TQBC& z) { return csin(z); }

// (x/2)ⁿ/n! · Σₖ (−x²/4)ᵏ / (k!·(n + 1)···(n + k)), for |x|²/4 ≤ (n + 1)/2.
template <typename T>
T BesselSeries(int32_t n, const T& x) {
  const T half = x * T(0.5L);
  T lead;
  if (n <= 1000) {
    lead = T(1);
    for (int32_t k = 1; k <= n; ++k) lead = lead * half / T(static_cast<TQBR>(k));
  } else if constexpr (std::is_same_v<T, TQBR>) {
    lead = std::exp(n * std::log(std::fabs(half)) - std::lgamma(static_cast<TQBR>(n) + 1));
    if (half < 0 && n % 2 != 0) lead = -lead;
  } else {
    lead = cexp(T(static_cast<TQBR>(n)) * cln(half) - T(std::lgamma(static_cast<TQBR>(n) + 1)));
  }
  const T q = -(half * half);
  T term(1), sum(1);
  for (int32_t k = 1; k < 500; ++k) {
    term = term * q / T(static_cast<TQBR>(k) * (static_cast<TQBR>(n) + k));
    sum = sum + term;
    if (Mag(term) < 1e-22L * Mag(sum)) break;
  }
  return lead * sum;
}

// Jₙ by the recurrence J_(k−1) = (2k/x)·J_k − J_(k+1), run down from far above max(n, |x|), normalised by
// 1 = J₀ + 2ΣJ₂ₖ for a real x and by e^(∓ix) = J₀ + 2Σ(±i)ᵏJₖ for a complex one (the sign that makes the
// left side large, so the sum does not cancel).
template <typename T>
T BesselMiller(int32_t n, const T& x) {
  const TQBR size = std::max(static_cast<TQBR>(n), std::sqrt(SqrMag(x)));
  int64_t start = static_cast<int64_t>(size + 30 + std::sqrt(120 * size));
  start += start % 2;
  const T twoOverX = T(2) / x;
  constexpr bool kReal = std::is_same_v<T, TQBR>;
  bool upper = false;  // a complex x in the upper half plane
  if constexpr (!kReal) upper = x.Im >= 0;
  T next(0), cur(1e-30L), result(0), norm(0);
  for (int64_t k = start; k >= 1; --k) {
    const T prev = T(static_cast<TQBR>(k)) * twoOverX * cur - next;  // J_(k−1)
    next = cur;
    cur = prev;
    const int64_t j = k - 1;
    if (j == n) result = cur;
    if (j >= 1) {
      if constexpr (kReal) {
        if (j % 2 == 0) norm = norm + 2 * cur;
      } else {
        // (±i)ʲ: upper half plane normalises by e^(−ix) = J₀ + 2Σ(−i)ʲJⱼ.
        const int r = static_cast<int>(upper ? (4 - j % 4) % 4 : j % 4);
        const TQBC c = r == 0 ? TQBC(2, 0) : r == 1 ? TQBC(0, 2) : r == 2 ? TQBC(-2, 0) : TQBC(0, -2);
        norm = norm + c * cur;
      }
    }
    if ((k & 0xFFFFF) == 0) NumericPoll();  // a huge order runs long: stay abortable
    if (Mag(cur) > 1e1000L) {  // rescale before the values leave the range
      next = next * T(1e-1000L);
      cur = cur * T(1e-1000L);
      result = result * T(1e-1000L);
      norm = norm * T(1e-1000L);
    }
  }
  norm = norm + cur;  // J₀
  if constexpr (kReal) {
    return result / norm;
  } else {
    const TQBC target = upper ? cexp(TQBC(x.Im, -x.Re)) : cexp(TQBC(-x.Im, x.Re));
    return result * target / norm;
  }
}

// Hankel's expansion Jₙ(x) ~ √(2/πx)·(P cos χ − Q sin χ), χ = x − (2n + 1)π/4, for Re x ≥ 0. False when
// the series, which diverges in the end, has no term small enough for the full precision at this x.
// cos χ and sin χ come from x and the angle (2n + 1)π/4 reduced exactly modulo 2π.
template <typename T>
bool BesselAsymptotic(int32_t n, const T& x, T& J) {
  const TQBR mu = 4 * static_cast<TQBR>(n) * n;
  const T inv8x = T(1) / (T(8) * x);
  T P(1), Q(0), term(1);
  TQBR lastMag = INFINITY;
  bool converged = false;
  for (int k = 1; k < 400; ++k) {
    const TQBR odd = 2 * k - 1;
    term = term * T((mu - odd * odd) / k) * inv8x;
    const TQBR m = Mag(term);
    if (m < 1e-22L * (Mag(P) + Mag(Q))) {
      converged = true;
      break;
    }
    if (m > lastMag && k > 1) break;  // diverging from here on
    lastMag = m;
    // aₖ/xᵏ enters Q for odd k and P for even k, with the signs (−1)^⌊k/2⌋.
    const T signedTerm = (k % 4 < 2) ? term : -term;
    if (k % 2 == 1)
      Q = Q + signedTerm;
    else
      P = P + signedTerm;
  }
  if (!converged) return false;
  constexpr TQBR kQuarterPi = 0.785398163397448309615660845819875721L;
  const int octant = static_cast<int>((2 * static_cast<int64_t>(n) + 1) % 8);
  const TQBR cphi = std::cos(octant * kQuarterPi), sphi = std::sin(octant * kQuarterPi);
  const T cx = Cos(x), sx = Sin(x);
  const T cchi = cx * T(cphi) + sx * T(sphi), schi = sx * T(cphi) - cx * T(sphi);
  constexpr TQBR kTwoOverPi = 0.636619772367581343075535053490057448L;
  J = Sqrt(T(kTwoOverPi) / x) * (P * cchi - Q * schi);
  return true;
}

template <typename T>
T BesselJ(int32_t n, const T& x) {
  // J₋ₙ = (−1)ⁿJₙ and Jₙ(−x) = (−1)ⁿJₙ(x) bring every case to n ≥ 0 and a right half plane.
  bool negate = false;
  int64_t m = n;
  if (m < 0) {
    m = -m;
    negate = m % 2 != 0;
  }
  T y = x;
  bool left;
  if constexpr (std::is_same_v<T, TQBR>)
    left = y < 0;
  else
    left = y.Re < 0;
  if (left) {
    y = -y;
    if (m % 2 != 0) negate = !negate;
  }
  const auto nn = static_cast<int32_t>(std::min<int64_t>(m, INT32_MAX));
  // |y|² only decides between the methods: beyond 2^2000 it is taken as +∞ rather than overflowing.
  const TQBR r2 = Mag(y) > 0x1p2000L ? INFINITY : SqrMag(y), n1 = static_cast<TQBR>(nn) + 1;
  T v;
  if (r2 <= 2 * n1)
    v = BesselSeries(nn, y);
  else if (!(r2 >= 900 && r2 >= n1 * n1 && BesselAsymptotic(nn, y, v)))
    v = BesselMiller(nn, y);
  return negate ? -v : v;
}
}  // namespace

// The integration settings are not needed any more: series and recurrences give the full precision.
TQBR Bessel(int32_t n, const TIntegrationParams&, TQBR x) {
  if (std::isnan(x)) return x;
  if (x == 0) return n == 0 ? 1 : 0;
  if (std::isinf(x)) return 0;
  return BesselJ(n, x);
}

TQBC Bessel(int32_t n, const TQBC& z, const TIntegrationParams&) {
  if (z.Re == 0 && z.Im == 0) return TQBC(n == 0 ? 1 : 0, 0);
  if (z.Im == 0) return TQBC(Bessel(n, DefaultIntegrationParams, z.Re), 0);
  return BesselJ(n, z);
}

namespace {

// The three-term recurrences: stable where the explicit sums cancel.
template <typename T>
T LaguerreRecurrence(int32_t n, const T& x) {
  T prev(1), cur = T(1) - x;
  if (n == 0) return prev;
  for (int32_t k = 1; k < n; ++k) {
    const TQBR kk = k;
    const T next = ((T(2 * kk + 1) - x) * cur - T(kk) * prev) / T(kk + 1);
    prev = cur;
    cur = next;
  }
  return cur;
}

template <typename T>
T LegendreRecurrence(int32_t n, const T& x) {
  T prev(1), cur = x;
  if (n == 0) return prev;
  for (int32_t k = 1; k < n; ++k) {
    const TQBR kk = k;
    const T next = (T(2 * kk + 1) * x * cur - T(kk) * prev) / T(kk + 1);
    prev = cur;
    cur = next;
  }
  return cur;
}
}  // namespace

TQBR Laguerre(int32_t n, TQBR x) {
  if (n < 0) throw EMathException(u"Laguerre polynomial not defined for negative n.");
  return LaguerreRecurrence(n, x);
}

TQBC Laguerre(int32_t n, const TQBC& z) {
  if (n < 0) throw EMathException(u"Laguerre polynomial not defined for negative n.");
  return LaguerreRecurrence(n, z);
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
  return LegendreRecurrence(n, x);
}

TQBC Legendre(int32_t n, const TQBC& z) {
  if (n < 0) throw EMathException(u"Legendre polynomial not defined for negative n.");
  return LegendreRecurrence(n, z);
}

namespace {

TQBR Arcosh(TQBR y) { return std::log(y + (y + 1) * std::sqrt((y - 1) / (y + 1))); }
TQBR Cosh(TQBR y) { return (std::exp(y) + std::exp(-y)) / 2; }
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

// The recurrence T_(k+1) = 2z·T_k − T_(k−1): off the real segment it follows the growing solution, where
// cos(n·arccos z) would lose digits in the complex logarithm.
TQBC ChebyshevT(int32_t n, const TQBC& z) {
  if (z.Im == 0 && z.Re >= -1 && z.Re <= 1) return TQBC(ChebyshevT(n, z.Re), 0);
  const int64_t m = std::abs(static_cast<int64_t>(n));  // T₋ₙ = Tₙ
  TQBC prev(1, 0), cur = z;
  if (m == 0) return prev;
  const TQBC twoZ = z + z;
  for (int64_t k = 1; k < m; ++k) {
    const TQBC next = twoZ * cur - prev;
    prev = cur;
    cur = next;
  }
  return cur;
}
