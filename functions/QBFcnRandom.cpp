// Random numbers from the one process-wide generator: a random element (also as an assignment target), random
// integers and reals, and the generator's seed.
#include "QBFcnFamilies.h"
#include "QBRandom.h"

// random(x): a random value of x, read where it is stored; random(L) ≔ y replaces one random element of L.
class FCN_Random : public TQBFunction {
  QB_NODE_CLASS(FCN_Random, TQBFunction)
 public:
  bool LValuePart() const override { return true; }

  bool BuildLValue(TLValueData& APath) override {
    if (ChildCount() != 1) return false;
    APath.push_back(TSubscript(TSubscriptKind::skRandom, 0));
    TQBExprNode* container = GetExprChild(0);
    return container->LValuePart() && container->BuildLValue(APath);
  }

 protected:
  void DoExecute() override {
    TQuorbexObject* x;
    if (ExtractRef(0, x)) Value = x->Random();
  }
};
QB_REGISTER_FUNCTION(FCN_Random, FunctionAttribute(u"random"), CategoryAttribute(fcGeneral), ArgCountAttribute(1))

// RandomInt(n): 0 ≤ k < n; RandomInt(a, b): a ≤ k < b.
class FCN_RandomInt : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RandomInt, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t a = 0, b;
    if (ChildCount() == 1) {
      ArgCursor().GetPositiveInt32(b);
    } else {
      ArgCursor().GetInt32(a).GetInt32(b).CheckNoMoreArgs();
      if (a >= b) Raise(TMsg::EmptyRandomRange);
    }
    Value = NewInteger(a + RandomInt64(int64_t{b} - a));
  }
};
QB_REGISTER_FUNCTION(FCN_RandomInt, FunctionAttribute(u"RandomInt"), CategoryAttribute(fcMath))

// RandomReal(): r in [0, 1); RandomReal(x): r·x; RandomReal(a, b): a + r·(b − a), in either order of a and b.
class FCN_RandomReal : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RandomReal, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double a, b;
    const TArgCursor c = ArgCursor().GetRealOpt(a, 0).GetRealOpt(b, 0);
    c.CheckNoMoreArgs();
    const long double r = RandomReal();
    switch (ChildCount()) {
      case 0: Value = NewRealNumber(r); break;
      case 1: Value = NewRealNumber(r * a); break;
      default: Value = NewRealNumber(a + r * (b - a));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_RandomReal, FunctionAttribute(u"RandomReal"), CategoryAttribute(fcMath))

class FCN_SetRandomSeed : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SetRandomSeed, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t seed;
    ArgCursor().GetInt32(seed).CheckNoMoreArgs();
    SetRandomSeed(static_cast<uint32_t>(seed));
    Value = CreateSignalObject(TSignalObjectKind::soSuccess, String());
  }
};
QB_REGISTER_FUNCTION(FCN_SetRandomSeed, FunctionAttribute(u"SetRandomSeed"), CategoryAttribute(fcMath))

// randomize(): seeds the generator from the clock.
class FCN_Randomize : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Randomize, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Randomize();
    Value = CreateSignalObject(TSignalObjectKind::soSuccess, String());
  }
};
QB_REGISTER_FUNCTION(FCN_Randomize, FunctionAttribute(u"randomize"), CategoryAttribute(fcGeneral))
