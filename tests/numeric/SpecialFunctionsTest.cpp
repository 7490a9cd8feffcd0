// Special functions: steps and waves, the integral-defined functions over their caches (and their
// asymptotic tails), Bessel, the orthogonal polynomials, Gamma and harmonic numbers, against reference values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "QBException.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"
#include "QBSpecialFunctions.h"

namespace {

template <typename F>
String MessageOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(no exception)";
}

constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kSqrtPi = 1.77245385090551602729816748334114518L;
const TQBR kNaN = std::numeric_limits<TQBR>::quiet_NaN();

TIntegrationParams ByCount(int32_t n) {
  TIntegrationParams P;
  IntegrationParamsByCount(P, n);
  return P;
}

struct TRealCase {
  const char* Name;
  TQBR (*F)(TQBR);
  TQBR X, Expected, Tol;
};

struct TComplexCase {
  const char* Name;
  TQBC Got, Expected;
  TQBR Tol;
};

void ExpectNear(const TQBC& got, const TQBC& expected, TQBR tol, const char* name) {
  EXPECT_NEAR(got.Re, expected.Re, tol) << name;
  EXPECT_NEAR(got.Im, expected.Im, tol) << name;
}

}  // namespace

TEST(StepAndWaveTest, PiecewiseDefinitions) {
  EXPECT_EQ(Heaviside(-1e-30L), 0);
  EXPECT_EQ(Heaviside(0), 0.5L);
  EXPECT_EQ(Heaviside(3), 1);
  EXPECT_EQ(Ramp(-2), 0);
  EXPECT_EQ(Ramp(2.5L), 2.5L);
  EXPECT_EQ(Rect(0.5L), 0.5L);
  EXPECT_EQ(Rect(-0.5L), 0.5L);
  EXPECT_EQ(Rect(0.49L), 1);
  EXPECT_EQ(Rect(0.51L), 0);
  EXPECT_EQ(Tri(1), 0);
  EXPECT_EQ(Tri(-0.25L), 0.75L);
  EXPECT_EQ(Tri(7), 0);

  EXPECT_EQ(SquareWave(0), 0);
  EXPECT_EQ(SquareWave(1), 1);
  EXPECT_EQ(SquareWave(kPi), 0);
  EXPECT_EQ(SquareWave(4), -1);
  EXPECT_EQ(SawtoothWave(kPi), 0);
  EXPECT_EQ(SawtoothWave(kPi / 2), 0.5L);
  EXPECT_EQ(SawtoothWave(3 * kPi / 2), -0.5L);
  EXPECT_EQ(TriangleWave(kPi / 2), 1);
  EXPECT_EQ(TriangleWave(3 * kPi / 2), -1);
  EXPECT_EQ(TriangleWave(0), 0);
  EXPECT_EQ(TriangleWave(kPi), 0);
}

// Reference values: mpmath 1.3.0 at 30 digits (erf, fresnelc/fresnels rescaled by √(π/2) to the unscaled
// integrals, si, ci, besselj, gamma, harmonic).
TEST(IntegralFunctionsTest, ReferenceValues) {
  const TRealCase cases[] = {
      {"erf", erf, 0.5L, 0.5204998778130465376827467L, 1e-13L},
      {"erf", erf, 1, 0.8427007929497148693412206L, 1e-13L},
      {"erf", erf, 2.5L, 0.9995930479825550410604358L, 1e-13L},
      {"erf", erf, 5.9L, 0.9999999999999999280959022L, 1e-13L},
      {"erfc", erfc, 2.5L, 1 - 0.9995930479825550410604358L, 1e-13L},
      {"FresnelC", FresnelC, 0.5L, 0.4968840292147947147473274L, 1e-11L},
      {"FresnelC", FresnelC, 1, 0.9045242379002720814747884L, 1e-11L},
      {"FresnelS", FresnelS, 0.5L, 0.04148102426854748159852817L, 1e-11L},
      {"FresnelS", FresnelS, 1, 0.3102683017233811018081524L, 1e-11L},
      {"Si", Si, 0.5L, 0.4931074180430666891616267L, 1e-11L},
      {"Si", Si, 1, 0.9460830703671830149413533L, 1e-11L},
      {"Ci", Ci, 0.5L, -0.1777840788066129013358103L, 1e-11L},
      {"Ci", Ci, 1, 0.3374039229009681346626462L, 1e-11L},
      // (Higher tiers cost millions of integrand calls each; the tiers themselves are tested on a cheap integrand.)
      // Beyond the last cache tier: the asymptotic expansions.
      {"FresnelC", FresnelC, 600, 0.6258380218393094662292165L, 1e-16L},
      {"FresnelC", FresnelC, 1000, 0.6264820716724765784930378L, 1e-16L},
      {"FresnelC", FresnelC, 1e6L, 0.6266567630383989369613307L, 1e-16L},
      {"FresnelS", FresnelS, 600, 0.6265034237631392728704832L, 1e-16L},
      {"FresnelS", FresnelS, 1000, 0.626188692681482280035015L, 1e-16L},
      {"FresnelS", FresnelS, 1e6L, 0.6266566729345991993116159L, 1e-16L},
      {"Si", Si, 700, 1.571993932237491570637028L, 1e-16L},
      {"Si", Si, 1e5L, 1.570806320399394122839171L, 1e-16L},
      {"Ci", Ci, 700, 0.000778810012739756339810132L, 1e-17L},
      {"Ci", Ci, 1e5L, 3.575879157293513569033318e-7L, 1e-18L},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.F(c.X), c.Expected, c.Tol) << c.Name << "(" << (double)c.X << ")";
}

TEST(IntegralFunctionsTest, SymmetryLimitsAndNaN) {
  EXPECT_EQ(erf(6.0L), 1);
  EXPECT_EQ(erf(1e300L), 1);
  EXPECT_EQ(erf(-6.0L), -1);
  EXPECT_EQ(erfc(0.0L), 1);
  EXPECT_EQ(erf(0.0L), 0);
  using TFn = TQBR (*)(TQBR);
  for (const TFn f : {TFn(erf), TFn(FresnelC), TFn(FresnelS), TFn(Si)}) {
    EXPECT_EQ(f(-0.7L), -f(0.7L));
    EXPECT_EQ(f(-800), -f(800));
    EXPECT_EQ(f(0), 0);
    EXPECT_TRUE(std::isnan(f(kNaN)));
  }
  EXPECT_TRUE(std::isnan(erfc(kNaN)));
  EXPECT_TRUE(std::isnan(Ci(kNaN)));
  EXPECT_EQ(FresnelC(INFINITY), FresnelS(INFINITY));
  EXPECT_NEAR(FresnelC(INFINITY), std::sqrt(kPi / 8), 1e-18L);
  EXPECT_EQ(Si(INFINITY), kPi / 2);
  EXPECT_EQ(Si(-INFINITY), -kPi / 2);
  EXPECT_EQ(Ci(INFINITY), 0);
  for (const TQBR x : {0.0L, -1.0L, -std::numeric_limits<TQBR>::infinity()})
    EXPECT_EQ(MessageOf([x] { Ci(x); }), u"Cosine integral only defined for positive real numbers.");
}

TEST(IntegralFunctionsTest, BeyondTheLastTierNeedsNoCache) {
  FresnelCIntegrationCache.Clear();
  SiIntegrationCache.Clear();
  CiIntegrationCache.Clear();
  EXPECT_NEAR(FresnelC(500.5L), 0.6274539414282599454289707L, 1e-16L);  // mpmath 1.3.0
  EXPECT_NO_THROW(Si(501));
  EXPECT_NO_THROW(Ci(501));
  EXPECT_FALSE(FresnelCIntegrationCache.Snapshot());
  EXPECT_FALSE(SiIntegrationCache.Snapshot());
  EXPECT_FALSE(CiIntegrationCache.Snapshot());
}

TEST(IntegralFunctionsTest, ErrorFunctionFillPollsAndIsSharedBetweenThreads) {
  ErfIntegrationCache.Clear();
  int polls = 0;
  NumericPollHook = [&] {
    if (++polls == 10) throw Exception(u"aborted");
  };
  EXPECT_EQ(MessageOf([] { erf(0.5L); }), u"aborted");
  NumericPollHook = nullptr;
  ASSERT_TRUE(ErfIntegrationCache.Snapshot());  // the part filled before the abort is kept

  std::vector<TQBR> results(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&results, t] { results[t] = erf(0.5L + t); });
  for (auto& th : threads) th.join();
  const TQBR expected[] = {0.5204998778130465376827467L, 0.9661051464753107270669763L, 0.9995930479825550410604358L,
                           0.9999992569016276585872545L};  // mpmath 1.3.0
  for (int t = 0; t < 4; ++t) EXPECT_NEAR(results[t], expected[t], 1e-13L) << t;
  EXPECT_EQ(erf(0.5L), results[0]);
}

TEST(BesselTest, RealAndComplex) {
  const TIntegrationParams P = ByCount(2000);  // the integrand is periodic: the trapezoid converges fast
  EXPECT_EQ(Bessel(0, P, 0), 1);
  EXPECT_EQ(Bessel(3, P, 0), 0);
  EXPECT_NEAR(Bessel(0, P, 1), 0.7651976865579665514497175L, 1e-16L);
  EXPECT_NEAR(Bessel(1, P, 2.5L), 0.4970941024642740380108163L, 1e-16L);
  EXPECT_NEAR(Bessel(5, P, 10), -0.2340615281867936404436949L, 1e-16L);
  EXPECT_NEAR(Bessel(-2, P, 3), 0.4860912605858910769078311L, 1e-16L);
  // With the default width, rounding in the 3.9 million abscissae limits the accuracy.
  EXPECT_NEAR(Bessel(1, DefaultIntegrationParams, 2.5L), 0.4970941024642740380108163L, 1e-12L);

  EXPECT_EQ(Bessel(0, TQBC(0, 0), P), TQBC(1, 0));
  EXPECT_EQ(Bessel(2, TQBC(0, 0), P), TQBC(0, 0));
  ExpectNear(Bessel(1, TQBC(1, 2), P), TQBC(1.291847519239456433209126L, 1.010488365079473626473056L), 1e-16L, "J1");
  ExpectNear(Bessel(5, TQBC(10, 0), P), TQBC(-0.2340615281867936404436949L, 0), 1e-16L, "J5");
}

TEST(OrthogonalPolynomialsTest, ReferenceValuesAndEdges) {
  // mpmath 1.3.0 (laguerre, hermite, legendre, chebyt); the small cases are the closed forms.
  EXPECT_NEAR(Laguerre(5, 1.5L), 0.11640625L, 1e-17L);
  EXPECT_EQ(Laguerre(2, 0), 1);
  EXPECT_EQ(Laguerre(0, 123), 1);
  EXPECT_EQ(Laguerre(2, TQBC(0, 0)), TQBC(1, 0));
  ExpectNear(Laguerre(3, TQBC(1, 1)), TQBC(-5 / 3.0L, -1 / 3.0L), 1e-17L, "L3");

  for (const TQBR x : {-1.5L, 0.0L, 0.5L, 2.0L}) EXPECT_EQ(Hermite(3, x), 8 * x * x * x - 12 * x);
  EXPECT_NEAR(Hermite(7, 1.3L), 1010.9230976L, 1e-11L);
  EXPECT_EQ(Hermite(0, 5), 1);
  ExpectNear(Hermite(10, TQBC(0.2L, 0.1L)), TQBC(-20904.50836346879893636679L, 11135.4934153216011304554L), 1e-10L,
             "H10");
  for (const int32_t n : {-1, 11}) {
    EXPECT_EQ(MessageOf([n] { Hermite(n, 1); }), u"Hermite polynomial only implemented for non-negative n ≤ 10.");
    EXPECT_EQ(MessageOf([n] { Hermite(n, TQBC(1, 0)); }),
              u"Hermite polynomial only implemented for non-negative n ≤ 10.");
  }

  EXPECT_EQ(Legendre(2, 1), 1);
  EXPECT_EQ(Legendre(3, -1), -1);
  EXPECT_EQ(Legendre(0, 7), 1);
  EXPECT_EQ(Legendre(2, TQBC(1, 0)), TQBC(1, 0));
  EXPECT_EQ(Legendre(3, TQBC(-1, 0)), TQBC(-1, 0));
  EXPECT_NEAR(Legendre(7, 0.3L), -0.22407298125L, 1e-17L);
  ExpectNear(Legendre(3, TQBC(0.5L, 0.5L)), TQBC(-1.375L, -0.125L), 1e-17L, "P3");

  EXPECT_EQ(MessageOf([] { Laguerre(-1, 1); }), u"Laguerre polynomial not defined for negative n.");
  EXPECT_EQ(MessageOf([] { Laguerre(-1, TQBC(1, 0)); }), u"Laguerre polynomial not defined for negative n.");
  EXPECT_EQ(MessageOf([] { Legendre(-2, 1); }), u"Legendre polynomial not defined for negative n.");
  EXPECT_EQ(MessageOf([] { Legendre(-2, TQBC(1, 0)); }), u"Legendre polynomial not defined for negative n.");

  EXPECT_NEAR(ChebyshevT(6, 1), 1, 1e-18L);
  EXPECT_NEAR(ChebyshevT(6, 2), std::cosh(6 * std::acosh(2.0L)), 1e-13L);
  EXPECT_NEAR(ChebyshevT(6, 2), 1351, 1e-12L);
  EXPECT_NEAR(ChebyshevT(7, -2), -5042, 1e-12L);
  EXPECT_NEAR(ChebyshevT(8, 0.3L), -0.76222592L, 1e-17L);
  EXPECT_NEAR(ChebyshevT(-3, 1.7L), 14.552L, 1e-15L);
  for (int n = 0; n <= 5; ++n) EXPECT_NEAR(ChebyshevT(n, 0.3L), std::cos(n * std::acos(0.3L)), 1e-18L) << n;
  ExpectNear(ChebyshevT(7, TQBC(0.5L, 0.5L)), TQBC(0.5L, 20.5L), 1e-14L, "T7");
  ExpectNear(ChebyshevT(3, TQBC(1, 2)), TQBC(-47, -14), 1e-15L, "T3");
  ExpectNear(ChebyshevT(8, TQBC(0.3L, 0)), TQBC(-0.76222592L, 0), 1e-17L, "T8 real");
}

TEST(GammaTest, RealValues) {
  EXPECT_EQ(Gamma(5), 24);
  EXPECT_EQ(Gamma(1), 1);
  EXPECT_EQ(Gamma(21), 2432902008176640000.0L);
  EXPECT_NEAR(Gamma(0.5L), kSqrtPi, 1e-15L);
  EXPECT_NEAR(Gamma(-0.5L), -2 * kSqrtPi, 1e-14L);
  // mpmath 1.3.0 gamma; relative accuracy of the nine-term approximation.
  const struct {
    TQBR X, Expected, RelTol;
  } cases[] = {{0.25L, 3.625609908221908311930685L, 1e-14L},
               {3.7L, 4.170651783796603165393603L, 1e-14L},
               {10.5L, 1133278.388948785567334574L, 1e-14L},
               {-2.5L, -0.9453087204829418812256893L, 1e-14L},
               {170.5L, 5.56209241455999961070581e+305L, 1e-12L}};
  for (const auto& c : cases) EXPECT_NEAR(Gamma(c.X) / c.Expected, 1, c.RelTol) << (double)c.X;
  for (const TQBR x : {0.0L, -1.0L, -7.0L, -1e18L})
    EXPECT_EQ(MessageOf([x] { Gamma(x); }), u"Gamma function not defined for non-positive integers.");
}

TEST(GammaTest, ComplexValues) {
  const TComplexCase cases[] = {
      {"(2,3)", Gamma(TQBC(2, 3)), TQBC(-0.08239527266561188367387031L, 0.09177428743525931459566742L), 1e-15L},
      {"(-1.5,0.5)", Gamma(TQBC(-1.5L, 0.5L)), TQBC(0.937916662787885050967337L, 0.3492056681478048685940804L), 1e-14L},
      {"5", Gamma(TQBC(5, 0)), TQBC(24, 0), 1e-12L},
      {"0.5", Gamma(TQBC(0.5L, 0)), TQBC(kSqrtPi, 0), 1e-15L},
  };
  for (const auto& c : cases) ExpectNear(c.Got, c.Expected, c.Tol, c.Name);
  EXPECT_EQ(MessageOf([] { Gamma(TQBC(-3, 0)); }), u"Gamma function not defined for non-positive integers.");
  EXPECT_EQ(MessageOf([] { Gamma(TQBC(0, 1e-17L)); }), u"Gamma function not defined for non-positive integers.");
  EXPECT_NO_THROW(Gamma(TQBC(-3, 0.01L)));
}

TEST(HarmonicNumberTest, TableAndTail) {
  EXPECT_EQ(HarmonicNumber(0), 0);
  EXPECT_EQ(HarmonicNumber(1), 1);
  EXPECT_EQ(HarmonicNumber(3), 1 + 1 / 2.0L + 1 / 3.0L);
  // mpmath 1.3.0 harmonic.
  EXPECT_NEAR(HarmonicNumber(1000), 7.485470860550344912656518L, 1e-16L);
  EXPECT_NEAR(HarmonicNumber(12345), 9.998262568361625110647629L, 1e-16L);
  EXPECT_NEAR(HarmonicNumber(2500000), 15.30901715473994869656465L, 1e-15L);
  // The checkpoint is the running sum: H(1000) from the table equals the direct sum.
  TQBR s = 0;
  for (int k = 1; k <= 1000; ++k) s += 1 / static_cast<TQBR>(k);
  EXPECT_EQ(HarmonicNumber(1000), s);
  EXPECT_EQ(HarmonicNumber(2000000000), std::log(2e9L) + EulerGamma);
  EXPECT_EQ(MessageOf([] { HarmonicNumber(-1); }),
            u"To compute the Nth harmonic number, N must be a non-negative integer.");
}

TEST(SumTest, RunsInOrderAndEmptyRangeIsZero) {
  std::vector<int32_t> seen;
  const std::function<TQBR(int32_t)> F = [&](int32_t k) {
    seen.push_back(k);
    return static_cast<TQBR>(k);
  };
  EXPECT_EQ(sum(F, -2, 3), 3);
  EXPECT_EQ(seen, (std::vector<int32_t>{-2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(sum(F, 5, 4), 0);
  const std::function<TQBC(int32_t)> G = [](int32_t k) { return TQBC(k, -k); };
  EXPECT_EQ(sum(G, 1, 4), TQBC(10, -10));
  EXPECT_EQ(sum(G, 1, 0), TQBC(0, 0));
  // The end of the 32-bit range does not wrap.
  const std::function<TQBR(int32_t)> one = [](int32_t) { return 1.0L; };
  EXPECT_EQ(sum(one, INT32_MAX - 1, INT32_MAX), 2);
}
