// Sine, cosine and arctangent of 80-bit reals. Sine and cosine: a Cody–Waite reduction by π/2 (in two parts for
// quotients below 2^20, in four up to 2^28) and Taylor polynomials on [−π/4, π/4], within about one unit in the
// last place and several times faster than the C library's long-double routines, which the arguments outside the
// reduction's range still go to. Arctangent: a table of atan c at neighbours c of few bits and an odd polynomial,
// within 0.51 ulp to nearest (the C library's x87 instruction: 0.64) and about four times faster.
// x87 operations wait long for their operands, and each routine is one chain of them: the parts are chosen to
// keep that chain short.
#include "QBTrigonometry.h"

#include <array>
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
// π/2 as 43 + 64 bits for the quotients below 2^20: k·F1 and x − k·F1 are exact, k·F1t is below 2^-23 and rounds
// by at most 2^-86, which with the 2^-109 that F1 + F1t leave of π/2 keeps the remainder within 2^-85 of its value.
constexpr long double kF1 = 0x6487ed5110bp-42L;
constexpr long double kF1t = 0x8c234c4c6628b80ep-107L;
constexpr long double kFastReducibleLimit = 0x1p20L;
// Below this size that error would exceed 2^-73 of the remainder: the four-part reduction takes over.
constexpr long double kFastCancellationLimit = 0x1p-12L;
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;
// π/4 rounded down to a double, whose load is cheaper than an 80-bit constant's: the arguments above it up to π/4
// go to the reduction.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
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
  R.Quadrant = n & 3;
  if (std::fabs(q) < kFastReducibleLimit) {
    // Two parts: a − w by one rounding and its error (Fast2Sum: |w| < 2^-23 is far below |a|), a chain eight
    // dependent operations shorter than the four parts' two-sums.
    const long double a = x - k * kF1;
    const long double w = k * kF1t;
    const long double s = a - w;
    if (std::fabs(s) >= kFastCancellationLimit) {
      R.Hi = s;
      R.Lo = (a - s) - w;
      return true;
    }
  }
  const long double a = x - k * kP1;
  long double s, e1, t, e2;
  TwoSum(a, -(k * kP2), s, e1);
  TwoSum(s, -(k * kP3), t, e2);
  const long double lo = (e1 + e2) - k * kP4;
  R.Hi = t + lo;
  R.Lo = lo - (R.Hi - t);
  return n == 0 || std::fabs(R.Hi) >= kCancellationLimit;
}

// −1/6 as a long double and the rest of it, so that the largest term of the sine is r³·(−1/6) within 2^-65 of it.
constexpr long double kS3 = -0xaaaaaaaaaaaaaaabp-66L;
constexpr long double kS3Lo = 0xaaaaaaaaaaaaaaabp-131L;
// 1.5·2^32, whose unit in the last place is 2^-31: (r + kSplit) − kSplit keeps the bits of r from 2^-31 up.
constexpr long double kSplit = 0x3p31L;

// The small terms are computed in double precision, in SSE registers beside the x87 chain of the leading terms:
// in x87 registers they would push some of its values out to memory, and an 80-bit store and load takes as long
// as three operations. Below 2^-28 of the result, they carry roundings of 2^-80 of it.
//
// sin: the terms from r^11 up.
inline double SinHigh(double r) {
  const double z = r * r;
  const double z2 = z * z;
  const double h = (-1.0 / 39916800 + z * (1.0 / 6227020800) + z2 * (-1.0 / 1307674368000)) +
                   (z * z2) * (1.0 / 355687428096000 + z * (-1.0 / 121645100408832000));
  return ((r * z) * (z2 * z2)) * h;
}

// cos: the terms from r^12 up less r·lo, and the factors of rl = r − rh (below 2^-31) in the part of r²/2 beyond
// rh²/2 with what it adds to r⁴/24 and r⁶/720: with hl = rl·(r − rl/2) and c = 1/6 − r²/180, that part is
// hl·(1 − (r² − hl)·c) = rl·(r·m) + rl²·(r²·c − m/2), m = 1 − r²·c. All but the last product and sum wait only for
// r, so that little follows rl, the chain's late operand.
struct TCosHigh {
  double Rest, A, B;
};
inline TCosHigh CosHigh(double r, double lo) {
  const double z = r * r;
  const double z2 = z * z;
  const double q = (1.0 / 479001600 + z * (-1.0 / 87178291200) + z2 * (1.0 / 20922789888000)) +
                   (z * z2) * (-1.0 / 6402373705728000 + z * (1.0 / 2432902008176640000));
  const double g = z * (1.0 / 6 - z * (1.0 / 180));
  const double m = 1 - g;
  return {(z2 * (z2 * z2)) * q - r * lo, r * m, g - 0.5 * m};
}

// sin(r + lo) for |r| ≤ π/4 + ε, |lo| ≤ ulp(r): r + r³·P(r²) with the Taylor coefficients up to r^19 (the next
// term is below 2^-72 of r), lo added through cos(r) ≈ 1 − r²/2. The largest term r³·(−1/6) is rounded once and
// added once; the others, below r⁵/120 < 2^-8 of the result, are summed first. Worst error about 0.7 ulp to
// nearest.
inline long double SinKernel(long double r, long double lo) {
  const long double high = SinHigh(static_cast<double>(r));
  const long double z = r * r;
  const long double u = r * z;
  const long double t5 = u * (z * (1.0L / 120));
  const long double t7 = (u * (z * z)) * (-1.0L / 5040 + z * static_cast<double>(1.0L / 362880));
  const long double rest = ((t5 + t7) + (lo * (1 - 0.5L * z) + u * kS3Lo)) + high;
  return r + (u * kS3 + rest);
}

// cos(r + lo) for |r| ≤ π/4 + ε: 1 − r²/2 + r⁴·Q(r²) up to r^20. With rh = r to 31 bits, rh², rh²/2 and 1 − rh²/2
// are exact (multiples of 2^-63 below 1), so that the leading term carries no rounding of r², which near π/4 was a
// quarter of an ulp; the quartic is (rh²)²·(1/24 − r²/720), its rest in CosHigh. Worst error about 0.6 ulp to
// nearest.
inline long double CosKernel(long double r, long double lo) {
  const long double rh = (r + kSplit) - kSplit;
  const TCosHigh high = CosHigh(static_cast<double>(r), static_cast<double>(lo));
  // Exact for |r| ≥ 2^-21 (at most 53 bits); below, its rounding is far below the result's.
  const double rl = static_cast<double>(r - rh);
  const long double rest = high.Rest - rl * (high.A + rl * high.B);
  const long double z = r * r;
  const long double c4 = 1.0L / 24 + z * (-1.0L / 720);
  const long double t8 = ((z * z) * (z * z)) * (1.0L / 40320 + z * static_cast<double>(-1.0L / 3628800));
  const long double h2 = rh * rh;
  return (1 - 0.5L * h2) + (((h2 * h2) * c4 + t8) + rest);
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

namespace {

// The arctangent reduces |x| in [1/16, 128) by a neighbour c of few bits, atan x = atan c + atan t with
// t = (x − c)/(1 + x·c), and takes |x| ≥ 128 to π/2 − atan(1/x); atan t is t + t³·P(t²), for |t| < 1/16 (|x| below
// 1/16) with its leading terms in long double, for |t| < 2^-7 (the reductions) all in double.
// The neighbours are the midpoints of the 32 equal parts of each binade 2^e, e = −4 … 6: c = 2^e·(1 + (2j + 1)/64)
// has 7 bits, so that x − c (below 2^(e−6), a multiple of ulp x) has at most 57 and c·(x − c) is exact; so is
// 1 + c², and 1 + x·c = (1 + c²) + c·(x − c) rounds once, its rounding error recovered as its low part.
constexpr int kArctanFirstBinade = -4;
constexpr int kArctanParts = 32;
constexpr double kArctanPairs[][2] = {
#include "QBArctanTable.inc"
};
constexpr int kArctanEntries = sizeof kArctanPairs / sizeof kArctanPairs[0];

struct TArctanEntry {
  double Hi, Lo;  // atan c within 2^-106
  double E;       // 1 + c², exact
  float C;        // c, exact
  float R;        // about 1/(1 + c²), for the low part of t's denominator
};

constexpr std::array<TArctanEntry, kArctanEntries> MakeArctanTable() {
  std::array<TArctanEntry, kArctanEntries> table{};
  for (int k = 0; k < kArctanEntries; ++k) {
    double scale = 1;
    for (int e = k / kArctanParts + kArctanFirstBinade; e < 0; ++e) scale *= 0.5;
    for (int e = k / kArctanParts + kArctanFirstBinade; e > 0; --e) scale *= 2;
    const double c = scale * (1 + (2 * (k % kArctanParts) + 1) / (2.0 * kArctanParts));
    table[k] = {kArctanPairs[k][0], kArctanPairs[k][1], 1 + c * c, static_cast<float>(c),
                static_cast<float>(1 / (1 + c * c))};
  }
  return table;
}
constexpr std::array<TArctanEntry, kArctanEntries> kArctanTable = MakeArctanTable();

constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;

// t³·(−1/3 + t²/5 − t⁴/7 + … + t^16/17) for |t| < 1/16 (the next term is below 2^-72 of t): −1/3 and t²/5 in
// long double, the rest (below 2^-16 of the sum) in double precision beside them.
inline long double ArctanTail(long double t) {
  const long double z = t * t;
  const double zd = static_cast<double>(z);
  const double z2 = zd * zd;
  const double w = ((-1.0 / 7 + zd * (1.0 / 9)) + z2 * (-1.0 / 11 + zd * (1.0 / 13))) +
                   (z2 * z2) * (-1.0 / 15 + zd * (1.0 / 17));
  return (t * z) * (-1.0L / 3 + (z * (1.0L / 5) + static_cast<long double>(z2 * w)));
}

// The same below 2^-7, where t³/3 is below 2^-14 of t and the whole tail can be in double precision (the next term
// is below 2^-73 of t).
inline double ArctanShortTail(double t) {
  const double z = t * t;
  return (t * z) * ((-1.0 / 3 + z * (1.0 / 5)) + (z * z) * (-1.0 / 7 + z * (1.0 / 9)));
}

}  // namespace

long double TrigArctan(long double x) {
  const long double a = std::fabs(x);
  long double r;
  if (a < 0x1p-4L) {
    if (a < kTinyLimit) return x;  // atan x rounds to x
    r = a + ArctanTail(a);
  } else if (a < 0x1p7L) {
    uint64_t significand;
    uint16_t exponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&exponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof exponent);
    const int binade = (exponent & 0x7fff) - 16383;
    const TArctanEntry& en =
        kArctanTable[(binade - kArctanFirstBinade) * kArctanParts + static_cast<int>((significand >> 58) & 31)];
    const long double n = a - en.C;
    const long double cn = en.C * n;
    const long double dh = en.E + cn;
    const long double dl = cn - (dh - en.E);
    const long double t = n / dh;
    // atan c + t to one rounding and its error (Fast2Sum), then the low parts: atan c's, t's (−t·dl/dh) and the
    // tail.
    const long double s = en.Hi + t;
    const long double e = t - (s - en.Hi);
    r = s + ((e + (en.Lo - (t * dl) * en.R)) + ArctanShortTail(static_cast<double>(t)));
  } else {
    const long double t = -1 / a;  // also NaN
    const long double s = kHalfPiHi + t;
    const long double e = t - (s - kHalfPiHi);
    r = s + ((e + kHalfPiLo) + ArctanShortTail(static_cast<double>(t)));
  }
  return x < 0 ? -r : r;
}

