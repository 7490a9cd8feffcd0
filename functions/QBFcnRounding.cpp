// Rounding to integers (floor ⌊x⌋, ceiling ⌈x⌉, round, trunc) as 64-bit integers, the sign function and the
// floored modulo.
#include <cmath>

#include "QBFcnFamilies.h"
#include "QBFpMode.h"
#include "QBNumUtils.h"
#include "QBRealVector.h"

namespace {

// One real x; the result is the integer ARound(x). A value beyond 64 bits is the invalid operation in either
// floating-point mode: an integer result has no infinity or NaN that could stand for it.
template <long double (*ARound)(long double)>
class TQBRoundingFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;
  // Also the compiled loops' routine.
  static int64_t Rounded(long double x) {
    const long double r = ARound(x);
    if (!(r >= -0x1p63L && r < 0x1p63L)) throw EInvalidOp();
    // r is whole, so rounding it again gives it exactly, without the two switches of the x87 rounding mode that
    // a conversion by truncation makes.
    return std::llrint(r);
  }

 protected:
  void SimpleFunction() override {
    long double x;
    ArgCursor().GetReal(x).CheckNoMoreArgs();
    Value = NewInteger(Rounded(x));
  }
};

long double Floor(long double x) { return std::floor(x); }
long double Ceil(long double x) { return std::ceil(x); }
// The rounding mode of the job: to nearest, ties to even. rint rather than nearbyint, which saves and restores the
// whole floating-point environment on every call: only the inexact flag tells them apart, and no mode reads it.
long double Round(long double x) { return std::rint(x); }
long double Trunc(long double x) { return std::trunc(x); }

// The rounded quotients of two integers, as the typed routines take them (b ≠ 0, neither the smallest integer).
int64_t FloorQuotient(int64_t a, int64_t b) {
  const int64_t q = a / b, r = a % b;
  return r != 0 && (r < 0) != (b < 0) ? q - 1 : q;
}
int64_t CeilQuotient(int64_t a, int64_t b) {
  const int64_t q = a / b, r = a % b;
  return r != 0 && (r < 0) == (b < 0) ? q + 1 : q;
}
int64_t TruncQuotient(int64_t a, int64_t b) { return a / b; }

// a − ⌊a/b⌋·b, exact on 64 bits: the truncated remainder moved into b's sign. b = −1 is answered first, as
// INT64_MIN % −1 overflows.
int64_t FlooredMod(int64_t a, int64_t b) {
  if (b == 0) throw EDivByZero();
  if (b == -1) return 0;
  const int64_t r = a % b;
  return r != 0 && (r < 0) != (b < 0) ? r + b : r;
}

// x − ⌊x/y⌋·y with the floor taken as a 64-bit integer. y = 0 is the platform's division by zero (0/0 and NaN
// its invalid operation), raised before the floor, whose own range error would name the wrong fault.
long double FlooredMod(long double x, long double y) {
  if (y == 0) {
    if (x == 0 || std::isnan(x))
      FpRaiseInvalid();
    else
      FpRaiseZeroDivide();
  }
  return x - static_cast<long double>(FloorInt64(x / y)) * y;
}

}  // namespace

class FCN_Floor : public TQBRoundingFunction<&Floor> {
  QB_NODE_CLASS(FCN_Floor, TQBRoundingFunction<&Floor>)
};
QB_REGISTER_FUNCTION(FCN_Floor, FunctionAttribute(u"floor"), CategoryAttribute(fcMath))
QB_REGISTER_TYPED_ROUTINE(FCN_Floor, .IntegerOfReal = &FCN_Floor::Rounded, .IntegerOfQuotient = &FloorQuotient)

class FCN_Ceil : public TQBRoundingFunction<&Ceil> {
  QB_NODE_CLASS(FCN_Ceil, TQBRoundingFunction<&Ceil>)
};
QB_REGISTER_FUNCTION(FCN_Ceil, FunctionAttribute(u"ceil"), CategoryAttribute(fcMath))
QB_REGISTER_TYPED_ROUTINE(FCN_Ceil, .IntegerOfReal = &FCN_Ceil::Rounded, .IntegerOfQuotient = &CeilQuotient)

class FCN_Round : public TQBRoundingFunction<&Round> {
  QB_NODE_CLASS(FCN_Round, TQBRoundingFunction<&Round>)
};
QB_REGISTER_FUNCTION(FCN_Round, FunctionAttribute(u"round"), CategoryAttribute(fcMath))
QB_REGISTER_TYPED_ROUTINE(FCN_Round, .IntegerOfReal = &FCN_Round::Rounded)

class FCN_Trunc : public TQBRoundingFunction<&Trunc> {
  QB_NODE_CLASS(FCN_Trunc, TQBRoundingFunction<&Trunc>)
};
QB_REGISTER_FUNCTION(FCN_Trunc, FunctionAttribute(u"trunc"), CategoryAttribute(fcMath))
QB_REGISTER_TYPED_ROUTINE(FCN_Trunc, .IntegerOfReal = &FCN_Trunc::Rounded, .IntegerOfQuotient = &TruncQuotient)

// A complex value: 0 near the origin, else z/|z|. Any other number: the integer −1, 0 or 1 of its real value.
class FCN_Sgn : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Sgn, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    const TArgCursor c = ArgCursor();
    if (const auto* z = QBOCast<TQuorbexComplexNumber>(c.ArgValue(0))) {
      c.Skip().CheckNoMoreArgs();
      const TQBC v = z->Value();
      if (IsZero(v.Re) && IsZero(v.Im)) {
        Value = NewComplexNumber(TQBC(0, 0));
      } else {
        const long double m = ComplexModulus(v);
        Value = NewComplexNumber(TQBC(v.Re / m, v.Im / m));
      }
      return;
    }
    long double x;
    c.GetReal(x).CheckNoMoreArgs();
    // A NaN has no sign: the comparison the platform makes is an invalid operation.
    if (std::isnan(x)) FpRaiseInvalid();
    Value = NewInteger(x > 0 ? 1 : x < 0 ? -1 : 0);
  }
};
QB_REGISTER_FUNCTION(FCN_Sgn, FunctionAttribute(u"sgn"), CategoryAttribute(fcMath))

// Two integer values: their exact floored remainder, an integer; otherwise that of their real values, a real.
class FCN_mod : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_mod, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    const TArgCursor c = ArgCursor();
    const auto* ia = QBOCast<TQuorbexInteger>(c.ArgValue(0));
    const auto* ib = QBOCast<TQuorbexInteger>(c.ArgValue(1));
    if (ia && ib) {
      c.Skip().Skip().CheckNoMoreArgs();
      Value = NewInteger(FlooredMod(ia->Value(), ib->Value()));
      return;
    }
    long double x, y;
    c.GetReal(x).GetReal(y).CheckNoMoreArgs();
    Value = NewRealNumber(FlooredMod(x, y));
  }
};
QB_REGISTER_FUNCTION(FCN_mod, FunctionAttribute(u"mod"), CategoryAttribute(fcMath, fcNumberTheory))
QB_REGISTER_TYPED_ROUTINE(FCN_mod, .IntegerOfIntegers = static_cast<int64_t (*)(int64_t, int64_t)>(&FlooredMod),
                          .RealOfReals = static_cast<long double (*)(long double, long double)>(&FlooredMod))
