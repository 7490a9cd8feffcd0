// Complex numbers: arithmetic and its floating-point faults, the record's methods, the elementary
// functions against high-precision references, the power's cases and the parser of complex text.
#include <gtest/gtest.h>

#include <tuple>

#include "QBTestSupport.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>

#include "QBComplex.h"
#include "QBException.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
const long double kInf = std::numeric_limits<long double>::infinity();
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Each part within rel·max(1, |expected|) of the expected value.
::testing::AssertionResult Near(const TQBC& actual, const TQBC& expected, long double rel = 1e-15L) {
  // The margin is absolute for expected values up to 1 and relative above: with 1e-15, an expected
  // 1000 allows 1e-12. A NaN in the actual value makes the comparison false and fails the check.
  auto close = [rel](long double a, long double e) { return std::fabs(a - e) <= rel * std::fmax(1.0L, std::fabs(e)); };
  if (close(actual.Re, expected.Re) && close(actual.Im, expected.Im)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Utf16ToUtf8(actual.str()) << ", expected "
                                       << Utf16ToUtf8(expected.str());
}

::testing::AssertionResult Exact(const TQBC& actual, const TQBC& expected) {
  // NaN never equals itself, so this helper cannot confirm a NaN result; tests that expect one use
  // isnan.
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Utf16ToUtf8(actual.str()) << ", expected "
                                       << Utf16ToUtf8(expected.str());
}


}  // namespace

TEST(Complex, Arithmetic) {
  const TQBC i(0, 1);
  EXPECT_TRUE(Exact(i * i, TQBC(-1, 0)));
  // Multiplying by the conjugate gives (1 + 2i)(3 − 4i)/25 = (11 + 2i)/25.
  EXPECT_TRUE(Near(TQBC(1, 2) / TQBC(3, 4), TQBC(0.44L, 0.08L), 1e-18L));
  EXPECT_TRUE(Exact(TQBC(1, 2) + TQBC(3, -4), TQBC(4, -2)));
  EXPECT_TRUE(Exact(TQBC(1, 2) - TQBC(3, -4), TQBC(-2, 6)));
  EXPECT_TRUE(Exact(2.5L * TQBC(2, -4), TQBC(5, -10)));  // a real converts to (r, 0)
  EXPECT_TRUE(Exact(-TQBC(1, -2), TQBC(-1, 2)));
  EXPECT_TRUE(Exact(+TQBC(1, -2), TQBC(1, -2)));
  // A complex number equals a real one only if its imaginary part is 0 as well, as the next line
  // shows with 3 + i.
  EXPECT_TRUE(TQBC(3, 0) == 3.0L);
  EXPECT_TRUE(TQBC(3, 1) != 3.0L);
  EXPECT_FALSE(TQBC(kNaN, 0) == TQBC(kNaN, 0));
  // The quotient is scaled by the divisor's larger part: no square of a huge or tiny part leaves the range.
  TFpModeScope worker(TFpMode::fpWorker);
  // Each tuple holds dividend, divisor and expected quotient. In the first, |w|² would be 2e6000,
  // beyond the long double maximum of about 1.19e4932, though the quotient 1e-3000 is
  // representable.
  for (const auto& [z, w, q] : {std::tuple{TQBC(1, 1), TQBC(1e3000L, 1e3000L), TQBC(1e-3000L, 0)},
                                std::tuple{TQBC(3e-2500L, 4e-2500L), TQBC(3e-2500L, 4e-2500L), TQBC(1, 0)},
                                std::tuple{TQBC(1e3000L, 1), TQBC(1e3000L, 1), TQBC(1, 0)},
                                std::tuple{TQBC(1, 0), TQBC(1e-3000L, 0), TQBC(1e3000L, 0)}}) {
    const TQBC r = z / w;
    // Dividing by the expected modulus brings the parts to the order of 1 before the cast. As
    // plain doubles, 1e-3000 would become 0 and 1e3000 infinity, and the comparison would say
    // nothing.
    EXPECT_NEAR(static_cast<double>(r.Re / q.Modulus()), static_cast<double>(q.Re / q.Modulus()), 1e-18);
    EXPECT_NEAR(static_cast<double>(r.Im / q.Modulus()), static_cast<double>(q.Im / q.Modulus()), 1e-18);
  }
  // Scaling does not hide real overflow: the operands are finite, but the quotient 1e8000 is not
  // representable and must raise.
  EXPECT_THROW(TQBC(1e4000L, 0) / TQBC(1e-4000L, 0), EOverflow);
  EXPECT_THROW(TQBC(1e4000L, 0) * TQBC(1e4000L, 1), EOverflow);
  EXPECT_THROW(TQBC(1e4932L, 0) + TQBC(1e4932L, 0), EOverflow);
}

TEST(Complex, DivisionByZeroFollowsTheFpMode) {
  {
    // The inner block ends the worker scope before the GUI scope begins, so the same division is
    // seen under both modes: an exception here, NaN in both parts below.
    TFpModeScope worker(TFpMode::fpWorker);
    EXPECT_EQ(MessageOf([] { TQBC(1, 2) / TQBC(0, 0); }), u"Floating point division by zero");
    EXPECT_THROW(TQBC(0, 0).Inverse(), EZeroDivide);
  }
  TFpModeScope gui(TFpMode::fpGui);
  const TQBC q = TQBC(1, 2) / TQBC(0, 0);
  EXPECT_TRUE(std::isnan(q.Re) && std::isnan(q.Im));
}

TEST(Complex, RoundTruncAndDefuzz) {
  // Ties go to the even neighbour in both parts: 2.5 becomes 2 and −3.5 becomes −4, while below
  // −0.5 becomes 0 and 1.5 becomes 2.
  EXPECT_TRUE(Exact(Round(TQBC(2.5L, -3.5L)), TQBC(2, -4)));
  EXPECT_TRUE(Exact(Round(TQBC(-0.5L, 1.5L)), TQBC(0, 2)));
  EXPECT_TRUE(Exact(Trunc(TQBC(2.7L, -3.7L)), TQBC(2, -3)));
  {
    TFpModeScope worker(TFpMode::fpWorker);
    // The result has to fit a signed 64-bit integer, and 1e19 is above 2^63, about 9.22e18. Worker
    // mode turns this into an exception.
    EXPECT_THROW(Round(TQBC(1e19L, 0)), EInvalidOp);
    EXPECT_THROW(Trunc(TQBC(0, -1e19L)), EInvalidOp);
    EXPECT_THROW(Round(TQBC(kNaN, 0)), EInvalidOp);
    // Both ends of the 64-bit range are still valid. The upper one, 2^63 − 1, needs the 64-bit
    // significand of the extended format to be held exactly.
    EXPECT_TRUE(Exact(Trunc(TQBC(-0x1p63L, 0x1p63L - 1)), TQBC(-0x1p63L, 0x1p63L - 1)));
  }
  TFpModeScope gui(TFpMode::fpGui);
  // In GUI mode the part that does not fit becomes −2^63, the value the processor stores for an
  // invalid conversion, and the other part is still rounded normally.
  EXPECT_TRUE(Exact(Round(TQBC(1e19L, 1)), TQBC(-0x1p63L, 1)));

  TQBC z(2.00000000001L, 0.5L);
  // The method changes the number in place: 2.00000000001 is 1e-11 from 2 and snaps to it, while
  // 0.5 is nowhere near an integer and stays. The later calls use the returned value instead.
  z.Defuzz(1e-10);
  EXPECT_TRUE(Exact(z, TQBC(2, 0.5L)));
  TQBC w(-6.99999999999L, 2.1L);
  EXPECT_TRUE(Exact(w.Defuzz(1e-10), TQBC(-7, 2.1L)));
  // Outside the 64-bit range nothing is rounded; Eps 0 is the default margin of 1e-16.
  TQBC big(1e19L + 0.5L, 3 + 1e-18L);
  EXPECT_TRUE(Exact(big.Defuzz(0), TQBC(1e19L + 0.5L, 3)));
}

TEST(Complex, RecordMethods) {
  const TQBC z(3, -4);
  EXPECT_EQ(z.Modulus(), 5);
  // Squaring 4e4000 would leave the long double range, so the modulus cannot be taken as a plain
  // root of a sum of squares.
  EXPECT_EQ(TQBC(3e4000L, 4e4000L).Modulus(), 5e4000L);  // no intermediate overflow
  EXPECT_NEAR(static_cast<double>(z.Argument()), -0.927295218001612232, 1e-15);
  // A negative real number has the argument +π, not −π, which fixes the side of the cut.
  EXPECT_EQ(TQBC(-1, 0).Argument(), kPi);
  EXPECT_TRUE(Exact(z.Conjugate(), TQBC(3, 4)));
  EXPECT_TRUE(Exact(z.Sqr(), TQBC(-7, -24)));
  EXPECT_EQ(z.ModSqr(), 25);
  // The inverse is the conjugate over the squared modulus: (3 + 4i)/25.
  EXPECT_TRUE(Near(z.Inverse(), TQBC(0.12L, 0.16L), 1e-18L));
  // The imaginary part is judged with a small margin that lets 1e-17 pass and stops 1e-15.
  EXPECT_TRUE(TQBC(5, 1e-17L).IsReal());
  EXPECT_FALSE(TQBC(5, 1e-15L).IsReal());
  EXPECT_EQ(TQBC(1, 4).pstr(), u"1 + 4\u22C5i");
  EXPECT_EQ(TQBC(0.5L, -2).str(), u"(0.5, -2)");
  EXPECT_EQ(TQBC(1.0L / 3, 0).str(), u"(0.333333333333333333, 0)");
}

// Complex paths, first quadrant and third quadrant, against 30-digit references.
TEST(ComplexFunctions, ComplexPathsMatchReferences) {
  // The first reference belongs to 0.5 + 0.7i and the second to −1.5 − 0.3i. Opposite quadrants
  // expose wrong branches: the second logarithm has the imaginary part −2.944, where a plain
  // arctangent of 0.3/1.5 would give 0.197. Likewise carccot is −0.575 there, the branch of
  // arctan(1/z), and not the 2.566 of π/2 − arctan z.
  struct Case {
    const char* name;
    TQBC (*f)(const TQBC&);
    TQBC at1, at2;
  } cases[] = {
      // clang-format off
      {"cexp", cexp, {1.26101158290474719982L, 1.06213540391002366541L},
       {0.213164383814235163646L, -0.0659394710394417765621L}},
      {"cln", cln, {-0.150552546391960849134L, 0.950546840812075117889L},
       {0.425075464684805028689L, -2.94419709373991248721L}},
      {"clog", clog, {-0.0653841401345119222329L, 0.412817247755252953088L},
       {0.184607928705071418887L, -1.2786485514468350485L}},
      {"csqrt", csqrt, {0.824691617122504356379L, 0.424401064268377301295L},
       {0.121872585263945736221L, -1.23079361675258850987L}},
      {"csin", csin, {0.601760076563916748832L, 0.665719828468620405103L},
       {-1.04271992714766984963L, -0.0215409134094785956075L}},
      {"ccos", ccos, {1.10151443156699460189L, -0.363684399830788461452L},
       {0.0739443212849501117021L, -0.30375746603272023943L}},
      {"ctan", ctan, {0.312674919609779191214L, 0.707602911602558885603L},
       {-0.72194220694614806746L, -3.25699451463526593404L}},
      {"ccot", ccot, {0.522459326524201044587L, -1.1823581536498592073L},
       {-0.0648691110367411946869L, 0.292652703752631508919L}},
      {"csec", csec, {0.818604426195039973676L, 0.270276676281079666504L},
       {0.756569209901760584704L, 3.10792691155459942937L}},
      {"ccsc", ccsc, {0.747251349141908674439L, -0.82667504766055751939L},
       {-0.95862118581611603924L, 0.0198035689340309849475L}},
      {"carcsin", carcsin, {0.40882452964719343861L, 0.703410593188145819506L},
       {-1.31483451865865263349L, -1.00630029714089630323L}},
      {"carccos", carccos, {1.16197179714770318062L, -0.703410593188145819506L},
       {2.88563084545354925273L, 1.00630029714089630323L}},
      {"carctan", carctan, {0.658214134120815314783L, 0.55575811532302296268L},
       {-0.995437397582046963001L, -0.0908057007274658946164L}},
      {"carccot", carccot, {0.912582192674081304448L, -0.55575811532302296268L},
       {-0.57535892921284965623L, 0.0908057007274658946164L}},
      {"carcsec", carcsec, {1.09041158427413739242L, 0.927743162766537700226L},
       {2.25547274792962983552L, -0.164759891433715265503L}},
      {"carccsc", carccsc, {0.480384742520759226813L, -0.927743162766537700226L},
       {-0.684676421134733216291L, 0.164759891433715265503L}},
      {"csinh", csinh, {0.398555673237516445186L, 0.726436591374423672617L},
       {-2.03417835899756643357L, -0.695184575648806740288L}},
      {"ccosh", ccosh, {0.862455909667230754634L, 0.335698812535599992794L},
       {2.24734274281180159721L, 0.629245104609364963726L}},
      {"ctanh", ctanh, {0.686029431830001915286L, 0.575261088924590804188L},
       {-0.919661904412892430738L, -0.0518353619063542071666L}},
      {"ccoth", ccoth, {0.855866030421721115706L, -0.717675367543078949312L},
       {-1.08391269844648905371L, 0.0610931112067047745542L}},
      {"csech", csech, {1.00692569219219241725L, -0.391931640089206252567L},
       {0.412621543331078443851L, -0.115532037570997695637L}},
      {"ccsch", ccsch, {0.58051381125339271414L, -1.05808674323242452431L},
       {-0.440187518849881989366L, 0.150434976433608997168L}},
      {"carcsinh", carcsinh, {0.587420228664131601673L, 0.636587307125373406171L},
       {-1.20624592533150834686L, -0.165579967783730100736L}},
      {"carccosh", carccosh, {0.703410593188145819506L, 1.16197179714770318062L},
       {1.00630029714089630323L, -2.88563084545354925273L}},
      {"carctanh", carctanh, {0.327265753295975133068L, 0.693587000312808210502L},
       {-0.731422107455266138123L, -1.36030103966877377339L}},
      {"carccoth", carccoth, {0.327265753295975133068L, -0.87720932648208840873L},
       {-0.731422107455266138123L, 0.210495287126122845844L}},
      {"carcsech", carcsech, {0.927743162766537700226L, -1.09041158427413739242L},
       {0.164759891433715265503L, 2.25547274792962983552L}},
      {"carccsch", carccsch, {0.834497001392908630338L, -0.762926201300219043057L},
       {-0.606841973707729300695L, 0.107958666081244106575L}},
      {"csinc", csinc, {1.03632961920269282818L, -0.119421809946529057206L},
       {0.671171865275362545878L, -0.119873764115420107136L}},
      // clang-format on
  };
  for (const auto& c : cases) {
    // The literals 0.7 and −0.3 are doubles and miss the decimal values by less than 1e-16, which
    // the default margin of Near absorbs.
    EXPECT_TRUE(Near(c.f(TQBC(0.5, 0.7)), c.at1)) << c.name << " at 0.5 + 0.7i";
    EXPECT_TRUE(Near(c.f(TQBC(-1.5, -0.3)), c.at2)) << c.name << " at -1.5 - 0.3i";
  }
}

// A real argument inside the real domain takes the real path: the imaginary part is exactly 0.
TEST(ComplexFunctions, RealPaths) {
  // The argument is passed with a zero imaginary part, and the expected value is real because each
  // x lies in the real domain of its function.
  struct Case {
    const char* name;
    TQBC (*f)(const TQBC&);
    long double x, expected;
  } cases[] = {
      {"cexp", cexp, 0.5, 1.64872127070012814685L},
      {"csqrt", csqrt, 2, 1.41421356237309504880L},
      {"csin", csin, 0.5, 0.479425538604203000273L},
      {"ccos", ccos, 0.5, 0.877582561890372716116L},
      {"ctan", ctan, 0.5, 0.546302489843790513255L},
      {"ccot", ccot, 0.5, 1.83048772171245191927L},
      {"csec", csec, 0.5, 1.13949392732454912231L},
      {"ccsc", ccsc, 0.5, 2.08582964293348818577L},
      {"carcsin", carcsin, 0.5, kPi / 6},
      {"carccos", carccos, 0.5, kPi / 3},
      {"carctan", carctan, 1, kPi / 4},
      {"carccot", carccot, 1, kPi / 4},
      {"carcsec", carcsec, 2, kPi / 3},
      {"carccsc", carccsc, 2, kPi / 6},
      {"csinh", csinh, 0.5, 0.521095305493747361622L},
      {"ccosh", ccosh, 0.5, 1.12762596520638078523L},
      {"ctanh", ctanh, 0.5, 0.462117157260009758502L},
      {"ccoth", ccoth, 0.5, 2.16395341373865284877L},
      {"csech", csech, 0.5, 0.886818883970073908659L},
      {"ccsch", ccsch, 0.5, 1.91903475133494371949L},
      {"carcsinh", carcsinh, -0.5, -0.481211825059603447498L},
      {"carccosh", carccosh, 3, 1.76274717403908605047L},
      {"carctanh", carctanh, 0.5, 0.549306144334054845698L},
      {"carccoth", carccoth, 3, 0.346573590279972654709L},
      {"carcsech", carcsech, 0.5, 1.31695789692481670863L},
      {"carccsch", carccsch, 0.5, 1.44363547517881034249L},
      {"csinc", csinc, 0.5, 0.958851077208406000547L},
      {"cln", cln, 2, 0.693147180559945309417L},
  };
  for (const auto& c : cases) {
    const TQBC r = c.f(TQBC(c.x, 0));
    EXPECT_NEAR(static_cast<double>(r.Re), static_cast<double>(c.expected), 1e-15) << c.name;
    // The sign test also rejects −0, which would compare equal to 0, so the imaginary part must be
    // a positive zero.
    EXPECT_TRUE(r.Im == 0 && !std::signbit(r.Im)) << c.name << " left the real path: " << Utf16ToUtf8(r.str());
  }
}

// Real arguments outside the real domain go through the complex formulas and their branches.
TEST(ComplexFunctions, RealArgumentsOutsideTheRealDomain) {
  // This is arcosh 2, the imaginary size shared by the arcsine and arccosine of 2. The reciprocal
  // functions reach the same values at 0.5, since 1/0.5 = 2.
  const long double a = std::log(2 + std::sqrt(3.0L));  // 1.3169…
  // The argument lies on the branch cut, where the conjugate would be an equally valid arcsine.
  // The negative sign is the chosen side and agrees with carccos(2) = +a·i, as the two must add up
  // to π/2.
  EXPECT_TRUE(Near(carcsin(2), TQBC(kPi / 2, -a)));
  EXPECT_TRUE(Near(carccos(2), TQBC(0, a)));
  EXPECT_TRUE(Near(carccsc(0.5L), TQBC(kPi / 2, -a)));
  EXPECT_TRUE(Near(carcsec(0.5L), TQBC(0, a)));
  EXPECT_TRUE(Near(carccosh(0.5L), TQBC(0, kPi / 3)));
  EXPECT_TRUE(Near(carcsech(2), TQBC(0, kPi / 3)));
  // The value is ½·(ln 3 − ln(−1)) with ln(−1) = πi, hence the imaginary part −π/2.
  EXPECT_TRUE(Near(carctanh(2), TQBC(std::log(3.0L) / 2, -kPi / 2)));
  EXPECT_TRUE(Near(carccoth(0.5L), TQBC(std::log(3.0L) / 2, -kPi / 2)));
  EXPECT_TRUE(Near(csqrt(-4), TQBC(0, 2)));
  // Near would accept a rounding residue in the real part; this requires a negative real argument
  // to give a purely imaginary root.
  EXPECT_TRUE(Exact(csqrt(-4), TQBC(0, 2)));
  EXPECT_TRUE(Near(csqrt(TQBC(0, 2)), TQBC(1, 1)));
  const TQBC nanRoot = csqrt(kNaN);  // NaN takes the non-negative branch
  EXPECT_TRUE(std::isnan(nanRoot.Re) && nanRoot.Im == 0);
}

TEST(ComplexFunctions, NearZeroOverrides) {
  // Close to 0 the value is fixed at π/2. An arctangent of 1/z would jump between π/2 and −π/2
  // depending on the side from which z approaches.
  EXPECT_TRUE(Exact(carccot(TQBC(1e-17L, -1e-17L)), TQBC(kPi / 2, 0)));
  EXPECT_TRUE(Exact(carccot(0), TQBC(kPi / 2, 0)));
  EXPECT_TRUE(Exact(carccoth(TQBC(-1e-17L, 1e-17L)), TQBC(0, kPi / 2)));
  EXPECT_TRUE(Exact(carccoth(0), TQBC(0, kPi / 2)));
  // The quotient sin z / z is 0/0 at the origin, so its limit 1 has to be supplied separately.
  EXPECT_TRUE(Exact(csinc(TQBC(0, 1e-20L)), TQBC(1, 0)));
  // On the imaginary axis sin(i)/i = i·sinh(1)/i, which is real.
  EXPECT_TRUE(Near(csinc(TQBC(0, 1)), TQBC(std::sinh(1.0L), 0)));
}

TEST(ComplexFunctions, FaultsInWorkerMode) {
  TFpModeScope worker(TFpMode::fpWorker);
  // The modulus 0 makes the logarithm a division fault in worker mode; under the GUI mode the test
  // below expects −∞ from the same call.
  EXPECT_THROW(cln(0), EZeroDivide);
  EXPECT_THROW(clog(TQBC(0, 0)), EZeroDivide);
  EXPECT_THROW(carctan(TQBC(0, 1)), EZeroDivide);  // the pole: ln(1 + i·i) = ln 0
  // At 1 the formula needs ln(1 − 1) = ln 0, the same fault as for the logarithm itself.
  EXPECT_THROW(carctanh(1), EZeroDivide);
  EXPECT_THROW(ccot(0), EZeroDivide);
  EXPECT_THROW(ccsc(0), EZeroDivide);
  EXPECT_THROW(ccoth(0), EZeroDivide);
  EXPECT_THROW(carcsec(0), EZeroDivide);
  // The largest long double is about e^11356, so an exponent of 12000 overflows, and so do the
  // hyperbolic functions, which are about half that exponential.
  EXPECT_THROW(cexp(12000), EOverflow);
  EXPECT_THROW(cexp(TQBC(12000, 1)), EOverflow);
  EXPECT_THROW(csinh(12000), EOverflow);
  EXPECT_THROW(ccosh(TQBC(-12000, 1)), EOverflow);
  // The sine of 12000i is i·sinh(12000), so a large imaginary part overflows just as a large real
  // part does in csinh.
  EXPECT_THROW(csin(TQBC(0, 12000)), EOverflow);
}

TEST(ComplexFunctions, FaultsInGuiModeGiveIeeeValues) {
  TFpModeScope gui(TFpMode::fpGui);
  const TQBC l = cln(0);
  EXPECT_TRUE(std::isinf(l.Re) && l.Re < 0 && l.Im == 0);
  EXPECT_TRUE(std::isinf(ccot(0).Re));
  EXPECT_TRUE(std::isinf(cexp(12000).Re));
}

// The exponential quotients have finite limits where the plain formula's exponential would overflow.
TEST(ComplexFunctions, QuotientsBeyondTheExponentialRange) {
  TFpModeScope worker(TFpMode::fpWorker);
  // At this size the numerator and denominator would each overflow, yet their quotient is ±1. In
  // worker mode an intermediate overflow would raise, so the limit must be reached without one.
  EXPECT_TRUE(Exact(ctanh(20000), TQBC(1, 0)));
  EXPECT_TRUE(Exact(ctanh(-20000), TQBC(-1, 0)));
  EXPECT_TRUE(Exact(ccoth(20000), TQBC(1, 0)));
  EXPECT_TRUE(Near(ctanh(TQBC(6000, 1)), TQBC(1, 0)));
  EXPECT_TRUE(Near(ctanh(TQBC(3000, 1)), TQBC(1, 0)));  // e^6000 is finite, but its square is not
  EXPECT_TRUE(Near(ctanh(TQBC(-3000, 1)), TQBC(-1, 0)));
  EXPECT_TRUE(Near(ccoth(TQBC(6000, 1)), TQBC(1, 0)));
  // The tangent tends to −i for a large negative imaginary part and to +i for a large positive
  // one; the cotangent, being the reciprocal, has the opposite signs.
  EXPECT_TRUE(Near(ctan(TQBC(1, -6000)), TQBC(0, -1)));
  EXPECT_TRUE(Near(ctan(TQBC(1, 6000)), TQBC(0, 1)));
  EXPECT_TRUE(Near(ccot(TQBC(1, -6000)), TQBC(0, 1)));
  for (const long double x : {3000.0L, 6000.0L, 11000.0L}) {
    // Far from 0 the modulus of sech and csch is close to 2·e^−|x|. At 11000 that is around
    // 1e-4777, still inside the long double range, so the result must not collapse to 0.
    const long double tiny = 2 * std::exp(-x);
    // For the hyperbolic functions the real part drives the decay, for secant and cosecant the
    // imaginary part, hence the swapped arguments. Both signs are covered because a formula that
    // uses only one exponential would overflow on one side.
    for (const TQBC& v : {csech(TQBC(x, 1)), csech(TQBC(-x, 1)), ccsch(TQBC(x, 1)), ccsch(TQBC(-x, 1)),
                          csec(TQBC(1, x)), csec(TQBC(1, -x)), ccsc(TQBC(1, x)), ccsc(TQBC(1, -x))})
      EXPECT_NEAR(static_cast<double>(v.Modulus() / tiny), 1, 1e-12) << x << ": " << Utf16ToUtf8(v.str());
  }
}

TEST(ComplexPower, Cases) {
  EXPECT_EQ(MessageOf([] { cpow(TQBC(0, 0), TQBC(0, 0)); }),
            u"Zero raised to a complex number with non-positive real part.");
  // Only the real part of the exponent decides for a zero base: −1 raises whatever the imaginary
  // part, and 2 below gives 0.
  EXPECT_THROW(cpow(0, TQBC(-1, 5)), EMathException);
  EXPECT_TRUE(Exact(cpow(0, TQBC(2, 5)), TQBC(0, 0)));
  // A NaN exponent fails the test for a non-positive real part, so it falls through to the result
  // 0 instead of raising.
  EXPECT_TRUE(Exact(cpow(0, TQBC(kNaN, 0)), TQBC(0, 0)));
  // Small integral exponents multiply, so Gaussian integers stay exact.
  EXPECT_TRUE(Exact(cpow(TQBC(1, 1), 2), TQBC(0, 2)));
  // Repeated squaring shows the exact value: (1 + 2i)² = −3 + 4i, the 4th power is −7 − 24i, the
  // 8th −527 + 336i, and the 8th times the 4th gives 11753 + 10296i.
  EXPECT_TRUE(Exact(cpow(TQBC(1, 2), 12), TQBC(11753, 10296)));
  EXPECT_TRUE(Exact(cpow(TQBC(3, 4), 0), TQBC(1, 0)));
  EXPECT_TRUE(Near(cpow(TQBC(0, 2), -1), TQBC(0, -0.5L)));
  EXPECT_TRUE(Exact(cpow(TQBC(2, 0), TQBC(3 + 1e-18L, 1e-17L)), TQBC(8, 0)));  // tolerant integrality
  // An imaginary base with an integral exponent: a real power times a power of i.
  EXPECT_TRUE(Exact(cpow(TQBC(0, 2), 13), TQBC(0, 8192)));
  // The modulus gives 2^−14 and the unit gives i^−14 = i² = −1, because −14 and 2 differ by a
  // multiple of 4.
  EXPECT_TRUE(Exact(cpow(TQBC(0, 2), -14), TQBC(-0x1p-14L, 0)));
  EXPECT_TRUE(Exact(cpow(TQBC(0, -1), 0x1p40L + 3), TQBC(0, 1)));  // (−i)^(2^40 + 3) = i
  // A real base: the real power.
  EXPECT_TRUE(Exact(cpow(-8, 3), TQBC(-512, 0)));
  // A negative base with an odd exponent keeps its sign, and the imaginary part must be exactly 0,
  // which exp(w·ln z) would not guarantee.
  EXPECT_TRUE(Exact(cpow(-2, 15), TQBC(-32768, 0)));
  EXPECT_TRUE(Near(cpow(2, 0.5L), TQBC(std::sqrt(2.0L), 0)));
  // Otherwise exp(w·ln z): the principal value.
  EXPECT_TRUE(Near(cpow(-8, 1.0L / 3), TQBC(1, std::sqrt(3.0L))));
  // With ln i = πi/2 the exponent becomes i·πi/2 = −π/2, so the result is real.
  EXPECT_TRUE(Near(cpow(TQBC(0, 1), TQBC(0, 1)), TQBC(std::exp(-kPi / 2), 0)));
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(cpow(10, 5000), EOverflow);
  // The modulus would be 1e42000, so the path for imaginary bases must report overflow too.
  EXPECT_THROW(cpow(TQBC(0, 1e-3000L), -14), EOverflow);
  EXPECT_THROW(cpow(TQBC(1e-3000L, 0), -2), EZeroDivide);  // the product underflows to 0
}

TEST(ComplexParse, AcceptedTexts) {
  // Terms may come in any order and are added up, so 1 + 2 + 3i gives 3 + 3i. The unit is i or j
  // in either case, with or without a multiplication sign, and the Unicode minus and several
  // Unicode spaces are accepted.
  struct Case {
    const char16_t* text;
    TQBC z;
  } cases[] = {
      {u"3+4i", {3, 4}},
      {u"3 + 4*i", {3, 4}},
      {u"3 + 4 \u22C5 i", {3, 4}},
      {u"3\u22124I", {3, -4}},
      {u" -2.5e-3 ", {-0.0025L, 0}},
      {u"i", {0, 1}},
      {u"-j", {0, -1}},
      {u"+ i", {0, 1}},
      {u"4i + 1", {1, 4}},
      {u"2 + i", {2, 1}},
      {u"1 + 2 + 3i", {3, 3}},
      {u"2i + 3", {3, 2}},
      {u"1E3J", {0, 1000}},
      {u".5", {0.5L, 0}},
      {u"5.", {5, 0}},
      {u"1.5e+2 - .5i", {150, -0.5L}},
      {u"--3", {3, 0}},
      {u"\t3\u00A0+\u20034i\u3000", {3, 4}},
      {u"7 * i - 2", {-2, 7}},
  };
  for (const auto& c : cases) {
    // No expected value contains 99, so a parser that reports success without writing the result
    // is caught.
    TQBC z(99, 99);
    EXPECT_TRUE(TryParseComplex(c.text, z)) << Utf16ToUtf8(c.text);
    EXPECT_TRUE(Near(z, c.z, 1e-18L)) << Utf16ToUtf8(c.text);
  }
}

TEST(ComplexParse, RejectedTextsLeaveTheValue) {
  // The list includes texts that the C conversion functions accept, such as inf, nan and 0x10, and
  // a non-ASCII digit. Others are cut short, like 1e, or have something left over, like 3 4 and
  // i3.
  const char16_t* texts[] = {u"",    u"   ", u"+",  u"3*",  u"3 *x",   u"1e",  u"1e+", u"i3",   u"3 x", u".",
                             u"3 +", u"3 4", u"e5", u"3ii", u"\u0663", u"inf", u"nan", u"0x10", u"1..2"};
  for (const char16_t* t : texts) {
    // The two parts differ, so a failed parse that stores one part or swaps them is noticed.
    TQBC z(99, 98);
    EXPECT_FALSE(TryParseComplex(t, z)) << Utf16ToUtf8(t);
    EXPECT_TRUE(Exact(z, TQBC(99, 98))) << Utf16ToUtf8(t);
  }
  TQBC z;
  // With the third argument set to true the unsigned 3 is refused, although it is a valid number
  // by default, while the text that starts with a sign passes.
  EXPECT_FALSE(TryParseComplex(u"3", z, true));
  EXPECT_TRUE(TryParseComplex(u"+3 - i", z, true));
  EXPECT_TRUE(Exact(z, TQBC(3, -1)));
}

TEST(ComplexParse, IndependentOfProcessLocale) {
  // Locale names differ between systems, so several spellings are tried and the first that
  // setlocale accepts stays active for the checks below.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
  const char* applied = nullptr;
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) {
      applied = n;
      break;
    }
  // A machine without such a locale cannot show the effect, so the test is skipped rather than
  // failed. The locale is still unchanged at this point and needs no reset.
  if (!applied) GTEST_SKIP() << "no locale with a decimal comma is installed";
  TQBC z;
  // A conversion that follows the process locale would expect a comma and stop at the point. The
  // text must parse fully here, and the comma form below must fail.
  EXPECT_TRUE(TryParseComplex(u"2.5 - 0.25i", z));
  EXPECT_TRUE(Exact(z, TQBC(2.5L, -0.25L)));
  EXPECT_FALSE(TryParseComplex(u"2,5", z));
  // The locale applies to the whole process, so it is reset for the tests that follow. The EXPECT
  // checks above do not return on failure, so this line is reached even then.
  std::setlocale(LC_ALL, "C");
}
