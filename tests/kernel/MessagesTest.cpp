// The message catalogue and the argument errors: every text once, the raiser's classes, declared arities.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "QBArgErrors.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "TestContext.h"
#include "TestValues.h"

namespace {

// Counts its arguments' evaluation, so the tests see whether the body or the arity check ran first.
class TCountedFcn : public TQBFunction {
  QB_NODE_CLASS(TCountedFcn, TQBFunction)
 protected:
  void DoExecute() override { Value = NewInteger(ChildCount()); }
};
QB_DEFINE_NODE_CLASS_COUNTED(TCountedFcn, DeclaredArgCounts<TCountedFcn>(ArgCountAttribute({1, 2})))

class TAtLeastTwoFcn : public TCountedFcn {
  QB_NODE_CLASS(TAtLeastTwoFcn, TCountedFcn)
};
QB_DEFINE_NODE_CLASS_COUNTED(TAtLeastTwoFcn, DeclaredArgCounts<TAtLeastTwoFcn>(MinArgCountAttribute(2)))

class TOneArgSimpleFcn : public TQBSimpleFunction {
  QB_NODE_CLASS(TOneArgSimpleFcn, TQBSimpleFunction)
 protected:
  void SimpleFunction() override { Value = NewInteger(ChildCount()); }
};
QB_DEFINE_NODE_CLASS_COUNTED(TOneArgSimpleFcn, DeclaredArgCounts<TOneArgSimpleFcn>(ArgCountAttribute(1)))

class TFailingFcn : public TQBFunction {
  QB_NODE_CLASS(TFailingFcn, TQBFunction)
 protected:
  void DoExecute() override { Raise(TMsg::InternalError); }
};
QB_DEFINE_NODE_CLASS(TFailingFcn)

// The node's result as text: its integer, or "failure: " and the reason.
std::string Outcome(TTreeNodeClass AClass, int32_t AIntegers, bool AFailingLast = false) {
  TTestContext ctx;
  TQBExpression e(AClass);
  e.Context = &ctx;
  for (int32_t i = 0; i < AIntegers; ++i) e.GetRoot()->AddChild(NewInteger(i));
  if (AFailingLast) e.GetRoot()->AddChild(TFailingFcn::StaticClass());
  e.Evaluate();
  const TQuorbexObject* v = e.GetRoot()->Value.get();
  if (const auto* f = QBOCast<TQuorbexFailure>(v)) return "failure: " + U8(f->FailureReason());
  return std::to_string(v->ToInteger());
}

}  // namespace

TEST(Messages, EveryTextOnce) {
  std::map<std::u16string, std::string> owner;
  for (const TMessageEntry& m : MessageCatalogue()) {
    const auto [it, fresh] = owner.emplace(m.Text, m.Name);
    EXPECT_TRUE(fresh) << m.Name << " repeats the text of " << it->second << ": " << U8(m.Text);
    EXPECT_EQ(MessageText(m.Id), m.Text) << m.Name;
  }
}

TEST(Messages, RaiserThrowsTheEntrysClassWithItsText) {
  try {
    Raise(TMsg::ArgCountExpected, 2, 3);
    ADD_FAILURE() << "nothing raised";
  } catch (const EInvArgs& e) {
    EXPECT_EQ(U8(e.Message()), "2 argument(s) expected, but 3 given.");
  }
  EXPECT_THROW(Raise(TMsg::IllegalLValue), EIllegalLValue);
  EXPECT_THROW(Raise(TMsg::InternalError), EKernelException);
  EXPECT_THROW(RaiseArgIndexOutOfRange(u"TQBFunction.CheckArg"), EAssertionFailed);
  // Without arguments a text is taken literally, with them it is a format.
  EXPECT_EQ(U8(MessageString(TMsg::ArgIndexOutOfRange)), "%s: AIndex out of range.");
  EXPECT_EQ(U8(MessageString(TMsg::ArgIndexOutOfRange, u"F")), "F: AIndex out of range.");
}

TEST(Messages, OperandRefusalKeepsAFixedText) {
  const auto one = NewInteger(1);
  const auto text = NewString(u"a");
  try {
    RaiseOperandTypeError(TMsg::InvalidFcnArgs, u"add", *one, *text);
    ADD_FAILURE() << "nothing raised";
  } catch (const EInvArgs& e) {
    EXPECT_EQ(U8(e.Message()), "Invalid function arguments.");
  }
}

TEST(DeclaredArgCounts, CheckedOnceBeforeTheBody) {
  EXPECT_EQ(Outcome(TCountedFcn::StaticClass(), 1), "1");
  EXPECT_EQ(Outcome(TCountedFcn::StaticClass(), 2), "2");
  EXPECT_EQ(Outcome(TCountedFcn::StaticClass(), 3),
            "failure: There is no version of this function that can take 3 argument(s).");
  EXPECT_EQ(Outcome(TCountedFcn::StaticClass(), 40),
            "failure: There is no version of this function that can take 40 argument(s).");
  // A derived class declares its own counts.
  EXPECT_EQ(Outcome(TAtLeastTwoFcn::StaticClass(), 1), "failure: At least 2 argument(s) required.");
  EXPECT_EQ(Outcome(TAtLeastTwoFcn::StaticClass(), 5), "5");
  // Not evaluated first: the count fails before the failing argument is reached.
  EXPECT_EQ(Outcome(TCountedFcn::StaticClass(), 2, true),
            "failure: There is no version of this function that can take 3 argument(s).");
}

TEST(DeclaredArgCounts, AfterTheArgumentsInFamiliesThatEvaluateThemFirst) {
  EXPECT_EQ(Outcome(TOneArgSimpleFcn::StaticClass(), 1), "1");
  EXPECT_EQ(Outcome(TOneArgSimpleFcn::StaticClass(), 2), "failure: 1 argument(s) expected, but 2 given.");
  // The failing argument ends the evaluation before the count is looked at.
  EXPECT_EQ(Outcome(TOneArgSimpleFcn::StaticClass(), 1, true), "failure: Internal error.");
}
