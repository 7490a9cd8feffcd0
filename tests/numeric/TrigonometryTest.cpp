// Sine, cosine and arctangent against quadruple-precision references over random arguments of every reduction
// range, at the edges of the fast paths and where the C library takes over.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "QBTrigonometry.h"

namespace {

// The error of v in units of the last place of the correctly rounded reference.
double UlpError(long double v, __float128 ref) {
  const long double r = static_cast<long double>(ref);
  if (r == 0) return v == 0 ? 0 : std::numeric_limits<double>::infinity();
  int e;
  std::frexp(r, &e);
  return static_cast<double>(fabsq(static_cast<__float128>(v) - ref) / ldexpq(1, e - 64));
}

TEST(Trigonometry, WithinOneUlpOverEveryRange) {
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 gen(seed);
  struct TRangeCase {
    long double Limit;
  } cases[] = {{0.78L}, {4}, {100}, {1e7L}, {2.6e8L}};
  for (const auto& c : cases) {
    std::uniform_real_distribution<long double> arg(-c.Limit, c.Limit);
    double worstSin = 0, worstCos = 0;
    for (int i = 0; i < 20000; ++i) {
      const long double x = arg(gen);
      worstSin = std::max(worstSin, UlpError(TrigSin(x), sinq(x)));
      worstCos = std::max(worstCos, UlpError(TrigCos(x), cosq(x)));
    }
    EXPECT_LT(worstSin, 1.0) << "|x| < " << static_cast<double>(c.Limit) << ", seed " << seed;
    EXPECT_LT(worstCos, 1.0) << "|x| < " << static_cast<double>(c.Limit) << ", seed " << seed;
  }
}

TEST(Trigonometry, IntegersNearMultiplesOfHalfPi) {
  // 355/113 and its multiples come closest to π among small fractions: the integers near k·π/2 cancel most.
  for (long double x : {355.0L, 710.0L, 1065.0L, 103993.0L, 104348.0L, 208341.0L, 312689.0L, 833719.0L,
                        1146408.0L, 4272943.0L, 6134899.0L, 80143857.0L, 165707065.0L, 245850922.0L}) {
    EXPECT_LT(UlpError(TrigSin(x), sinq(x)), 1.0) << static_cast<double>(x);
    EXPECT_LT(UlpError(TrigCos(x), cosq(x)), 1.0) << static_cast<double>(x);
  }
}

TEST(Trigonometry, EdgesAndLibraryFallback) {
  EXPECT_TRUE(std::signbit(TrigSin(-0.0L)));
  EXPECT_EQ(TrigSin(-0.0L), 0);
  EXPECT_EQ(TrigCos(0.0L), 1);
  EXPECT_EQ(TrigSin(1e-30L), 1e-30L);
  EXPECT_EQ(TrigSin(std::numeric_limits<long double>::denorm_min()), std::numeric_limits<long double>::denorm_min());
  EXPECT_EQ(TrigCos(0x1p-33L), 1);
  for (long double x : {1e9L, -3e12L, 1e300L}) {
    EXPECT_EQ(TrigSin(x), std::sin(x));
    EXPECT_EQ(TrigCos(x), std::cos(x));
  }
  EXPECT_TRUE(std::isnan(TrigSin(std::numeric_limits<long double>::quiet_NaN())));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(std::isnan(TrigCos(std::numeric_limits<long double>::infinity())));
  EXPECT_TRUE(std::fetestexcept(FE_INVALID));
  // Finite arguments raise nothing a worker would report.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (long double x : {0.5L, 3.0L, -7e5L, 2.6e8L, 1e-4000L}) (void)(TrigSin(x) + TrigCos(x));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW));
}

TEST(Trigonometry, DirectedRoundingKeepsTheQuadrant) {
  // A program may set the rounding mode; the reduction's quotient then rounds the other way.
  const int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (long double x : {0.79L, 2.3L, 3.9L, -5.5L, 1234.5L}) {
      const long double s = TrigSin(x), c = TrigCos(x);
      std::fesetround(saved);
      EXPECT_LT(UlpError(s, sinq(x)), 2.0) << mode << " " << static_cast<double>(x);
      EXPECT_LT(UlpError(c, cosq(x)), 2.0) << mode << " " << static_cast<double>(x);
      std::fesetround(mode);
    }
  }
  std::fesetround(saved);
}

TEST(Trigonometry, ErrorBoundInEveryRoundingModeAndPath) {
  // Each range takes another path: the identity below 2^-32, the polynomials alone up to π/4, the two-part
  // reduction below 2^20·π/2, the four-part one above it and where the two-part remainder cancels (near k·π/2),
  // and the C library beyond 2^28·π/2, whose value it must be in every mode. The worst errors over 3·10^5
  // arguments a range were 0.70 ulp to nearest and 1.25 in the directed modes (0.85 and 1.44 with the plain
  // polynomials and the four-part reduction throughout).
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<long double> unit(0, 1);
  const __float128 halfPi = acosq(0);
  const auto sign = [&] { return (gen() & 1) ? -1.0L : 1.0L; };
  // In [2^from, 2^(from + span)), its exponent uniform.
  const auto below = [&](int from, int span) {
    return std::ldexp(1 + unit(gen), from + static_cast<int>(gen() % span));
  };
  struct TPathCase {
    const char* Name;
    std::function<long double()> Argument;
    bool Library;
  } cases[] = {
      {"tiny", [&] { return sign() * below(-70, 50); }, false},
      {"|x| <= pi/4", [&] { return sign() * unit(gen) * 0.785398L; }, false},
      {"|x| < 4", [&] { return sign() * unit(gen) * 4; }, false},
      {"two-part reduction", [&] { return sign() * unit(gen) * 1.6e6L; }, false},
      {"four-part reduction", [&] { return sign() * (1.7e6L + unit(gen) * 4.19e8L); }, false},
      {"near k*pi/2",
       [&] {
         // k up to 2^28, the offset from 2^-34 (above the rounding of k·π/2) to 2^-10.
         const long double k = std::floor(std::ldexp(unit(gen), 1 + static_cast<int>(gen() % 28))) + 1;
         const long double offset = sign() * below(-34, 24);
         return sign() * static_cast<long double>(static_cast<__float128>(k) * halfPi +
                                                  static_cast<__float128>(offset));
       },
       false},
      {"library", [&] { return sign() * below(29, 200); }, true},
  };
  const int saved = std::fegetround();
  const struct {
    int Mode;
    const char* Name;
  } modes[] = {{FE_TONEAREST, "to nearest"}, {FE_UPWARD, "upward"}, {FE_DOWNWARD, "downward"},
               {FE_TOWARDZERO, "toward zero"}};
  for (const auto [mode, modeName] : modes) {
    const double bound = mode == FE_TONEAREST ? 0.75 : 1.3;
    for (const auto& c : cases) {
      double worstSin = 0, worstCos = 0;
      long double atSin = 0, atCos = 0;
      for (int i = 0; i < 20000; ++i) {
        const long double x = c.Argument();
        std::fesetround(mode);
        const long double s = TrigSin(x), c2 = TrigCos(x);
        const long double ls = c.Library ? std::sin(x) : 0, lc = c.Library ? std::cos(x) : 0;
        std::fesetround(saved);
        if (c.Library) {
          ASSERT_EQ(s, ls) << modeName << " " << static_cast<double>(x);
          ASSERT_EQ(c2, lc) << modeName << " " << static_cast<double>(x);
          continue;
        }
        const double es = UlpError(s, sinq(x)), ec = UlpError(c2, cosq(x));
        if (es > worstSin) worstSin = es, atSin = x;
        if (ec > worstCos) worstCos = ec, atCos = x;
      }
      EXPECT_LT(worstSin, bound) << c.Name << ", " << modeName << ", sin(" << static_cast<double>(atSin)
                                 << "), seed " << seed;
      EXPECT_LT(worstCos, bound) << c.Name << ", " << modeName << ", cos(" << static_cast<double>(atCos)
                                 << "), seed " << seed;
    }
  }
}

TEST(Arctangent, ErrorBoundInEveryRoundingModeAndPath) {
  // Each range takes another path: the identity below 2^-32, the odd polynomial alone below 1/16, the table's
  // reduction atan c + atan((x − c)/(1 + x·c)) up to 128 (and at the edges of its binades and parts, where the
  // index changes), and π/2 − atan(1/x) above. Over 2·10^5 arguments a range the worst errors were 0.505 ulp to
  // nearest and 1.014 in the directed modes; the C library's x87 arctangent reached 0.639 and 1.067 on the same
  // ranges.
  const uint64_t seed = std::random_device{}();
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<long double> unit(0, 1);
  const auto sign = [&] { return (gen() & 1) ? -1.0L : 1.0L; };
  const auto below = [&](int from, int span) {
    return std::ldexp(1 + unit(gen), from + static_cast<int>(gen() % span));
  };
  struct TPathCase {
    const char* Name;
    std::function<long double()> Argument;
  } cases[] = {
      {"tiny", [&] { return sign() * below(-80, 48); }},
      {"polynomial", [&] { return sign() * below(-32, 28); }},
      {"table", [&] { return sign() * below(-4, 11); }},
      {"edges of the table's parts",
       [&] {
         // k/32 of a binade 2^e, e = −4 … 7, give or take a few units in the last place.
         const int e = -4 + static_cast<int>(gen() % 12);
         const long double edge = std::ldexp(1 + static_cast<long double>(gen() % 32) / 32, e);
         const long double units = static_cast<long double>(static_cast<int>(gen() % 9) - 4);
         return sign() * (edge + std::ldexp(units, e - 64));
       }},
      {"reciprocal", [&] { return sign() * below(7, 57); }},
      {"huge", [&] { return sign() * below(64, 16300); }},
  };
  const int saved = std::fegetround();
  const struct {
    int Mode;
    const char* Name;
  } modes[] = {{FE_TONEAREST, "to nearest"}, {FE_UPWARD, "upward"}, {FE_DOWNWARD, "downward"},
               {FE_TOWARDZERO, "toward zero"}};
  for (const auto [mode, modeName] : modes) {
    const double bound = mode == FE_TONEAREST ? 0.53 : 1.05;
    for (const auto& c : cases) {
      double worst = 0;
      long double at = 0;
      for (int i = 0; i < 20000; ++i) {
        const long double x = c.Argument();
        std::fesetround(mode);
        const long double a = TrigArctan(x);
        std::fesetround(saved);
        const double e = UlpError(a, atanq(x));
        if (e > worst) worst = e, at = x;
      }
      EXPECT_LT(worst, bound) << c.Name << ", " << modeName << ", arctan(" << at << "), seed " << seed;
    }
  }
}

TEST(Arctangent, EdgesAndFaults) {
  const long double halfPi = static_cast<long double>(acosq(0));
  EXPECT_TRUE(std::signbit(TrigArctan(-0.0L)));
  EXPECT_EQ(TrigArctan(0.0L), 0);
  EXPECT_EQ(TrigArctan(1e-30L), 1e-30L);
  const long double denormMin = std::numeric_limits<long double>::denorm_min();
  EXPECT_EQ(TrigArctan(-denormMin), -denormMin);
  EXPECT_EQ(TrigArctan(std::numeric_limits<long double>::infinity()), halfPi);
  EXPECT_EQ(TrigArctan(-std::numeric_limits<long double>::infinity()), -halfPi);
  EXPECT_EQ(TrigArctan(std::numeric_limits<long double>::max()), halfPi);
  EXPECT_EQ(TrigArctan(1.0L), static_cast<long double>(acosq(0) / 2));
  EXPECT_TRUE(std::isnan(TrigArctan(std::numeric_limits<long double>::quiet_NaN())));
  // The compiled loops call it without a test of the flags: no finite argument may raise a fault.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (long double x : {0.0L, 1e-4000L, 0x1p-33L, 0.0624L, 0.0625L, 1.0L, 127.99L, 128.0L, 1e300L, 1e4000L,
                        std::numeric_limits<long double>::max()})
    (void)(TrigArctan(x) + TrigArctan(-x));
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

}  // namespace
