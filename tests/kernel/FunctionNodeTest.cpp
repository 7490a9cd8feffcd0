// Function nodes: failures and their chains, recursion limit, abort and pause, the poll hook, function values.
#include <gtest/gtest.h>

#include <thread>

#include "QBFcnKernelClasses.h"
#include "QBFcnMgr.h"
#include "QBFunctionValues.h"
#include "QBParser.h"
#include "QBPollHook.h"
#include "QBVectorValues.h"
#include "TestContext.h"
#include "TestValues.h"

namespace {

// Runs small expression trees whose node bodies throw, pass a value on, add, call a function
// value, recurse or poll, and checks what the root ends up holding. A test builds the tree with
// AddChild, gives the expression a context, calls Evaluate and reads the root's Value, which is a
// result or a TQuorbexFailure that AsFailure and ReasonOf unpack. The context has to be set first,
// since depth, abort and pause state come from it. Static members such as Target carry settings
// into the bodies. The last tests call function values directly, where a failure arrives as an
// exception.
class TThrowFcn : public TQBFunction {
  QB_NODE_CLASS(TThrowFcn, TQBFunction)
 protected:
  void DoExecute() override { throw EDivByZero(); }
};

// Passes its first child's value on (or leaves nothing).
class TPassFcn : public TQBSimpleFunction {
  QB_NODE_CLASS(TPassFcn, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // The value is moved, so the child's own Value is empty afterwards. Without children, Value
    // stays unset.
    if (ChildCount() > 0) Value = std::move(GetExprChild(0)->Value);
  }
};

// The sum of its children as a test number.
class TSumFcn : public TQBSimpleFunction {
  QB_NODE_CLASS(TSumFcn, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double s = 0;
    for (int32_t i = 0; i < ChildCount(); ++i) s += GetExprChild(i)->Value->ToRealNumber();
    Value = std::make_unique<TTestNumber>(s);
  }
};

// Calls the function value of its first child with the values of the others (what the image node does).
class TCallFcn : public TQBSimpleFunction {
  QB_NODE_CLASS(TCallFcn, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // Child 0 has to hold a function value, because f is used directly after the cast.
    auto* f = QBOCast<TQuorbexFunctionObject>(GetExprChild(0)->Value.get());
    std::vector<TQBObjectPtr> args;
    // Starts at 1 because child 0 is the function itself. The values are moved out of the
    // children, so the call owns its arguments.
    for (int32_t i = 1; i < ChildCount(); ++i) args.push_back(std::move(GetExprChild(i)->Value));
    Value = f->Execute(&GetContext(), std::move(args));
  }
};

// Evaluates a fresh node of its own class until the recursion depth reaches Target.
class TRecurseFcn : public TQBFunction {
  QB_NODE_CLASS(TRecurseFcn, TQBFunction)
 public:
  // Depth at which the recursion stops. Every nested node reads it, so it has to be set before
  // Evaluate.
  static inline int32_t Target = 0;

 protected:
  void DoExecute() override {
    // The depth already counts this node: with Target 512 the 512th nested node stops here and
    // gives 512.
    if (GetContext().RecursionDepth() >= Target) {
      Value = std::make_unique<TTestNumber>(GetContext().RecursionDepth());
      return;
    }
    TQBExpression inner(StaticClass());
    // Sharing the context makes the inner node count on from this node's depth instead of starting
    // again.
    inner.Context = &GetContext();
    inner.Evaluate();
    // Evaluate leaves an inner failure in the root's Value instead of throwing it, so it is turned
    // back into an exception before the value is taken as a result.
    RaiseIfFailure(inner.GetRoot()->Value.get());
    Value = std::move(inner.GetRoot()->Value);
  }
};

// Runs a numeric poll point inside its body.
class TPollFcn : public TQBFunction {
  QB_NODE_CLASS(TPollFcn, TQBFunction)
 public:
  // Counts the bodies that got past their poll point, over all nodes of this class and all tests.
  static inline int Polls = 0;

 protected:
  void DoExecute() override {
    EXPECT_TRUE(static_cast<bool>(NumericPollHook));
    NumericPoll();
    // Reached only if NumericPoll returns; an abort thrown there leaves the count as it was.
    ++Polls;
  }
};

// Calls Target with its child's value less one while that is positive, else gives 0: a recursion through one
// function object, not through copies of it.
class TReenterFcn : public TQBSimpleFunction {
  QB_NODE_CLASS(TReenterFcn, TQBSimpleFunction)
 public:
  // Not owned. The test sets it before the call and clears it before the function object is
  // destroyed.
  static inline TQuorbexFunctionObject* Target = nullptr;

 protected:
  void SimpleFunction() override {
    const long double x = GetExprChild(0)->Value->ToRealNumber();
    // Ends the recursion: starting from 3 the arguments are 3, 2, 1 and 0, and the call with 0
    // makes no further one.
    if (x <= 0) {
      Value = std::make_unique<TTestNumber>(0);
      return;
    }
    std::vector<TQBObjectPtr> args;
    args.push_back(std::make_unique<TTestNumber>(x - 1));
    // When Target is the function whose body holds this node, it is entered again before its outer
    // call has finished.
    Value = Target->Execute(&GetContext(), std::move(args));
  }
};

long double Square(long double x) { return x * x; }
// (a + bi)² = (a² − b²) + 2ab·i, so 1 + 2i gives −3 + 4i.
TQBC ComplexSquare(const TQBC& z) { return {z.Re * z.Re - z.Im * z.Im, 2 * z.Re * z.Im}; }

class TSquareFcn : public TQBSimpleFunctionNum {
  QB_NODE_CLASS(TSquareFcn, TQBSimpleFunctionNum)
 protected:
  // The node supplies only the real and the complex form. Counting and type-checking the arguments
  // is left to the base class, which the failure messages in NumericBasesAndListNode exercise.
  void InitNode() override {
    rfcn = &Square;
    cfcn = &ComplexSquare;
  }
};

// The reference points into AValue, so it lasts only until that value is replaced, for example by
// the next Evaluate. A value of another type throws, which ends the test there instead of handing
// on a null pointer.
const TQuorbexFailure& AsFailure(const TQBObjectPtr& AValue) {
  const auto* f = QBOCast<TQuorbexFailure>(AValue.get());
  if (!f) throw Exception(u"not a failure");
  return *f;
}

std::string ReasonOf(const TQBObjectPtr& AValue) { return U8(AsFailure(AValue).FailureReason()); }

}  // namespace

// Every class declared with QB_NODE_CLASS above has its counterpart in this list; a new test node
// needs both.
QB_DEFINE_NODE_CLASS(TThrowFcn)
QB_DEFINE_NODE_CLASS(TPassFcn)
QB_DEFINE_NODE_CLASS(TSumFcn)
QB_DEFINE_NODE_CLASS(TCallFcn)
QB_DEFINE_NODE_CLASS(TRecurseFcn)
QB_DEFINE_NODE_CLASS(TPollFcn)
QB_DEFINE_NODE_CLASS(TSquareFcn)
QB_DEFINE_NODE_CLASS(TReenterFcn)

TEST(FunctionNode, FailureChainInnermostFirst) {
  TTestContext ctx;
  TQBExpression e(TPassFcn::StaticClass());
  e.Context = &ctx;
  // AddChild returns the new child, so the chained calls nest: pass(sum(throw())).
  e.GetRoot()->AddChild(TSumFcn::StaticClass())->AddChild(TThrowFcn::StaticClass());
  e.Evaluate();
  const TQuorbexFailure& f = AsFailure(e.GetRoot()->Value);
  EXPECT_EQ(U8(f.FailureReason()), "Division by zero");
  // The chain starts where the exception was thrown, and each enclosing function node adds its
  // class behind it.
  EXPECT_EQ(f.Source(), (TQBFunctionClassList{TThrowFcn::StaticClass(), TSumFcn::StaticClass(), TPassFcn::StaticClass()}));
  // The exception crossed three nodes, so leaving a node by a throw has to undo its depth count
  // just as a normal return does.
  EXPECT_EQ(ctx.Depth, 0);

  // An undefined symbol under a function node: the symbol-node class, then the function.
  TQBExpression s(TPassFcn::StaticClass());
  s.Context = &ctx;
  s.GetRoot()->AddChild(u"x");
  s.Evaluate();
  EXPECT_EQ(ReasonOf(s.GetRoot()->Value), "Unknown identifier \"x\".");
  EXPECT_EQ(NodeClassNames(AsFailure(s.GetRoot()->Value).Source()), (std::vector<String>{u"symbol node", u"TPassFcn"}));

  // A body that leaves nothing yields the null value.
  TQBExpression empty(TPassFcn::StaticClass());
  empty.Context = &ctx;
  empty.Evaluate();
  EXPECT_TRUE(empty.GetRoot()->Value->Is<TQuorbexNullObject>());

  // Without a context the node cannot count its depth: the exception leaves.
  TQBExpression noContext(TPassFcn::StaticClass());
  EXPECT_THROW(noContext.Evaluate(), EExpressionException);
}

TEST(FunctionNode, RecursionLimit) {
  TTestContext ctx;
  TQBExpression e(TRecurseFcn::StaticClass());
  e.Context = &ctx;
  // The deepest recursion that is still accepted: 512 nodes running at once.
  TRecurseFcn::Target = 512;
  e.Evaluate();
  ASSERT_FALSE(IsFailure(e.GetRoot()->Value.get()));
  EXPECT_EQ(e.GetRoot()->Value->ToRealNumber(), 512);
  EXPECT_EQ(ctx.MaxDepthSeen, 512);
  // One level more. Node 513 is refused before its body runs; otherwise it would find the target
  // reached and give 513.
  TRecurseFcn::Target = 513;
  e.Evaluate();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Too deep recursion.");
  // Raised again at every level: one chain entry per node that was running.
  EXPECT_EQ(AsFailure(e.GetRoot()->Value).Source().size(), 513u);
  EXPECT_EQ(ctx.Depth, 0);
}

TEST(FunctionNode, AbortAndPauseOffTheMainThread) {
  TTestContext ctx;
  TQBExpression e(TPollFcn::StaticClass());
  e.Context = &ctx;
  // Stays set for this run and the next, so the thread is all that differs between them.
  ctx.Abort = true;
  e.Evaluate();  // the main thread is never aborted
  EXPECT_FALSE(IsFailure(e.GetRoot()->Value.get()));

  // Joining at once means the worker has finished before its result is read and the context is
  // changed again.
  std::thread([&] { e.Evaluate(); }).join();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Evaluation aborted on request.");
  EXPECT_EQ(NodeClassNames(AsFailure(e.GetRoot()->Value).Source()), std::vector<String>{u"TPollFcn"});

  // An abort signalled while the worker waits in the pause ends the wait.
  ctx.Abort = false;
  ctx.Pause = true;
  std::thread worker([&] { e.Evaluate(); });
  // Abort itself stays false, so the failure below can come only from the event.
  ctx.SignalWhenPaused(ctx.AbortEv);
  worker.join();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Evaluation aborted on request.");
  EXPECT_EQ(ctx.Pauses, 1);
  // A wait that ends in an abort still reports the end of its pause, so the two counts match.
  EXPECT_EQ(ctx.Resumes, 1);

  // Pause is still on. With the abort event reset and the resume event set, the wait ends normally
  // and the body runs to its end.
  ctx.AbortEv.Signalled = false;
  ctx.ResumeEv.Signalled = true;
  std::thread([&] { e.Evaluate(); }).join();
  EXPECT_FALSE(IsFailure(e.GetRoot()->Value.get()));

  // Pause is on but there is nothing to wait for, so the node has to fail instead of waiting for a
  // resume that cannot come.
  ctx.HasEvents = false;
  std::thread([&] { e.Evaluate(); }).join();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "No resume from pause event object.");
}

TEST(FunctionNode, PollHookLivesWhileTheBodyRuns) {
  TTestContext ctx;
  EXPECT_FALSE(static_cast<bool>(NumericPollHook));
  TQBExpression e(TPollFcn::StaticClass());
  e.Context = &ctx;
  // The counter is static and other tests run this node too, so it starts from zero here.
  TPollFcn::Polls = 0;
  e.Evaluate();
  EXPECT_EQ(TPollFcn::Polls, 1);
  EXPECT_FALSE(static_cast<bool>(NumericPollHook));

  // On a worker, an abort raised at the numeric poll point leaves the body there.
  ctx.Abort = true;
  std::thread([&] {
    bool outerCalled = false;
    // Set before Evaluate, so the node has to put its own hook in place of this one and restore
    // it, even though the body is left by an exception.
    NumericPollHook = [&] { outerCalled = true; };
    e.Evaluate();
    NumericPoll();
    EXPECT_TRUE(outerCalled);  // the outer hook is back
    // The lambda refers to a local of this block, so the hook must not outlast it.
    NumericPollHook = nullptr;
  }).join();
  // Still 1 from the first run: the aborted body left at the poll, before its increment.
  EXPECT_EQ(TPollFcn::Polls, 1);
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Evaluation aborted on request.");
}

TEST(FunctionNode, NumericBasesAndListNode) {
  TTestContext ctx;
  TQBExpression e(TSquareFcn::StaticClass());
  e.Context = &ctx;
  e.Evaluate();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Too few arguments. A required argument of type number is missing.");
  e.GetRoot()->AddChild(std::make_unique<TQuorbexInteger>(3));
  e.Evaluate();
  ASSERT_TRUE(e.GetRoot()->Value->Is<TQuorbexRealNumber>());
  EXPECT_EQ(e.GetRoot()->Value->ToRealNumber(), 9);
  e.GetRoot()->AddChild(std::make_unique<TQuorbexInteger>(3));
  e.Evaluate();
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value), "Too many arguments.");
  // The higher index goes first; after removing child 0 there would be no child 1 left.
  e.GetRoot()->RemoveChild(1);
  e.GetRoot()->RemoveChild(0);
  e.GetRoot()->AddChild(std::make_unique<TQuorbexNullObject>());
  e.Evaluate();
  // The message counts arguments from 1, so child 0 is argument 1.
  EXPECT_EQ(ReasonOf(e.GetRoot()->Value),
            "An object of type number was expected as argument 1, but an object of type null was given.");

  // The list node's value is its last child's; a failure through "exprl" shows "list node".
  TQBExpression list(FCN_ListExprNode::StaticClass());
  list.Context = &ctx;
  list.Evaluate();
  // A list node without children has no last value to take and gives the null value.
  EXPECT_TRUE(list.GetRoot()->Value->Is<TQuorbexNullObject>());
  list.GetRoot()->AddChild(std::make_unique<TQuorbexInteger>(1));
  list.GetRoot()->AddChild(std::make_unique<TQuorbexInteger>(2));
  list.Evaluate();
  EXPECT_EQ(list.GetRoot()->Value->ToInteger(), 2);
  EXPECT_FALSE(list.GetRoot()->GetExprChild(1)->Value);  // moved out
  list.GetRoot()->AddChild(TThrowFcn::StaticClass());
  list.Evaluate();
  EXPECT_EQ(NodeClassNames(AsFailure(list.GetRoot()->Value).Source()),
            (std::vector<String>{u"TThrowFcn", u"list node"}));
  // Three cases of naming: a kernel class has a display name, a null class gives an empty string,
  // and a class without a display name keeps its own.
  EXPECT_EQ(NodeClassName(KernelFunctionClass(u"FCN_Add")), u"add");
  EXPECT_EQ(NodeClassName(nullptr), u"");
  TQBFunctionClassInfo plain{u"TNotANode"};
  EXPECT_EQ(NodeClassName(&plain), u"TNotANode");
}

TEST(FunctionNode, UnavailableFunctionsFail) {
  TTestContext ctx;
  auto e = ParseExpression(u"1+2");
  e->Context = &ctx;
  e->Evaluate();
  EXPECT_EQ(ReasonOf(e->GetRoot()->Value), "The function \"add\" is not available yet.");
  // The unavailable function is the only entry, as its arguments are plain numbers that cannot
  // fail.
  EXPECT_EQ(AsFailure(e->GetRoot()->Value).Source(), TQBFunctionClassList{KernelFunctionClass(u"FCN_Add")});
  EXPECT_THROW(RaiseIfFailure(e->GetRoot()->Value.get()), ERuntimeException);
  // Null counts as no failure, so a node's unset Value may be passed in.
  EXPECT_FALSE(RaiseIfFailure(nullptr));
}

TEST(FunctionValues, KernelFunction) {
  TTestContext ctx;
  TKernelFunctionObj sum(TSumFcn::StaticClass());
  std::vector<TQBObjectPtr> args;
  args.push_back(std::make_unique<TTestNumber>(2));
  args.push_back(std::make_unique<TTestNumber>(5));
  EXPECT_EQ(sum.Execute(&ctx, std::move(args))->ToRealNumber(), 7);
  TTestNumber three(3);
  // This overload borrows its arguments: the test keeps ownership of three, and the same object
  // may appear twice.
  EXPECT_EQ(sum.Execute(&ctx, std::vector<const TQuorbexObject*>{&three, &three})->ToRealNumber(), 6);

  TKernelFunctionObj thrower(TThrowFcn::StaticClass());
  try {
    // A direct call throws its failure instead of returning it, and the exception carries the
    // chain along.
    thrower.Execute(&ctx, nullptr);
    ADD_FAILURE();
  } catch (const ERuntimeException& e) {
    EXPECT_EQ(U8(e.Message()), "Division by zero");
    ASSERT_TRUE(e.Source());
    EXPECT_EQ(*e.Source(), TQBFunctionClassList{TThrowFcn::StaticClass()});
  }

  TQBObjectPtr copy = sum.Clone();
  EXPECT_TRUE(copy->Equals(&sum));
  // Equality goes by the function class: the clone of sum is equal to it, a function of another
  // class is not.
  EXPECT_FALSE(thrower.Equals(&sum));
  EXPECT_EQ(copy->GetTypeName(), u"kernel function");
  EXPECT_EQ(TKernelFunctionObj(KernelFunctionClass(u"FCN_Length")).ToString(), u"length");
  EXPECT_EQ(sum.ToString(), u"TSumFcn");
  EXPECT_THROW(TKernelFunctionObj{TTestNumber(1)}, EQuorbexObjectException);
}

TEST(FunctionValues, CustomFunction) {
  TTestContext ctx;
  // (x, y) ↦ sum(x, y, y)
  TQBExpression body(TSumFcn::StaticClass());
  body.GetRoot()->AddChild(u"x");
  body.GetRoot()->AddChild(u"y");
  body.GetRoot()->AddChild(u"y");
  // The same body tree serves two more function values below, so FromBody must leave it as it was.
  auto f = TCustomFunctionObj::FromBody(*body.GetRoot(), {u"x", u"y"});
  ASSERT_EQ(f->Arguments().size(), 2u);
  // Holds, for each parameter, the body nodes that stand for it: y occurs twice in the body, x
  // once.
  EXPECT_EQ(f->Arguments()[1].size(), 2u);
  // With true the parameters print as one-based positions, with false by name and under a line
  // that lists them.
  EXPECT_EQ(U8(f->ExprAsStr(true)), "TSumFcn\r\n    (1)\r\n    (2)\r\n    (2)");
  EXPECT_EQ(U8(f->ExprAsStr(false)), "Arguments: x, y\r\nTSumFcn\r\n    x\r\n    y\r\n    y");

  std::vector<TQBObjectPtr> args;
  args.push_back(std::make_unique<TTestNumber>(1));
  args.push_back(std::make_unique<TTestNumber>(2));
  // x = 1 and y = 2 give 1 + 2 + 2.
  EXPECT_EQ(f->Execute(&ctx, std::move(args))->ToRealNumber(), 5);

  // One list for two parameters is spread.
  std::vector<TQBObjectPtr> items;
  items.push_back(std::make_unique<TTestNumber>(10));
  items.push_back(std::make_unique<TTestNumber>(1));
  std::vector<TQBObjectPtr> one;
  one.push_back(NewArray(std::move(items)));
  // The two items become x = 10 and y = 1, so the sum is 10 + 1 + 1.
  EXPECT_EQ(f->Execute(&ctx, std::move(one))->ToRealNumber(), 12);

  std::vector<TQBObjectPtr> vector;
  vector.push_back(std::make_unique<TQuorbexRealVector>(TRealVector{1.5L, 2.0L}));
  // A numeric vector is spread in the same way: 1.5 + 2 + 2.
  EXPECT_EQ(f->Execute(&ctx, std::move(vector))->ToRealNumber(), 5.5L);

  std::vector<TQBObjectPtr> three;
  for (int i = 0; i < 3; ++i) three.push_back(std::make_unique<TTestNumber>(i));
  std::vector<TQBObjectPtr> wrapped;
  wrapped.push_back(NewArray(std::move(three)));
  try {
    f->Execute(&ctx, std::move(wrapped));
    ADD_FAILURE();
  } catch (const EInvArgs& e) {
    // One argument was passed, yet the message says 3: the list is spread before the count is
    // checked.
    EXPECT_EQ(U8(e.Message()), "2 argument(s) expected, but 3 given.");
  }

  // A parameter that does not occur in the body is still required.
  auto g = TCustomFunctionObj::FromBody(*body.GetRoot(), {u"x", u"y", u"z"});
  // No body node stands for z, so it prints as a dummy. The header has 24 characters, the line
  // break 2 and the start of the body 3, which makes 29.
  EXPECT_EQ(U8(g->ExprAsStr(false)).substr(0, 29), "Arguments: x, y, (dummy)\r\nTSu");
  EXPECT_THROW(g->Execute(&ctx, std::vector<const TQuorbexObject*>{}), EInvArgs);

  // Equality ignores parameter names; copies share nothing.
  TQBExpression renamed(TSumFcn::StaticClass());
  renamed.GetRoot()->AddChild(u"a");
  renamed.GetRoot()->AddChild(u"b");
  renamed.GetRoot()->AddChild(u"b");
  auto h = TCustomFunctionObj::FromBody(*renamed.GetRoot(), {u"a", u"b"});
  EXPECT_TRUE(h->Equals(f.get()));
  // With the parameters swapped the body reads sum(2, 1, 1) by position instead of sum(1, 2, 2),
  // so the functions differ although the tree is the same.
  EXPECT_FALSE(TCustomFunctionObj::FromBody(*body.GetRoot(), {u"y", u"x"})->Equals(f.get()));
  TQBObjectPtr copy = f->Clone();
  auto* c = static_cast<TCustomFunctionObj*>(copy.get());
  EXPECT_NE(&c->Expression(), &f->Expression());
  // The clone's parameter nodes must lie in its own tree; otherwise a call on the clone would bind
  // its arguments in the original.
  EXPECT_EQ(c->Arguments()[1][0]->GetExpression(), &c->Expression());
  EXPECT_TRUE(c->Equals(f.get()));
  TTestNumber four(4);
  EXPECT_EQ(c->Execute(&ctx, std::vector<const TQuorbexObject*>{&four, &four})->ToRealNumber(), 12);
  EXPECT_EQ(copy->GetTypeName(), u"custom function");
}

TEST(FunctionValues, ACallRunsTheKeptBodyAndLeavesNothingInIt) {
  TTestContext ctx;
  // f ≔ x ↦ sum(x, reenter(x)), where reenter calls this very object again: a running body is not rebound.
  TQBExpression body(TSumFcn::StaticClass());
  body.GetRoot()->AddChild(u"x");
  body.GetRoot()->AddChild(TReenterFcn::StaticClass())->AddChild(u"x");
  auto f = TCustomFunctionObj::FromBody(*body.GetRoot(), {u"x"});
  TReenterFcn::Target = f.get();
  TTestNumber three(3);
  // From the inside out: f(0) = 0, f(1) = 1 + 0, f(2) = 2 + 1 and f(3) = 3 + 3.
  EXPECT_EQ(f->Execute(&ctx, std::vector<const TQuorbexObject*>{&three})->ToRealNumber(), 6);  // 3 + 2 + 1 + 0
  TReenterFcn::Target = nullptr;
  // The arguments' bindings and the nodes' values went with the call.
  ASSERT_EQ(f->Arguments()[0].size(), 2u);
  for (const TQBExprNode* n : f->Arguments()[0]) EXPECT_FALSE(static_cast<const TQBSymbolExprNode*>(n)->Preloaded);
  EXPECT_FALSE(f->Expression().GetRoot()->Value);
  EXPECT_FALSE(f->Expression().GetRoot()->GetExprChild(1)->Value);
  EXPECT_FALSE(f->Body()->Running);
  // A failing call leaves the body as clean.
  TQBObjectPtr copy = f->Clone();
  TQBExpression failing(TThrowFcn::StaticClass());
  auto g = TCustomFunctionObj::FromBody(*failing.GetRoot(), {u"x"});
  // The body ignores x, but the argument is still passed because a parameter is required even when
  // unused.
  EXPECT_THROW(g->Execute(&ctx, std::vector<const TQuorbexObject*>{&three}), ERuntimeException);
  // The flag has to be cleared on the throwing path too, or the body would go on counting as in
  // use.
  EXPECT_FALSE(g->Body()->Running);
  EXPECT_TRUE(copy->Equals(f.get()));
}

TEST(FunctionValues, ChainThroughACalledUserFunction) {
  TTestContext ctx;
  // u ≔ x ↦ pass(throw()); the caller is sum(call(u, 1)).
  TQBExpression body(TPassFcn::StaticClass());
  body.GetRoot()->AddChild(TThrowFcn::StaticClass());
  auto u = TCustomFunctionObj::FromBody(*body.GetRoot(), {u"x"});
  TQBExpression caller(TSumFcn::StaticClass());
  caller.Context = &ctx;
  TQBExprNode* call = caller.GetRoot()->AddChild(TCallFcn::StaticClass());
  call->AddChild(std::move(u));
  call->AddChild(std::make_unique<TTestNumber>(1));
  caller.Evaluate();
  EXPECT_EQ(ReasonOf(caller.GetRoot()->Value), "Division by zero");
  // The chain continues across the call: first the nodes inside u, then the calling nodes. The
  // function value itself adds no entry.
  EXPECT_EQ(NodeClassNames(AsFailure(caller.GetRoot()->Value).Source()),
            (std::vector<String>{u"TThrowFcn", u"TPassFcn", u"TCallFcn", u"TSumFcn"}));
  EXPECT_EQ(ctx.Depth, 0);
}
