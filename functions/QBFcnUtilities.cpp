// Small utilities: word wrapping, ordinal string comparison, a random colour, the periodic waves, the blend-mode
// names, clamping, divisibility, the primorial, cyclic successors and predecessors, and three type tests.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "QBColorValues.h"
#include "QBFcnFamilies.h"
#include "QBNumberTheory.h"
#include "QBRandom.h"
#include "QBSpecialFunctions.h"
#include "QBStrWords.h"
#include "qbblend.h"

namespace {

// Signed 64-bit arithmetic that wraps in two's complement (signed overflow is undefined in C++).
int64_t WrappingAdd(int64_t A, int64_t B) {
  return static_cast<int64_t>(static_cast<uint64_t>(A) + static_cast<uint64_t>(B));
}

// n ± 1, or the step taken cyclically in the m values from k: r = (n − k ± 1) mod m (truncating), plus m when
// negative, then plus k.
int64_t CyclicStep(int64_t AStep, int64_t N, const int64_t* M, int64_t K) {
  if (!M) return WrappingAdd(N, AStep);
  const int64_t stepped =
      static_cast<int64_t>(static_cast<uint64_t>(N) - static_cast<uint64_t>(K) + static_cast<uint64_t>(AStep));
  int64_t r = stepped % *M;  // *M is positive, so INT64_MIN % *M is defined
  if (r < 0) r += *M;
  return WrappingAdd(r, K);
}

bool Divides(int64_t A, int64_t B) {
  if (A == 0) throw EDivByZero();
  // ±1 divides everything; INT64_MIN % −1 would trap.
  if (A == 1 || A == -1) return true;
  return B % A == 0;
}
bool NotDivides(int64_t A, int64_t B) { return !Divides(A, B); }

bool IsCharacter(const TQuorbexObject& X) {
  const auto* s = QBOCast<TQuorbexString>(&X);
  return s && s->Value().size() == 1;
}
bool IsComplexType(const TQuorbexObject& X) { return (X.ClassFlags() & QBO_COMPLEX) != 0; }
bool IsRealType(const TQuorbexObject& X) { return !IsComplexType(X); }

}  // namespace

// WordWrap(s, w): line breaks where the text allows them, so that no line is longer than w (80) characters.
class FCN_WordWrap : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_WordWrap, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String text;
    int32_t width;
    ArgCursor().GetString(text).GetPositiveInt32Opt(width, 80).CheckNoMoreArgs();
    Value = NewString(WrapText(text, width));
  }
};
QB_REGISTER_FUNCTION(FCN_WordWrap, FunctionAttribute(u"WordWrap"), CategoryAttribute(fcStrings))

// CompareString(a, b): the difference of the first differing code units, else of the lengths; no locale.
class FCN_CompareString : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CompareString, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String a, b;
    ArgCursor().GetString(a).GetString(b).CheckNoMoreArgs();
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (pa != a.end() && pb != b.end())
      Value = NewInteger(static_cast<int64_t>(*pa) - static_cast<int64_t>(*pb));
    else
      Value = NewInteger(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
  }
};
QB_REGISTER_FUNCTION(FCN_CompareString, FunctionAttribute(u"CompareString"), CategoryAttribute(fcStrings))

class FCN_RandomColor : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RandomColor, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    TRGB c;
    c.Red = static_cast<double>(RandomReal());
    c.Green = static_cast<double>(RandomReal());
    c.Blue = static_cast<double>(RandomReal());
    Value = NewColorRGB(c);
  }
};
QB_REGISTER_FUNCTION(FCN_RandomColor, FunctionAttribute(u"RandomColor"), CategoryAttribute(fcPixmaps))

// The waves of period 2π: x reduced to [0, 2π) with a 64-bit floor of x/2π, which an x too far out has not.
template <TQBR (*AWave)(TQBR)>
class TPeriodicWaveFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    long double x;
    ArgCursor().GetReal(x).CheckNoMoreArgs();
    constexpr long double twoPi = 2 * std::numbers::pi_v<long double>;
    const long double turns = std::floor(x / twoPi);
    if (!(turns >= -0x1p63L && turns < 0x1p63L)) Raise(TMsg::WaveArgumentTooLarge);
    long double r = x - twoPi * turns;
    // Rounding can land the reduced value on the period's end.
    if (r >= twoPi || r < 0) r = 0;
    Value = NewRealNumber(AWave(r));
  }
};
#define QB_WAVE_FUNCTION(Cls, Wave, Name)                  \
  class Cls : public TPeriodicWaveFunction<&Wave> {         \
    QB_NODE_CLASS(Cls, TPeriodicWaveFunction<&Wave>)        \
  };                                                        \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))
QB_WAVE_FUNCTION(FCN_SquareWave, SquareWave, u"SquareWave")
QB_WAVE_FUNCTION(FCN_TriangleWave, TriangleWave, u"TriangleWave")
QB_WAVE_FUNCTION(FCN_SawtoothWave, SawtoothWave, u"SawtoothWave")

class FCN_BlendModes : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_BlendModes, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    std::vector<String> names;
    for (int32_t m = 0; m < kBlendModeCount; ++m) names.push_back(BlendModeName(static_cast<TBlendMode>(m)));
    Value = QBFamilyResults::AsValue(names);
  }
};
QB_REGISTER_FUNCTION(FCN_BlendModes, FunctionAttribute(u"BlendModes"), CategoryAttribute(fcPixmaps))

// clamp(x, a, b): bounds out of order or not numbers give a; an x that is not a number gives a.
class FCN_Clamp : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Clamp, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double x, a, b;
    ArgCursor().GetReal(x).GetReal(a).GetReal(b).CheckNoMoreArgs();
    long double r = x;
    if (std::isnan(a) || std::isnan(b) || b < a || std::isnan(x) || x < a)
      r = a;
    else if (x > b)
      r = b;
    Value = NewRealNumber(r);
  }
};
QB_REGISTER_FUNCTION(FCN_Clamp, FunctionAttribute(u"clamp"), CategoryAttribute(fcMath))

QB_INTEGER_FUNCTION(FCN_Divides, Divides, FunctionAttribute(u"divides"), CategoryAttribute(fcMath), int64_t, int64_t)
QB_INTEGER_FUNCTION(FCN_NotDivides, NotDivides, FunctionAttribute(u"NotDivides"), CategoryAttribute(fcMath), int64_t,
                    int64_t)

// primorial(n): exact up to 52# (the largest in 64 bits), a real beyond.
class FCN_Primorial : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Primorial, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetNonNegativeInt64(n).CheckNoMoreArgs();
    // The product overflows long before the 32-bit range ends.
    const TQBR p = Primorial(static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
    if (n <= 52)
      Value = NewInteger(static_cast<int64_t>(p));
    else
      Value = NewRealNumber(p);
  }
};
QB_REGISTER_FUNCTION(FCN_Primorial, FunctionAttribute(u"primorial"), CategoryAttribute(fcMath))

// succ(n), succ(n, m), succ(n, m, k) and pred alike: one step, in 64 bits that wrap.
template <int64_t AStep>
class TCyclicStepFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    int64_t n, m = 0, k = 0;
    TArgCursor c = ArgCursor().GetInt64(n);
    if (c.HasMoreArgs()) c = c.GetPositiveInt64(m);
    if (c.HasMoreArgs()) c = c.GetInt64(k);
    c.CheckNoMoreArgs();
    Value = NewInteger(CyclicStep(AStep, n, ChildCount() > 1 ? &m : nullptr, k));
  }
};
class FCN_Succ : public TCyclicStepFunction<1> {
  QB_NODE_CLASS(FCN_Succ, TCyclicStepFunction<1>)
};
QB_REGISTER_FUNCTION(FCN_Succ, FunctionAttribute(u"succ"), CategoryAttribute(fcMath), ArgCountAttribute({1, 2, 3}))
class FCN_Pred : public TCyclicStepFunction<-1> {
  QB_NODE_CLASS(FCN_Pred, TCyclicStepFunction<-1>)
};
QB_REGISTER_FUNCTION(FCN_Pred, FunctionAttribute(u"pred"), CategoryAttribute(fcMath), ArgCountAttribute({1, 2, 3}))

#define QB_TYPE_TEST_FUNCTION(Cls, Test, Name)                      \
  class Cls : public TQBPredicateFunction<TQuorbexObject, &Test> {  \
    QB_NODE_CLASS(Cls, TQBPredicateFunction<TQuorbexObject, &Test>) \
  };                                                                \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcSystem))
QB_TYPE_TEST_FUNCTION(FCN_IsCharacter, IsCharacter, u"IsCharacter")
QB_TYPE_TEST_FUNCTION(FCN_IsRealType, IsRealType, u"IsRealType")
QB_TYPE_TEST_FUNCTION(FCN_IsComplexType, IsComplexType, u"IsComplexType")
