// Elementary and special functions: trigonometric and hyperbolic functions with their inverses, exponential and
// logarithms, gamma, the error and integral functions, step functions, the classical polynomials and Bessel
// functions of an integer order, Bernstein polynomials and harmonic numbers.
#include <cmath>

#include "QBFcnFamilies.h"
#include "QBNumberTheory.h"
#include "QBRealVector.h"
#include "QBSpecialFunctions.h"
#include "QBTrigonometry.h"
#include "QBValueFactories.h"

namespace {

// The real routines: the numeric core's sine, cosine and arctangent, the run-time library's other functions and the
// plain definitions of the reciprocal ones, whose poles met exactly are the platform's division by zero.
TQBR RealSin(TQBR x) { return TrigSin(x); }
TQBR RealCos(TQBR x) { return TrigCos(x); }
TQBR RealTan(TQBR x) { return std::tan(x); }
TQBR RealCot(TQBR x) { return 1 / std::tan(x); }
TQBR RealSec(TQBR x) { return 1 / TrigCos(x); }
TQBR RealCsc(TQBR x) { return 1 / TrigSin(x); }
TQBR RealArcsin(TQBR x) { return std::asin(x); }
TQBR RealArccos(TQBR x) { return std::acos(x); }
TQBR RealArctan(TQBR x) { return TrigArctan(x); }
// π/2 at 0, and arctan(1/x) elsewhere, so negative for x < 0.
TQBR RealArccot(TQBR x) {
  if (std::fabs(x) <= 1e-16L) return std::acos(0.0L);
  return TrigArctan(1 / x);
}
TQBR RealArcsec(TQBR x) { return std::acos(1 / x); }
TQBR RealArccsc(TQBR x) { return std::asin(1 / x); }
TQBR RealSinh(TQBR x) { return std::sinh(x); }
TQBR RealCosh(TQBR x) { return std::cosh(x); }
TQBR RealTanh(TQBR x) { return std::tanh(x); }
TQBR RealCoth(TQBR x) { return 1 / std::tanh(x); }
TQBR RealArccosh(TQBR x) { return std::acosh(x); }
TQBR RealArctanh(TQBR x) { return std::atanh(x); }
// artanh(1/x) = ½·ln((x + 1)/(x − 1)) for |x| > 1; through x − 1 (exact near 1) the digits survive where 1/x
// would round away the distance to 1.
TQBR RealArccoth(TQBR x) {
  if (x < 0) return -RealArccoth(-x);
  return std::log1p(2 / (x - 1)) / 2;
}
TQBR RealArcsech(TQBR x) { return std::acosh(1 / x); }
TQBR RealExp(TQBR x) { return std::exp(x); }
TQBR RealLn(TQBR x) { return std::log(x); }
TQBR RealLog(TQBR x) { return std::log10(x); }

TQBR Frac(TQBR x) { return x - std::trunc(x); }
TQBR RealErf(TQBR x) { return erf(x); }
TQBR RealErfc(TQBR x) { return erfc(x); }
TQBR RealGamma(TQBR x) { return Gamma(x); }
TQBC ComplexGamma(const TQBC& z) { return Gamma(z); }

// The real domains outside of which a real argument is computed in the complex plane.
constexpr TSimpleDomainDescription UnitInterval{-1, 1, sddBii, false};          // −1 ≤ x ≤ 1
constexpr TSimpleDomainDescription OutsideOpenUnit{-1, 1, sddBee, true};        // x ≤ −1 or x ≥ 1
constexpr TSimpleDomainDescription AtLeastOne{1, 0, sddGeq, false};             // x ≥ 1
constexpr TSimpleDomainDescription OpenUnitInterval{-1, 1, sddBee, false};      // −1 < x < 1
constexpr TSimpleDomainDescription OutsideUnitInterval{-1, 1, sddBii, true};    // x < −1 or x > 1
constexpr TSimpleDomainDescription ZeroToOne{0, 1, sddBei, false};              // 0 < x ≤ 1
constexpr TSimpleDomainDescription Positive{0, 0, sddGt, false};                // x > 0

// The routines of an integer order n: the real and the complex form with the order first.
TQBR RealBessel(int32_t n, TQBR x) { return Bessel(n, DefaultIntegrationParams, x); }
TQBC ComplexBessel(int32_t n, const TQBC& z) { return Bessel(n, z, DefaultIntegrationParams); }
TQBR RealLaguerre(int32_t n, TQBR x) { return Laguerre(n, x); }
TQBC ComplexLaguerre(int32_t n, const TQBC& z) { return Laguerre(n, z); }
TQBR RealHermite(int32_t n, TQBR x) { return Hermite(n, x); }
TQBC ComplexHermite(int32_t n, const TQBC& z) { return Hermite(n, z); }
TQBR RealLegendre(int32_t n, TQBR x) { return Legendre(n, x); }
TQBC ComplexLegendre(int32_t n, const TQBC& z) { return Legendre(n, z); }
TQBR RealChebyshev(int32_t n, TQBR x) { return ChebyshevT(n, x); }
TQBC ComplexChebyshev(int32_t n, const TQBC& z) { return ChebyshevT(n, z); }

// An order n (32-bit integer) and a number x: the complex routine for a complex x, else the real one.
template <TQBR (*ARealFcn)(int32_t, TQBR), TQBC (*AComplexFcn)(int32_t, const TQBC&)>
class TQBOrderFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    int32_t n;
    TQuorbexNumber* x;
    ArgCursor().GetInt32(n).GetNumber(x).CheckNoMoreArgs();
    if (x->GetIsComplex())
      Value = NewComplexNumber(AComplexFcn(n, x->ToComplexNumber()));
    else
      Value = NewRealNumber(ARealFcn(n, x->ToRealNumber()));
  }
};

}  // namespace

// QB_ORDER_FUNCTION(FCN_Legendre, RealLegendre, ComplexLegendre, FunctionAttribute(u"Legendre"))
#define QB_ORDER_FUNCTION(Cls, RealFcn, ComplexFcn, Names)    \
  class Cls : public TQBOrderFunction<&RealFcn, &ComplexFcn> { \
    QB_NODE_CLASS(Cls, TQBOrderFunction<&RealFcn, &ComplexFcn>) \
  };                                                          \
  QB_REGISTER_FUNCTION(Cls, Names, CategoryAttribute(fcMath))

// --- trigonometric functions --------------------------------------------------------------------------------

#define QB_TRIG CategoryAttribute(fcMath, fcTrigonometry)
QB_NUM_FUNCTION(FCN_sin, RealSin, csin, FunctionAttribute(u"sin"), QB_TRIG)
QB_NUM_FUNCTION(FCN_cos, RealCos, ccos, FunctionAttribute(u"cos"), QB_TRIG)
// Bounded by 1 and reduced exactly: no finite argument overflows or is invalid.
QB_FAULTLESS_TYPED_ROUTINE(FCN_sin)
QB_FAULTLESS_TYPED_ROUTINE(FCN_cos)
QB_NUM_FUNCTION(FCN_tan, RealTan, ctan, FunctionAttribute(u"tan"), QB_TRIG)
QB_NUM_FUNCTION(FCN_cot, RealCot, ccot, FunctionAttribute(u"cot"), QB_TRIG)
QB_NUM_FUNCTION(FCN_sec, RealSec, csec, FunctionAttribute(u"sec"), QB_TRIG)
QB_NUM_FUNCTION(FCN_csc, RealCsc, ccsc, FunctionAttribute(u"csc"), QB_TRIG)
QB_NUMDOM_FUNCTION(FCN_arcsin, RealArcsin, carcsin, UnitInterval, FunctionAttribute(u"arcsin"), QB_TRIG)
QB_NUMDOM_FUNCTION(FCN_arccos, RealArccos, carccos, UnitInterval, FunctionAttribute(u"arccos"), QB_TRIG)
QB_NUM_FUNCTION(FCN_arctan, RealArctan, carctan, FunctionAttribute(u"arctan"), QB_TRIG)
QB_NUM_FUNCTION(FCN_arccot, RealArccot, carccot, FunctionAttribute(u"arccot"), QB_TRIG)
// Bounded by π/2: no finite argument overflows or is invalid.
QB_FAULTLESS_TYPED_ROUTINE(FCN_arctan)
QB_NUMDOM_FUNCTION(FCN_arcsec, RealArcsec, carcsec, OutsideOpenUnit, FunctionAttribute(u"arcsec"), QB_TRIG)
QB_NUMDOM_FUNCTION(FCN_arccsc, RealArccsc, carccsc, OutsideOpenUnit, FunctionAttribute(u"arccsc"), QB_TRIG)
#undef QB_TRIG

// --- hyperbolic functions -----------------------------------------------------------------------------------

#define QB_HYP CategoryAttribute(fcMath, fcHyperbolic)
QB_NUM_FUNCTION(FCN_sinh, RealSinh, csinh, FunctionAttribute(u"sinh"), QB_HYP)
QB_NUM_FUNCTION(FCN_cosh, RealCosh, ccosh, FunctionAttribute(u"cosh"), QB_HYP)
QB_NUM_FUNCTION(FCN_tanh, RealTanh, ctanh, FunctionAttribute(u"tanh"), QB_HYP)
// One call of the library's routine each: an overflow, their only fault, gives ±∞; tanh is bounded by 1.
QB_FAULTS_IN_VALUE_TYPED_ROUTINE(FCN_sinh)
QB_FAULTS_IN_VALUE_TYPED_ROUTINE(FCN_cosh)
QB_FAULTLESS_TYPED_ROUTINE(FCN_tanh)
QB_NUM_FUNCTION(FCN_coth, RealCoth, ccoth, FunctionAttribute(u"coth"), QB_HYP)
QB_NUM_FUNCTION(FCN_sech, sech, csech, FunctionAttribute(u"sech"), QB_HYP)
QB_NUM_FUNCTION(FCN_csch, csch, ccsch, FunctionAttribute(u"csch"), QB_HYP)
QB_NUM_FUNCTION(FCN_arcsinh, arcsinh, carcsinh, FunctionAttribute(u"arcsinh"), QB_HYP)
QB_NUMDOM_FUNCTION(FCN_arccosh, RealArccosh, carccosh, AtLeastOne, FunctionAttribute(u"arccosh"), QB_HYP)
QB_NUMDOM_FUNCTION(FCN_arctanh, RealArctanh, carctanh, OpenUnitInterval, FunctionAttribute(u"arctanh"), QB_HYP)
QB_NUMDOM_FUNCTION(FCN_arccoth, RealArccoth, carccoth, OutsideUnitInterval, FunctionAttribute(u"arccoth"), QB_HYP)
QB_NUMDOM_FUNCTION(FCN_arcsech, RealArcsech, carcsech, ZeroToOne, FunctionAttribute(u"arcsech"), QB_HYP)
QB_NUM_FUNCTION(FCN_arccsch, arccsch, carccsch, FunctionAttribute(u"arccsch"), QB_HYP)
#undef QB_HYP

// --- exponential, logarithms, sinc and gamma ------------------------------------------------------------------

QB_NUM_FUNCTION(FCN_sinc, sinc, csinc, FunctionAttribute(u"sinc"), CategoryAttribute(fcMath))
QB_NUM_FUNCTION(FCN_exp, RealExp, cexp, FunctionAttribute(u"exp"), CategoryAttribute(fcMath))
QB_NUMDOM_FUNCTION(FCN_ln, RealLn, cln, Positive, FunctionAttribute(u"ln"), CategoryAttribute(fcMath))
QB_NUMDOM_FUNCTION(FCN_log, RealLog, clog, Positive, FunctionAttribute(u"log"), CategoryAttribute(fcMath))
// One call of the library's routine each: of a positive argument a finite logarithm, without a fault; the
// exponential's only fault, an overflow, gives ∞.
QB_FAULTLESS_TYPED_ROUTINE(FCN_ln)
QB_FAULTLESS_TYPED_ROUTINE(FCN_log)
QB_FAULTS_IN_VALUE_TYPED_ROUTINE(FCN_exp)
QB_NUM_FUNCTION(FCN_GammaFunction, RealGamma, ComplexGamma, FunctionAttribute(u"gamma"), CategoryAttribute(fcMath))

// --- real functions of a real number --------------------------------------------------------------------------

QB_REAL_FUNCTION(FCN_Frac, Frac, FunctionAttribute(u"frac"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_erf, RealErf, FunctionAttribute(u"erf"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_erfc, RealErfc, FunctionAttribute(u"erfc"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_FresnelC, FresnelC, FunctionAttribute(u"FresnelC"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_FresnelS, FresnelS, FunctionAttribute(u"FresnelS"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Si, Si, FunctionAttribute(u"Si"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Ci, Ci, FunctionAttribute(u"Ci"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Heaviside, Heaviside, FunctionAttribute(u"Heaviside"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Ramp, Ramp, FunctionAttribute(u"ramp"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Rect, Rect, FunctionAttribute(u"rect"), CategoryAttribute(fcMath))
QB_REAL_FUNCTION(FCN_Tri, Tri, FunctionAttribute(u"tri"), CategoryAttribute(fcMath))

// --- functions of an integer order ----------------------------------------------------------------------------

QB_ORDER_FUNCTION(FCN_Bessel, RealBessel, ComplexBessel, FunctionAttribute(u"Bessel"))
QB_ORDER_FUNCTION(FCN_Laguerre, RealLaguerre, ComplexLaguerre, FunctionAttribute(u"Laguerre"))
QB_ORDER_FUNCTION(FCN_Hermite, RealHermite, ComplexHermite, FunctionAttribute(u"Hermite"))
QB_ORDER_FUNCTION(FCN_Legendre, RealLegendre, ComplexLegendre, FunctionAttribute(u"Legendre"))
QB_ORDER_FUNCTION(FCN_Chebyshev, RealChebyshev, ComplexChebyshev, FunctionAttribute(u"Chebyshev"))

// C(n, k)·x^k·(1 − x)^(n − k), arguments k, n, x.
class FCN_Bernstein : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Bernstein, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t k, n;
    TQuorbexNumber* x;
    ArgCursor().GetInt32(k).GetInt32(n).GetNumber(x).CheckNoMoreArgs();
    const TQBR c = Binomial(n, k);
    if (x->GetIsComplex()) {
      const TQBC z = x->ToComplexNumber();
      Value = NewComplexNumber(TQBC(c) * cpow(z, TQBC(k)) * cpow(TQBC(1) - z, TQBC(n - k)));
    } else {
      const TQBR r = x->ToRealNumber();
      Value = NewRealNumber(c * RealIntPower(r, k) * RealIntPower(1 - r, n - k));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Bernstein, FunctionAttribute(u"Bernstein"), CategoryAttribute(fcMath))

// H_n of a 64-bit integer n; beyond the 64-bit range its asymptote ln x + γ; nothing else.
class FCN_HarmonicNumber : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_HarmonicNumber, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    int64_t n;
    TQBR r;
    if (x->TryToQBI(n))
      Value = NewRealNumber(HarmonicNumber(n));
    else if (x->TryToQBR(r) && r > 9223372036854775807.0L)
      Value = NewRealNumber(std::log(r) + EulerGamma);
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_HarmonicNumber, FunctionAttribute(u"HarmonicNumber"), CategoryAttribute(fcMath))
