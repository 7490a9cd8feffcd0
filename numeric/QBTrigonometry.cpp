// Sine and cosine of 80-bit reals: a Cody–Waite reduction by π/2 in four parts and Taylor polynomials on
// [−π/4, π/4], within about one unit in the last place and several times faster than the C library's
// long-double routines, which the arguments outside the reduction's range still go to.
#include "QBTrigonometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// π/2 as 36 + 36 + 36 + 64 bits: k·P1, k·P2 and k·P3 are exact for |k| < 2^28, and the four parts carry about
// 178 bits, so that the remainder keeps its 64 bits unless it cancels by more than 40 (sent to the library).
constexpr long double kP1 = 0xc90fdaa22p-35L;
constexpr long double kP2 = 0xb4611a626p-74L;
constexpr long double kP3 = 0xcc51701b8p-112L;
constexpr long double kP4 = 0xe68948127044533ep-178L;
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;
constexpr long double kQuarterPi = 0.785398163397448309615660845819875721L;
constexpr long double kReducibleLimit = 0x1p28L;  // the largest |x|·2/π whose k·P1 … k·P3 stay exact
constexpr long double kCancellationLimit = 0x1p-40L;
// 1.5·2^63: added to an |x| < 2^62 it leaves no bits below the point.
constexpr long double kRoundingShift = 0x3p62L;
// Below this size sin x rounds to x and cos x to 1; the polynomials would only underflow there.
constexpr long double kTinyLimit = 0x1p-32L;

// The remainder x − k·π/2 as an unevaluated sum Hi + Lo with |Lo| ≤ ulp(Hi).
struct TReduced {
  long double Hi, Lo;
  int64_t Quadrant;
};

// Hi + Lo = A + B exactly (Knuth's two-sum: no assumption on the operands' order of size).
inline void TwoSum(long double A, long double B, long double& Hi, long double& Lo) {
  Hi = A + B;
  const long double bv = Hi - A;
  Lo = (A - (Hi - bv)) + (B - bv);
}

// False when x lies outside the reduction's range or its remainder cancels too far.
inline bool Reduce(long double x, TReduced& R) {
  const long double q = x * kTwoOverPi;
  if (!(std::fabs(q) < kReducibleLimit)) return false;  // also NaN and the infinities
  // The nearest integer by adding and taking away 1.5·2^63, where the unit in the last place is 1: two
  // additions, where a conversion to an integer and back waits for a store and a load. Both follow the rounding
  // mode, which a program may change: a k one off still gives |r| ≤ π/2 + ε, so it is corrected here rather
  // than trusted, and a tie goes to lrint, whose choice the mode makes.
  const long double shifted = q + kRoundingShift;
  long double k = shifted - kRoundingShift;
  // The integer k is the shifted sum's 64-bit significand less that of 1.5·2^63 (its unit in the last place is
  // 1): known at once, where a conversion of k (a call of the library's lrint) held up the quadrant and every step
  // after it.
  uint64_t significand;
  std::memcpy(&significand, &shifted, sizeof significand);
  int64_t n = static_cast<int64_t>(significand - 0xC000000000000000u);
  long double d = q - k;
  if (std::fabs(d) == 0.5L) {
    n = std::llrint(q);
    k = static_cast<long double>(n);
    d = q - k;
  }
  if (d > 0.5L) {
    k += 1;
    ++n;
  } else if (d < -0.5L) {
    k -= 1;
    --n;
  }
  const long double a = x - k * kP1;
  long double s, e1, t, e2;
  TwoSum(a, -(k * kP2), s, e1);
  TwoSum(s, -(k * kP3), t, e2);
  const long double lo = (e1 + e2) - k * kP4;
  R.Hi = t + lo;
  R.Lo = lo - (R.Hi - t);
  R.Quadrant = n & 3;
  return n == 0 || std::fabs(R.Hi) >= kCancellationLimit;
}

// sin(r) for |r| ≤ π/4 + ε: r + r³·P(r²) with the Taylor coefficients up to r^19 (the next term is below
// 2^-72 of r), the low part of the argument added through cos(r) ≈ 1 − r²/2.
inline long double SinKernel(long double r, long double lo) {
  const long double z = r * r;
  const long double z2 = z * z;
  // Estrin's scheme in z: the pairs are independent, which shortens the chain of dependent x87 operations.
  const long double c0 = -1.0L / 6 + z * (1.0L / 120);
  const long double c1 = -1.0L / 5040 + z * (1.0L / 362880);
  const long double c2 = -1.0L / 39916800 + z * (1.0L / 6227020800);
  const long double c3 = -1.0L / 1307674368000 + z * (1.0L / 355687428096000);
  const long double c4 = -1.0L / 121645100408832000;
  const long double z4 = z2 * z2;
  const long double p = (c0 + z2 * c1) + z4 * ((c2 + z2 * c3) + z4 * c4);
  return r + (r * z * p + lo * (1 - 0.5L * z));
}

// cos(r) for |r| ≤ π/4 + ε: 1 − r²/2 + r⁴·Q(r²) up to r^20, the rounding of 1 − r²/2 carried separately.
inline long double CosKernel(long double r, long double lo) {
  const long double z = r * r;
  const long double z2 = z * z;
  const long double c0 = 1.0L / 24 + z * (-1.0L / 720);
  const long double c1 = 1.0L / 40320 + z * (-1.0L / 3628800);
  const long double c2 = 1.0L / 479001600 + z * (-1.0L / 87178291200);
  const long double c3 = 1.0L / 20922789888000 + z * (-1.0L / 6402373705728000);
  const long double c4 = 1.0L / 2432902008176640000;
  const long double z4 = z2 * z2;
  const long double q = (c0 + z2 * c1) + z4 * ((c2 + z2 * c3) + z4 * c4);
  const long double h = 0.5L * z;
  const long double w = 1 - h;
  return w + (((1 - w) - h) + (z2 * q - r * lo));
}

}  // namespace

long double TrigSin(long double x) {
  if (std::fabs(x) < kTinyLimit) return x;
  if (std::fabs(x) <= kQuarterPi) return SinKernel(x, 0);
  TReduced r;
  if (!Reduce(x, r)) return std::sin(x);
  switch (r.Quadrant) {
    case 0: return SinKernel(r.Hi, r.Lo);
    case 1: return CosKernel(r.Hi, r.Lo);
    case 2: return -SinKernel(r.Hi, r.Lo);
    default: return -CosKernel(r.Hi, r.Lo);
  }
}

long double TrigCos(long double x) {
  if (std::fabs(x) < kTinyLimit) return 1;
  if (std::fabs(x) <= kQuarterPi) return CosKernel(x, 0);
  TReduced r;
  if (!Reduce(x, r)) return std::cos(x);
  switch (r.Quadrant) {
    case 0: return CosKernel(r.Hi, r.Lo);
    case 1: return -SinKernel(r.Hi, r.Lo);
    case 2: return -CosKernel(r.Hi, r.Lo);
    default: return SinKernel(r.Hi, r.Lo);
  }
}
