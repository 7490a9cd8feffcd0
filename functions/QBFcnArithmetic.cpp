// The arithmetic operators: identity, sum, difference, negation, product, quotient, power, factorial and the
// unit postfixes degree, percent and permille.
#include <cstdint>
#include <limits>

#include "QBFcnCommon.h"
#include "QBFcnMgr.h"
#include "QBMatrixValues.h"
#include "QBNumberTheory.h"
#include "QBSetValues.h"
#include "QBSoundValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

// Exact n! for 0 ≤ n ≤ 20; 20! is the largest that fits 64 bits.
constexpr int64_t FactorialTable[21] = {1,
                                        1,
                                        2,
                                        6,
                                        24,
                                        120,
                                        720,
                                        5040,
                                        40320,
                                        362880,
                                        3628800,
                                        39916800,
                                        479001600,
                                        6227020800,
                                        87178291200,
                                        1307674368000,
                                        20922789888000,
                                        355687428096000,
                                        6402373705728000,
                                        121645100408832000,
                                        2432902008176640000};

// A number argument that converts to a 32-bit integer n ≥ 0 (the repetition count of a string).
bool TryRepeatCount(const TQuorbexObject& AValue, int32_t& N) {
  return AValue.Is<TQuorbexNumber>() && AValue.TryToInt32(N) && N >= 0;
}

// AText repeated N times; a result beyond what a string can hold is an out-of-memory error, not a crash.
std::unique_ptr<TQuorbexString> Repeated(const String& AText, int32_t N) {
  if (!AText.empty() && static_cast<uint64_t>(AText.size()) * static_cast<uint64_t>(N) >
                            static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    throw EOutOfMemory();
  String s;
  s.reserve(AText.size() * static_cast<size_t>(N));
  for (int32_t i = 0; i < N; ++i) s += AText;
  return NewString(std::move(s));
}

}  // namespace

// The argument itself; also the class of the operators that have no class of their own.
class FCN_Identity : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Identity, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    ArgCursor().TakeObject(Value);
  }
};
QB_REGISTER_FUNCTION(FCN_Identity, FunctionAttribute(u"identity"), CategoryAttribute(fcMath, fcGeneral))

class FCN_Add : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Add, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = NewRealNumber(0);
      return;
    }
    TQBObjectPtr L;
    ArgCursor().TakeObject(L);
    for (int32_t i = 1; i < ChildCount(); ++i) L = Sum(*L, *GetExprChild(i)->Value);
    Value = std::move(L);
  }

 private:
  // The first matching row of the sum table.
  TQBObjectPtr Sum(const TQuorbexObject& L, const TQuorbexObject& R) const {
    const auto* ln = QBOCast<TQuorbexNumber>(&L);
    const auto* rn = QBOCast<TQuorbexNumber>(&R);
    const auto* lv = QBOCast<TQuorbexVector>(&L);
    const auto* lm = QBOCast<TQuorbexMatrix>(&L);
    const auto* ls = QBOCast<TQuorbexString>(&L);
    if (ln && rn) return TQuorbexNumber::Add(*ln, *rn);
    if (lv && R.Is<TQuorbexVector>()) return TQuorbexVector::Add(*lv, static_cast<const TQuorbexVector&>(R));
    if (lm && R.Is<TQuorbexMatrix>()) return TQuorbexMatrix::Add(*lm, static_cast<const TQuorbexMatrix&>(R));
    if (ls) {
      if (const auto* rs = QBOCast<TQuorbexString>(&R)) return NewString(ls->Value() + rs->Value());
      return NewString(ls->Value() + R.GetAsSingleLineText(SessionFormatOptions(*this)));
    }
    if (lv && rn) return TQuorbexVector::Add(*lv, *rn);
    if (lm && rn) return TQuorbexMatrix::Add(*lm, *rn);
    const auto* lsnd = QBOCast<TQuorbexSound>(&L);
    const auto* rsnd = QBOCast<TQuorbexSound>(&R);
    if (lsnd && rsnd) return NewSound(lsnd->Value() + rsnd->Value());
    RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Add, FunctionAttribute(u"add"), CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))

class FCN_Subtract : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Subtract, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject *L, *R;
    ArgCursor().GetObject(L).GetObject(R).CheckNoMoreArgs();
    const auto* ln = QBOCast<TQuorbexNumber>(L);
    const auto* rn = QBOCast<TQuorbexNumber>(R);
    const auto* lv = QBOCast<TQuorbexVector>(L);
    const auto* lm = QBOCast<TQuorbexMatrix>(L);
    if (ln && rn)
      Value = TQuorbexNumber::Subtract(*ln, *rn);
    else if (lv && R->Is<TQuorbexVector>())
      Value = TQuorbexVector::Subtract(*lv, *static_cast<const TQuorbexVector*>(R));
    else if (lm && R->Is<TQuorbexMatrix>())
      Value = TQuorbexMatrix::Subtract(*lm, *static_cast<const TQuorbexMatrix*>(R));
    else if (lv && rn)
      Value = TQuorbexVector::Subtract(*lv, *rn);
    else if (lm && rn)
      Value = TQuorbexMatrix::Subtract(*lm, *rn);
    else if (L->Is<TQuorbexSound>() && R->Is<TQuorbexSound>())
      Value = NewSound(static_cast<const TQuorbexSound*>(L)->Value() - static_cast<const TQuorbexSound*>(R)->Value());
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Subtract, FunctionAttribute(u"subtract"), CategoryAttribute(fcMath, fcGeneral, fcSounds))

class FCN_UnaryMinus : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_UnaryMinus, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    Value = x->UnaryMinus();
  }
};
QB_REGISTER_FUNCTION(FCN_UnaryMinus, FunctionAttribute(u"negative"), CategoryAttribute(fcMath, fcGeneral))

class FCN_Multiply : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Multiply, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = NewRealNumber(1);
      return;
    }
    TQBObjectPtr L;
    ArgCursor().TakeObject(L);
    for (int32_t i = 1; i < ChildCount(); ++i) L = Product(*L, *GetExprChild(i)->Value);
    Value = std::move(L);
  }

 private:
  // The first matching row of the product table.
  static TQBObjectPtr Product(const TQuorbexObject& L, const TQuorbexObject& R) {
    const auto* ln = QBOCast<TQuorbexNumber>(&L);
    const auto* rn = QBOCast<TQuorbexNumber>(&R);
    const auto* lv = QBOCast<TQuorbexVector>(&L);
    const auto* rv = QBOCast<TQuorbexVector>(&R);
    const auto* lm = QBOCast<TQuorbexMatrix>(&L);
    const auto* rm = QBOCast<TQuorbexMatrix>(&R);
    if (ln && rn) return TQuorbexNumber::Multiply(*ln, *rn);
    if (lv && rv) return TQuorbexVector::InnerProduct(*lv, *rv);
    if (lm && rm) return TQuorbexMatrix::Multiply(*lm, *rm);
    if (ln && rv) return TQuorbexVector::Multiply(*rv, *ln);
    if (lv && rn) return TQuorbexVector::Multiply(*lv, *rn);
    if (ln && rm) return TQuorbexMatrix::Multiply(*rm, *ln);
    if (lm && rn) return TQuorbexMatrix::Multiply(*lm, *rn);
    if (lm && rv) return TQuorbexMatrix::Multiply(*lm, *rv);
    int32_t n;
    if (const auto* rs = QBOCast<TQuorbexString>(&R); rs && TryRepeatCount(L, n)) return Repeated(rs->Value(), n);
    if (const auto* ls = QBOCast<TQuorbexString>(&L); ls && TryRepeatCount(R, n)) return Repeated(ls->Value(), n);
    const auto* rsnd = QBOCast<TQuorbexSound>(&R);
    long double x;
    if (ln && rsnd && ln->TryToQBR(x)) return NewSound(static_cast<double>(x) * rsnd->Value());
    if (const auto* lsnd = QBOCast<TQuorbexSound>(&L); lsnd && rsnd) return NewSound(lsnd->Value() * rsnd->Value());
    RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Multiply, FunctionAttribute(u"multiply"),
                     CategoryAttribute(fcMath, fcGeneral, fcStrings, fcSounds))

class FCN_Divide : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Divide, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject *L, *R;
    ArgCursor().GetObject(L).GetObject(R).CheckNoMoreArgs();
    const auto* rn = QBOCast<TQuorbexNumber>(R);
    if (!rn) RaiseInvalidFcnArgs();
    if (const auto* ln = QBOCast<TQuorbexNumber>(L))
      Value = TQuorbexNumber::Divide(*ln, *rn);
    else if (const auto* lv = QBOCast<TQuorbexVector>(L))
      Value = TQuorbexVector::Divide(*lv, *rn);
    else if (const auto* lm = QBOCast<TQuorbexMatrix>(L))
      Value = TQuorbexMatrix::Divide(*lm, *rn);
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Divide, FunctionAttribute(u"divide"), CategoryAttribute(fcMath, fcGeneral))

class FCN_Power : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Power, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject *B, *E;
    ArgCursor().GetObject(B).GetObject(E).CheckNoMoreArgs();
    const auto* en = QBOCast<TQuorbexNumber>(E);
    if (!en) RaiseInvalidFcnArgs();
    if (const auto* bn = QBOCast<TQuorbexNumber>(B)) {
      Value = TQuorbexNumber::Power(*bn, *en);
      return;
    }
    int32_t n;
    if (!en->TryToInt32(n)) RaiseInvalidFcnArgs();
    if (const auto* bm = QBOCast<TQuorbexMatrix>(B))
      Value = bm->Power(n);
    else if (const auto* bs = QBOCast<TQuorbexSet>(B); bs && n > 0)
      Value = bs->CartesianProduct(n);
    else if (const auto* bl = QBOCast<TQuorbexArray>(B); bl && n > 0)
      Value = bl->CartesianProduct(n);
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Power, FunctionAttribute(u"power"), CategoryAttribute(fcMath))

class FCN_Factorial : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Factorial, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t n;
    ArgCursor().GetNonNegativeInt32(n).CheckNoMoreArgs();
    if (n <= 20)
      Value = NewInteger(FactorialTable[n]);
    else
      Value = NewRealNumber(Factorial(n));
  }
};
QB_REGISTER_FUNCTION(FCN_Factorial, FunctionAttribute(u"factorial"), CategoryAttribute(fcMath, fcNumberTheory))

// The unit postfixes: the number times the class's constant factor, which lives as long as the program.
class FCN_Deg : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Deg, TQBSimpleFunction)
 public:
  static inline const TQuorbexRealNumber DegreeFactor{0.017453292519943295769236907684886L};

 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    Value = TQuorbexNumber::Multiply(*x, DegreeFactor);
  }
};
QB_REGISTER_FUNCTION(FCN_Deg, FunctionAttribute(u"degrees"), CategoryAttribute(fcMath))

class FCN_Percent : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Percent, TQBSimpleFunction)
 public:
  static inline const TQuorbexRealNumber PercentFactor{0.01L};

 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    Value = TQuorbexNumber::Multiply(*x, PercentFactor);
  }
};
QB_REGISTER_FUNCTION(FCN_Percent, FunctionAttribute(u"percent"), CategoryAttribute(fcMath))

class FCN_Permille : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Permille, TQBSimpleFunction)
 public:
  static inline const TQuorbexRealNumber PermilleFactor{0.001L};

 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    Value = TQuorbexNumber::Multiply(*x, PermilleFactor);
  }
};
QB_REGISTER_FUNCTION(FCN_Permille, FunctionAttribute(u"permille"), CategoryAttribute(fcMath))
