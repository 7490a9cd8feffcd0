// Special functions: steps and waves, the integral-defined functions over their caches (and their
// asymptotic tails), Bessel, the orthogonal polynomials, Gamma and harmonic numbers, against reference values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "QBException.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"
#include "QBSpecialFunctions.h"

namespace {

// Runs f and returns the message of the exception it throws. If nothing is thrown, the fallback
// text makes the comparison fail with a readable result instead of passing unnoticed.
template <typename F>
String MessageOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(no exception)";
}

// The suffix L matters: without it the constants would be rounded to double before they are
// stored, and the exact comparisons at multiples of π would start from a different number.
constexpr TQBR kPi = 3.14159265358979323846264338327950288L;
constexpr TQBR kSqrtPi = 1.77245385090551602729816748334114518L;
const TQBR kNaN = std::numeric_limits<TQBR>::quiet_NaN();

struct TRealCase {
  const char* Name;
  TQBR (*F)(TQBR);
  TQBR X, Expected, Tol;
};

// Got holds a finished result, so the functions run while the table is being built, before any
// comparison. Name only labels a failing row.
struct TComplexCase {
  const char* Name;
  TQBC Got, Expected;
  TQBR Tol;
};

// Checks both parts separately against the same absolute tolerance, so a small part next to a
// large one is not judged relative to its own size.
void ExpectNear(const TQBC& got, const TQBC& expected, TQBR tol, const char* name) {
  EXPECT_NEAR(got.Re, expected.Re, tol) << name;
  EXPECT_NEAR(got.Im, expected.Im, tol) << name;
}

}  // namespace

TEST(StepAndWaveTest, PiecewiseDefinitions) {
  // The step has no tolerance around zero: even -1e-30 is on the left side, and only 0 itself
  // gives the middle value 0.5.
  EXPECT_EQ(Heaviside(-1e-30L), 0);
  EXPECT_EQ(Heaviside(0), 0.5L);
  EXPECT_EQ(Heaviside(3), 1);
  EXPECT_EQ(Ramp(-2), 0);
  EXPECT_EQ(Ramp(2.5L), 2.5L);
  // At both edges the pulse takes the mean of its two sides, as Heaviside does at 0.
  EXPECT_EQ(Rect(0.5L), 0.5L);
  EXPECT_EQ(Rect(-0.5L), 0.5L);
  EXPECT_EQ(Rect(0.49L), 1);
  EXPECT_EQ(Rect(0.51L), 0);
  EXPECT_EQ(Tri(1), 0);
  EXPECT_EQ(Tri(-0.25L), 0.75L);
  EXPECT_EQ(Tri(7), 0);

  EXPECT_EQ(SquareWave(0), 0);
  EXPECT_EQ(SquareWave(1), 1);
  // The sine of the rounded π is tiny but not zero, so taking its sign would give 1 or -1; the
  // wave must still return exactly 0 at its jump.
  EXPECT_EQ(SquareWave(kPi), 0);
  EXPECT_EQ(SquareWave(4), -1);
  // The sawtooth is x / π up to the jump, takes the middle value 0 there and continues from -1,
  // which gives -0.5 at 3π/2.
  EXPECT_EQ(SawtoothWave(kPi), 0);
  EXPECT_EQ(SawtoothWave(kPi / 2), 0.5L);
  EXPECT_EQ(SawtoothWave(3 * kPi / 2), -0.5L);
  EXPECT_EQ(TriangleWave(kPi / 2), 1);
  EXPECT_EQ(TriangleWave(3 * kPi / 2), -1);
  EXPECT_EQ(TriangleWave(0), 0);
  EXPECT_EQ(TriangleWave(kPi), 0);
}

TEST(IntegralFunctionsTest, SymmetryLimitsAndNaN) {
  EXPECT_LT(erf(6.0L), 1);  // erfc(6) ≈ 2.2e-17 is still above half an ulp of 1
  EXPECT_EQ(erf(7.0L), 1);
  EXPECT_EQ(erf(1e300L), 1);
  EXPECT_EQ(erf(-7.0L), -1);
  EXPECT_EQ(erfc(INFINITY), 0);
  EXPECT_EQ(erfc(-INFINITY), 2);
  EXPECT_GT(erfc(106.0L), 0);  // subnormal, not flushed
  EXPECT_EQ(erfc(0.0L), 1);
  EXPECT_EQ(erf(0.0L), 0);
  using TFn = TQBR (*)(TQBR);
  // The casts choose the real overload of each name. All four functions are odd, and the exact
  // comparison demands that a negative argument give precisely the negated value, for small and
  // for large arguments.
  for (const TFn f : {TFn(erf), TFn(FresnelC), TFn(FresnelS), TFn(Si)}) {
    EXPECT_EQ(f(-0.7L), -f(0.7L));
    EXPECT_EQ(f(-800), -f(800));
    EXPECT_EQ(f(0), 0);
    EXPECT_TRUE(std::isnan(f(kNaN)));
  }
  // erfc and Ci are not odd, so they stay out of the loop above.
  EXPECT_TRUE(std::isnan(erfc(kNaN)));
  EXPECT_TRUE(std::isnan(Ci(kNaN)));
  EXPECT_EQ(FresnelC(INFINITY), FresnelS(INFINITY));
  // This limit belongs to the integral of cos(t²). The form with πt²/2 in the cosine would tend to
  // 1/2 instead.
  EXPECT_NEAR(FresnelC(INFINITY), std::sqrt(kPi / 8), 1e-18L);
  EXPECT_EQ(Si(INFINITY), kPi / 2);
  EXPECT_EQ(Si(-INFINITY), -kPi / 2);
  EXPECT_EQ(Ci(INFINITY), 0);
  // Zero, where the integral diverges, is refused just like negative numbers, and minus infinity
  // gets the error rather than a limit.
  for (const TQBR x : {0.0L, -1.0L, -std::numeric_limits<TQBR>::infinity()})
    EXPECT_EQ(MessageOf([x] { Ci(x); }), u"Cosine integral only defined for positive real numbers.");
}

TEST(BesselTest, ZerosSymmetriesAndLimits) {
  // The real overload takes the parameters before the argument, the complex one after it.
  const TIntegrationParams& P = DefaultIntegrationParams;
  EXPECT_EQ(Bessel(0, P, 0), 1);
  EXPECT_EQ(Bessel(3, P, 0), 0);
  EXPECT_EQ(Bessel(0, TQBC(0, 0), P), TQBC(1, 0));
  EXPECT_EQ(Bessel(2, TQBC(0, 0), P), TQBC(0, 0));
  EXPECT_EQ(Bessel(2, P, INFINITY), 0);
  EXPECT_TRUE(std::isnan(Bessel(1, P, kNaN)));
  // J₋ₙ = (−1)ⁿJₙ and Jₙ(−x) = (−1)ⁿJₙ(x), exactly.
  for (const TQBR x : {0.3L, 4.5L, 60.0L, 2000.0L}) {
    // An odd order changes sign under the reflection and an even one does not, which is why orders
    // 3 and 4 are used. The arguments run from small to large so that the rule is tested over a
    // wide range.
    EXPECT_EQ(Bessel(-3, P, x), -Bessel(3, P, x)) << static_cast<double>(x);
    EXPECT_EQ(Bessel(4, P, -x), Bessel(4, P, x)) << static_cast<double>(x);
  }
  // A real argument in complex form takes the real path.
  EXPECT_EQ(Bessel(5, TQBC(10, 0), P), TQBC(Bessel(5, P, 10), 0));
  // Large orders and arguments stay finite where the value is (no overflow in the recurrence).
  EXPECT_TRUE(std::isfinite(Bessel(2000, P, 1500)));
  // The value grows like e to the power of the imaginary part, here around 10 to the power 1735.
  // That is beyond a double but within extended precision.
  EXPECT_TRUE(std::isfinite(Bessel(3, TQBC(1, 4000), P).Re));
  // A huge order runs its recurrence long, and stays abortable.
  NumericPollHook = [] { throw Exception(u"aborted"); };
  // The hook throws from inside the computation, so receiving its message proves both that the
  // loop polls and that the exception gets out unchanged.
  EXPECT_EQ(MessageOf([&] { Bessel(100000000, P, 1e5L); }), u"aborted");
  // The hook is global, and left in place it would abort later tests that poll it.
  NumericPollHook = nullptr;
}

TEST(OrthogonalPolynomialsTest, ReferenceValuesAndEdges) {
  // mpmath 1.3.0 (laguerre, hermite, legendre, chebyt); the small cases are the closed forms.
  EXPECT_NEAR(Laguerre(5, 1.5L), 0.11640625L, 1e-17L);
  EXPECT_EQ(Laguerre(2, 0), 1);
  EXPECT_EQ(Laguerre(0, 123), 1);
  EXPECT_EQ(Laguerre(2, TQBC(0, 0)), TQBC(1, 0));
  // From (-z³ + 9z² - 18z + 6) / 6 with z² = 2i and z³ = -2 + 2i, the numerator is -10 - 2i.
  ExpectNear(Laguerre(3, TQBC(1, 1)), TQBC(-5 / 3.0L, -1 / 3.0L), 1e-17L, "L3");

  // The closed form 8x³ - 12x fixes the scaling in use; the other common convention has x³ - 3x
  // for this order.
  for (const TQBR x : {-1.5L, 0.0L, 0.5L, 2.0L}) EXPECT_EQ(Hermite(3, x), 8 * x * x * x - 12 * x);
  EXPECT_NEAR(Hermite(7, 1.3L), 1010.9230976L, 1e-11L);
  EXPECT_EQ(Hermite(0, 5), 1);
  ExpectNear(Hermite(10, TQBC(0.2L, 0.1L)), TQBC(-20904.50836346879893636679L, 11135.4934153216011304554L), 1e-10L,
             "H10");
  // These are the first orders outside the supported range on either side, and both overloads must
  // refuse them.
  for (const int32_t n : {-1, 11}) {
    EXPECT_EQ(MessageOf([n] { Hermite(n, 1); }), u"Hermite polynomial only implemented for non-negative n ≤ 10.");
    EXPECT_EQ(MessageOf([n] { Hermite(n, TQBC(1, 0)); }),
              u"Hermite polynomial only implemented for non-negative n ≤ 10.");
  }

  // At 1 every Legendre polynomial is 1, and at -1 it is 1 or -1 depending on whether the order is
  // even or odd.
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
  // Outside [-1, 1] the cosine form no longer applies to real numbers and the hyperbolic one takes
  // its place. The recurrence 2, 7, 26, 97, 362, 1351 confirms the value.
  EXPECT_NEAR(ChebyshevT(6, 2), std::cosh(6 * std::acosh(2.0L)), 1e-13L);
  EXPECT_NEAR(ChebyshevT(6, 2), 1351, 1e-12L);
  EXPECT_NEAR(ChebyshevT(7, -2), -5042, 1e-12L);
  EXPECT_NEAR(ChebyshevT(8, 0.3L), -0.76222592L, 1e-17L);
  // A negative order is valid here, unlike for the other polynomials, and equals the positive one:
  // 4 * 1.7³ - 3 * 1.7 = 14.552.
  EXPECT_NEAR(ChebyshevT(-3, 1.7L), 14.552L, 1e-15L);
  for (int n = 0; n <= 5; ++n) EXPECT_NEAR(ChebyshevT(n, 0.3L), std::cos(n * std::acos(0.3L)), 1e-18L) << n;
  ExpectNear(ChebyshevT(7, TQBC(0.5L, 0.5L)), TQBC(0.5L, 20.5L), 1e-14L, "T7");
  // With z³ = -11 - 2i, 4z³ - 3z is -47 - 14i.
  ExpectNear(ChebyshevT(3, TQBC(1, 2)), TQBC(-47, -14), 1e-15L, "T3");
  ExpectNear(ChebyshevT(8, TQBC(0.3L, 0)), TQBC(-0.76222592L, 0), 1e-17L, "T8 real");
}

TEST(GammaTest, RealValues) {
  EXPECT_EQ(Gamma(5), 24);
  EXPECT_EQ(Gamma(1), 1);
  // Integer arguments must give the exact factorial, here 20!, which the approximation used for
  // other arguments could not promise.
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
  // The expected values reach 1e305, so the quotient is compared with 1; one absolute tolerance
  // could not suit all rows.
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
  // A point this close to the pole at 0 is treated as the pole itself, while 0.01 away from -3 the
  // function must return a value.
  EXPECT_EQ(MessageOf([] { Gamma(TQBC(0, 1e-17L)); }), u"Gamma function not defined for non-positive integers.");
  EXPECT_NO_THROW(Gamma(TQBC(-3, 0.01L)));
}

TEST(HarmonicNumberTest, SumAndAsymptoticSeries) {
  EXPECT_EQ(HarmonicNumber(0), 0);
  EXPECT_EQ(HarmonicNumber(1), 1);
  // The exact comparison holds only if the terms are added in this order, starting from 1.
  EXPECT_EQ(HarmonicNumber(3), 1 + 1 / 2.0L + 1 / 3.0L);
  // mpmath 1.3.0 harmonic.
  EXPECT_NEAR(HarmonicNumber(1000), 7.485470860550344912656518L, 1e-16L);
  EXPECT_NEAR(HarmonicNumber(12345), 9.998262568361625110647629L, 1e-16L);
  EXPECT_NEAR(HarmonicNumber(2500000), 15.30901715473994869656465L, 1e-15L);
  // Where the direct sum hands over to the asymptotic series, the step is still 1/n.
  // (Tolerances in ulps of the operands, H₆₄ ≈ 4.7 and H at 2⁶³ ≈ 44.)
  EXPECT_LE(std::fabs(HarmonicNumber(65) - HarmonicNumber(64) - 1 / 65.0L), 8 * 4.7L * LDBL_EPSILON);
  // The true step here, about 1.1e-19, is far smaller than the spacing of numbers near 44, so the
  // test only asks that the two results agree within rounding at the top of the 64-bit range.
  EXPECT_LE(std::fabs(HarmonicNumber(INT64_MAX) - HarmonicNumber(INT64_MAX - 1)), 8 * 44 * LDBL_EPSILON);
  EXPECT_EQ(MessageOf([] { HarmonicNumber(-1); }),
            u"To compute the Nth harmonic number, N must be a non-negative integer.");
}

TEST(SumTest, RunsInOrderAndEmptyRangeIsZero) {
  std::vector<int32_t> seen;
  // The function records each index it gets, so the order of the calls can be checked as well as
  // the total. Both bounds are included.
  const std::function<TQBR(int32_t)> F = [&](int32_t k) {
    seen.push_back(k);
    return static_cast<TQBR>(k);
  };
  EXPECT_EQ(sum(F, -2, 3), 3);
  EXPECT_EQ(seen, (std::vector<int32_t>{-2, -1, 0, 1, 2, 3}));
  // A lower bound above the upper one is an empty range, not an error.
  EXPECT_EQ(sum(F, 5, 4), 0);
  const std::function<TQBC(int32_t)> G = [](int32_t k) { return TQBC(k, -k); };
  EXPECT_EQ(sum(G, 1, 4), TQBC(10, -10));
  EXPECT_EQ(sum(G, 1, 0), TQBC(0, 0));
  // The end of the 32-bit range does not wrap.
  const std::function<TQBR(int32_t)> one = [](int32_t) { return 1.0L; };
  // Exactly two terms are expected. A 32-bit counter stepped past INT32_MAX would overflow before
  // the loop could end.
  EXPECT_EQ(sum(one, INT32_MAX - 1, INT32_MAX), 2);
}
