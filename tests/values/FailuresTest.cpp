// Control-flow values: failures with reason and chain, break/continue, signal objects and type tests.
#include <gtest/gtest.h>

#include "TestValues.h"

// Checks the values that carry control flow as ordinary results: failures, break, continue, null
// and success. A failure holds a reason and a chain of function classes, stored as pointers to
// class records that it does not own. Exceptions turn into such values on two routes:
// FailureFromException picks the failure class from the exception class, and the local
// EvaluateNode makes a plain failure and builds the chain. There the inherited chain goes in first
// and the node's own class last, which gives innermost-first order.
TEST(Failures, TextForms) {
  TQuorbexFailure f(String(u"Division by zero"));
  EXPECT_EQ(U8(f.ToInputString()), "fail(\"Division by zero\")");
  EXPECT_EQ(U8(f.ToString()), "failure");
  EXPECT_EQ(U8(f.GetAsSingleLineText(DefaultFormatOptions)), "failure");
  // Quotes in the reason are doubled, so the input form reads back as the same reason.
  TQuorbexFailure q(String(u"Unknown identifier \"x\"."));
  EXPECT_EQ(U8(q.ToInputString()), "fail(\"Unknown identifier \"\"x\"\".\")");
  EXPECT_EQ(U8(TQuorbexSyntaxError(String(u"e")).ToString()), "syntax error");
  EXPECT_EQ(U8(TQuorbexParserError(String(u"e")).ToString()), "parser error");
  EXPECT_EQ(U8(TQuorbexContinue().ToString()), "continue()");
  EXPECT_EQ(U8(TQuorbexControlFlowObject().ToString()), "control");
}

TEST(Failures, CopyKeepsReasonAndChain) {
  // The chain keeps these addresses, so the records must outlive both f and its clone.
  TQBFunctionClassInfo sin{u"TFcnSin"}, cos{u"TFcnCos"};
  TQuorbexSyntaxError f(String(u"bad"));
  f.Source() = {&sin, &cos};
  TQBObjectPtr c = f.Clone();
  ASSERT_TRUE(c->Is<TQuorbexSyntaxError>());
  const auto& copy = static_cast<const TQuorbexFailure&>(*c);
  EXPECT_EQ(U8(copy.FailureReason()), "bad");
  EXPECT_EQ(copy.Source(), (TQBFunctionClassList{&sin, &cos}));
  // From a value that is no failure: an empty failure.
  TQuorbexFailure fromNumber{TTestNumber(1)};
  EXPECT_TRUE(fromNumber.FailureReason().empty());
  EXPECT_TRUE(fromNumber.Source().empty());
}

TEST(Failures, Equality) {
  TQuorbexFailure a(String(u"one")), b(String(u"two"));
  TQuorbexSyntaxError s(String(u"one"));
  // The reason plays no part: two failures of one class are equal whatever they say, and a syntax
  // error differs from a plain failure in both directions.
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&s));
  EXPECT_FALSE(s.Equals(&a));
  EXPECT_TRUE(SameObjects(&a, &b, 0));
  EXPECT_FALSE(SameObjects(&a, &s, 0));
  // Order and equality part ways here: the comparison returns 0 for two values that Equals calls
  // different, so a zero must not be read as equality.
  EXPECT_EQ(CompareObjects(&a, &s), 0);
  EXPECT_EQ(a.GetHashCode(), s.GetHashCode());
}

TEST(Failures, BreakAndContinue) {
  TQuorbexBreak b;
  EXPECT_EQ(U8(b.ToString()), "break(1)");
  EXPECT_EQ(U8(NewBreak(TQuorbexBreak::ExitDepth)->ToString()), "exit()");
  auto two = NewBreak(2);
  EXPECT_EQ(U8(two->ToString()), "break(2)");
  // Consume takes one level off and reports whether that was the last: from 2 to 1 gives false,
  // the next call gives true.
  EXPECT_FALSE(two->Consume());
  EXPECT_EQ(two->Depth(), 1);
  EXPECT_TRUE(two->Consume());
  // The copy constructor copies nothing: a fresh break of depth 1.
  EXPECT_EQ(static_cast<TQuorbexBreak&>(*NewBreak(5)->Clone()).Depth(), 1);
}

TEST(Failures, TypeTests) {
  TQuorbexSyntaxError s(String(u"x"));
  TQuorbexContinue c;
  TQuorbexNullObject n;
  TTestNumber one(1);
  EXPECT_TRUE(IsFailure(&s));
  EXPECT_FALSE(IsFailure(&c));
  EXPECT_FALSE(IsFailure(nullptr));
  EXPECT_TRUE(IsControlFlow(&c));
  EXPECT_TRUE(IsControlFlow(&s));
  EXPECT_FALSE(IsControlFlow(&n));
  EXPECT_FALSE(IsControlFlow(nullptr));
  EXPECT_FALSE(IsNonNull(&n));
  EXPECT_FALSE(IsNonNull(nullptr));
  EXPECT_TRUE(IsNonNull(&one));
}

TEST(Failures, SignalObjects) {
  EXPECT_TRUE(CreateSignalObject(TSignalObjectKind::soSuccess, u"")->Is<TQuorbexSuccessIndication>());
  auto f = CreateSignalObject(TSignalObjectKind::soFailure, u"why");
  ASSERT_TRUE(IsFailure(f.get()));
  EXPECT_EQ(U8(static_cast<TQuorbexFailure&>(*f).FailureReason()), "why");
  EXPECT_TRUE(CreateSignalObject(TSignalObjectKind::soNull, u"r")->Is<TQuorbexNullObject>());
  EXPECT_EQ(U8(CreateSignalObject(TSignalObjectKind::soBreak, u"")->ToString()), "break(1)");
  EXPECT_TRUE(CreateSignalObject(TSignalObjectKind::soContinue, u"")->Is<TQuorbexContinue>());
  EXPECT_OBJ_ERROR(CreateSignalObject(5, u""), "Unsupported signal object type 5.");
  TTestNumber v(1);
  const TMemberRef m = MakeMemberRef(u"x", &v);
  EXPECT_EQ(m.Name, u"x");
  // The reference holds the address of v itself, not a copy; v has to stay alive as long as m is
  // used.
  EXPECT_EQ(m.Value, &v);
  auto list = NewArray({});
  EXPECT_EQ(list->GetElementCount(), 0);
  TQuorbexSuccessIndication a, b;
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&*NewContinue()));
}

TEST(Failures, FromException) {
  TQBFunctionClassInfo sin{u"TFcnSin"};
  TQBFunctionClassList chain{&sin};
  const struct {
    std::function<void()> Raise;
    TQuorbexObjectClass Class;
  } cases[] = {
      {[] { throw ESyntaxException(u"Empty bracket at column 3."); }, TQuorbexSyntaxError::StaticClass()},
      {[] { throw EParseException(u"No expression created."); }, TQuorbexParserError::StaticClass()},
      {[&] { throw EInvArgs(u"Invalid function arguments.", &chain); }, TQuorbexFailure::StaticClass()},
      {[] { throw EDivByZero(); }, TQuorbexFailure::StaticClass()},
  };
  for (const auto& c : cases) {
    try {
      c.Raise();
    } catch (const Exception& e) {
      // Caught by reference, the exception keeps its real class, which decides between syntax,
      // parser and plain failure.
      auto f = FailureFromException(e);
      EXPECT_EQ(f->QBOClassType(), c.Class);
      EXPECT_EQ(f->FailureReason(), e.Message());
      EXPECT_TRUE(f->Source().empty());  // a run-time exception's chain is not taken over here
    }
  }
}

// How a built-in function node turns what its body does into its value, as the evaluator does it.
static TQBObjectPtr EvaluateNode(TQBFunctionClass AClass, const std::function<TQBObjectPtr()>& ABody) {
  TQBObjectPtr value;
  try {
    value = ABody();
  } catch (const Exception& e) {
    value = CreateSignalObject(TSignalObjectKind::soFailure, e.Message());
    // Source is null when the exception was raised without a chain, so the cast alone is not
    // enough before dereferencing it.
    if (const auto* re = dynamic_cast<const ERuntimeException*>(&e); re && re->Source()) {
      auto& src = static_cast<TQuorbexFailure&>(*value).Source();
      src.insert(src.end(), re->Source()->begin(), re->Source()->end());
    }
  }
  if (!value) value = std::make_unique<TQuorbexNullObject>();
  // This runs for failures returned as values as well as for caught ones, so each node a failure
  // passes through adds itself once.
  if (auto* f = QBOCast<TQuorbexFailure>(value.get())) f->Source().push_back(AClass);
  return value;
}

TEST(Failures, ChainGrowsInnermostFirst) {
  TQBFunctionClassInfo inner{u"TFcnInner"}, middle{u"TFcnMiddle"}, outer{u"TFcnOuter"};
  TQBObjectPtr v = EvaluateNode(&outer, [&] {
    return EvaluateNode(&middle, [&]() -> TQBObjectPtr {
      TQBObjectPtr f = EvaluateNode(&inner, []() -> TQBObjectPtr { throw EDivByZero(); });
      // Raised again as a run-time exception, the chain survives.
      const auto& failure = static_cast<const TQuorbexFailure&>(*f);
      // f dies while the stack unwinds, so the exception has to carry its own copy of the chain.
      // At this point it is {inner}; the middle node appends itself, returns the failure as a
      // value, and the outer node makes it {inner, middle, outer}.
      throw ERuntimeException(failure.FailureReason(), &failure.Source());
    });
  });
  ASSERT_TRUE(IsFailure(v.get()));
  const auto& f = static_cast<const TQuorbexFailure&>(*v);
  EXPECT_EQ(U8(f.FailureReason()), "Division by zero");
  EXPECT_EQ(f.Source(), (TQBFunctionClassList{&inner, &middle, &outer}));
  EXPECT_TRUE(EvaluateNode(&outer, [] { return TQBObjectPtr(); })->Is<TQuorbexNullObject>());
}
