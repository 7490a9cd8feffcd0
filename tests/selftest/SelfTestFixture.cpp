// A kernel for the tester's tests whose console output is collected, and the probe functions they evaluate.
#include "SelfTestFixture.h"

#include "QBColorValues.h"
#include "QBExpression.h"
#include "QBFcnMgr.h"
#include "QBFunctionNode.h"
#include "QBMatrixValues.h"
#include "QBSetValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

// Gives each test a fresh kernel and tester, and registers two probe functions that test
// expressions can call. STValue turns a kind name into a value object, while STIn looks a name up
// in the global ProbeMembers, which a test sets before it evaluates and which SetUp leaves as it
// was. Texts sent with command 11 land in Output through a handler that is installed before the
// tester is created.
String ProbeMembers;

namespace {

// STValue("kind"): a value of a kind no literal makes yet; an unknown kind is a failure.
class FCN_STValue : public TQBFunction {
  QB_NODE_CLASS(FCN_STValue, TQBFunction)
 protected:
  void DoExecute() override {
    CheckArgCount(1);
    if (!EvalChild(0)) return;
    const String kind = GetExprChild(0)->Value->ToString();
    if (kind == u"null")
      Value = std::make_unique<TQuorbexNullObject>();
    else if (kind == u"success")
      Value = CreateSignalObject(TSignalObjectKind::soSuccess, String());
    else if (kind == u"rational")
      Value = NewRationalNumber(TRationalNumber(-4, 3));
    else if (kind == u"realvector")
      Value = TQuorbexRealVector::CreateWithValue(TRealVector({1, 2, 3}));
    else if (kind == u"complexvector")
      Value = TQuorbexComplexVector::CreateWithValue(TComplexVector(std::vector<TQBC>{TQBC(1, 1), TQBC(0, -1)}));
    else if (kind == u"realmatrix")
      Value = TQuorbexRealMatrix::CreateWithValue(TRealMatrix(std::vector<TQBR>{1, 2, 3, 4, 5, 6}, 3));
    else if (kind == u"complexmatrix")
      Value = TQuorbexComplexMatrix::CreateWithValue(TComplexMatrix(std::vector<TQBC>{TQBC(1, 2), TQBC(3, 4)}, 1));
    else if (kind == u"red")
      Value = std::make_unique<TQuorbexColor>(TRGB(1, 0, 0), 1.0);
    else if (kind == u"set")
      Value = std::make_unique<TQuorbexSet>();
    else
      Value = std::make_unique<TQuorbexFailure>(u"Probe failure: " + kind + u".");
  }
};
QB_REGISTER_FUNCTION(FCN_STValue, FunctionAttribute(u"STValue"), CategoryAttribute(fcSystem))

// STIn(x): whether x is in ProbeMembers; x is not evaluated when it is a symbol.
class FCN_STIn : public TQBFunction {
  QB_NODE_CLASS(FCN_STIn, TQBFunction)
 protected:
  void DoExecute() override {
    CheckArgCount(1);
    String name;
    // A bare symbol such as A stands for its own name, so nothing assigned to that variable can
    // change the answer. The string "A" takes the other branch and gives the same name.
    if (IsSymbolNode(GetExprChild(0))) {
      name = static_cast<TQBSymbolExprNode*>(GetExprChild(0))->Symbol;
    } else {
      if (!EvalChild(0)) return;
      name = GetExprChild(0)->Value->ToString();
    }
    // The size test comes first, so an empty name never reaches name[0]. Names longer than one
    // UTF-16 unit give false.
    Value = NewBoolean(name.size() == 1 && ProbeMembers.find(name[0]) != String::npos);
  }
};
QB_REGISTER_FUNCTION(FCN_STIn, FunctionAttribute(u"STIn"), CategoryAttribute(fcSystem))

}  // namespace

void SelfTestFixture::SetUp() {
  Kernel = std::make_unique<TQBKernel>();
  Kernel->SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                              intptr_t) -> TCmdRes {
    if (ACommand != 11) return TCmdRes::Unhandled();
    // The texts are copied into Strings, so an entry stays valid after the sender's buffers are
    // gone. A zero AParam3 becomes an empty line class.
    Output.push_back({AParam1 != 0, reinterpret_cast<const char16_t*>(AParam2),
                      AParam3 ? reinterpret_cast<const char16_t*>(AParam3) : u""});
    return true;
  });
  Tester = std::make_unique<TSelfTester>(Kernel.get());
}

void SelfTestFixture::TearDown() {
  // The tester works on a raw pointer to the kernel and resets it when destroyed, so it has to go
  // first.
  Tester.reset();
  Kernel.reset();
}
