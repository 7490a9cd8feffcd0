// Expression trees: placement rules, the depth limit, copies, evaluation helpers, texts and symbol search.
#include <gtest/gtest.h>

#include "QBFcnKernelClasses.h"
#include "QBFcnMgr.h"
#include "QBFunctionValues.h"
#include "QBParser.h"
#include "QBPauseCount.h"
#include "TestContext.h"
#include "TestValues.h"

namespace {

class TPlainNode : public TTreeNode {
  QB_NODE_CLASS(TPlainNode, TTreeNode)
};

// A node whose value is set by the test before its parent reads it.
class TFixedNode : public TQBExprNode {
  QB_NODE_CLASS(TFixedNode, TQBExprNode)
 public:
  std::function<TQBObjectPtr()> Make;
  void Evaluate() override { Value = Make ? Make() : nullptr; }
};

std::string MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return U8(e.Message());
  }
  return "(no error)";
}

}  // namespace

QB_DEFINE_NODE_CLASS(TPlainNode)
QB_DEFINE_NODE_CLASS(TFixedNode)

TEST(Tree, PlacementRules) {
  EXPECT_EQ(MessageOf([] { TPlainNode n; }), "Cannot create a stand-alone tree node.");
  EXPECT_EQ(MessageOf([] { TQBExpression e(TPlainNode::StaticClass()); }),
            "An expression tree can only have expression nodes.");
  EXPECT_EQ(MessageOf([] { TTree t(TQBLiteralExprNode::StaticClass()); }),
            "Cannot insert expression node in a tree which is not an expression.");
  TQBExpression e(KernelFunctionClass(u"FCN_Add"));
  EXPECT_EQ(MessageOf([&] { e.GetRoot()->AddChild(TPlainNode::StaticClass()); }),
            "An expression node must only have expression node children.");
  TTree plain(TPlainNode::StaticClass());
  EXPECT_EQ(MessageOf([&] { plain.Root()->AddChild(TQBSymbolExprNode::StaticClass()); }),
            "Cannot insert expression node in a tree which is not an expression.");
  EXPECT_EQ(plain.Root()->ChildCount(), 0);

  TTreeNode* root = plain.Root();
  for (int i = 0; i < 5; ++i) root->AddChild(TPlainNode::StaticClass());
  EXPECT_EQ(root->GetChild(4)->Parent(), root);
  EXPECT_THROW(root->GetChild(5), EArgumentOutOfRangeException);
  EXPECT_THROW(root->GetChild(-1), EArgumentOutOfRangeException);
  root->RemoveChild(0);
  root->SetCapacity(2);
  EXPECT_EQ(root->ChildCount(), 2);
  root->ClearChildren();
  EXPECT_TRUE(root->IsLeaf());
}

TEST(Tree, DepthLimitAndCopies) {
  TQBExpression e(KernelFunctionClass(u"FCN_Add"));
  EXPECT_EQ(e.GetRoot()->Depth, 0);
  TQBExprNode* n = e.GetRoot();
  for (int d = 1; d < 255; ++d) n = n->AddChild(KernelFunctionClass(u"FCN_Add"));
  TQBExprNode* deepest = n->AddChild(u"x");
  EXPECT_EQ(deepest->Depth, 255);
  EXPECT_EQ(MessageOf([&] { deepest->AddChild(u"y"); }),
            "Expression is too deep.");
  // A literal handed to a refused child is freed, not leaked (the sanitizer run checks).
  EXPECT_EQ(MessageOf([&] { deepest->AddChild(std::make_unique<TTestNumber>(1)); }), "Expression is too deep.");
  EXPECT_NO_THROW(e.Clone());
  TQBExpression other(KernelFunctionClass(u"FCN_Add"));
  TQBExprNode* below = other.GetRoot()->AddChild(KernelFunctionClass(u"FCN_Add"));
  EXPECT_EQ(MessageOf([&] { below->Assign(*e.GetRoot()); }), "Expression is too deep.");

  auto src = ParseExpression(u"f(a, 2) + b");
  src->GetRoot()->Value = std::make_unique<TTestNumber>(5);
  auto* sym = static_cast<TQBSymbolExprNode*>(src->GetRoot()->GetExprChild(1));
  sym->Preloaded = std::make_unique<TTestNumber>(9);
  TNodeMapping mapping;
  auto copy = src->Clone(&mapping);
  EXPECT_EQ(copy->ToString(), src->ToString());
  EXPECT_EQ(copy->GetRoot()->Tag, 0);  // tags are not copied
  EXPECT_EQ(src->GetRoot()->Tag, -1);
  EXPECT_FALSE(copy->GetRoot()->Value);
  auto* copiedSym = static_cast<TQBSymbolExprNode*>(copy->GetRoot()->GetExprChild(1));
  ASSERT_TRUE(copiedSym->Preloaded);
  EXPECT_NE(copiedSym->Preloaded.get(), sym->Preloaded.get());
  EXPECT_EQ(mapping.size(), 6u);
  EXPECT_EQ(mapping.at(sym), copiedSym);
  EXPECT_EQ(copiedSym->Depth, 1);

  TQBExpression rootless(TQBLiteralExprNode::StaticClass());
  EXPECT_EQ(rootless.ToString(), u"");  // a literal node without literal
}

TEST(Tree, Texts) {
  EXPECT_EQ(U8(ParseExpression(u"1+2")->ToString()), "FCN_Add\r\n    1\r\n    2");
  EXPECT_EQ(U8(ParseExpression(u"f(x+1)")->ToString()), "FCN_Image\r\n    f\r\n    FCN_Add\r\n        x\r\n        1");
  EXPECT_EQ(ShortLiteralText(String(70, u'a')), String(64, u'a') + u"...");
  EXPECT_EQ(ShortLiteralText(u"a\r\nb\nc"), u"a b c");
  EXPECT_EQ(ShortLiteralText(String(64, u'b')), String(64, u'b'));

  auto e = ParseExpression(u"x+y\u22C5x");
  TQBExprNodeList xs, ys;
  FindSymbolNodes(e->GetRoot(), u"x", xs);
  FindSymbolNodes(e->GetRoot(), u"y", ys);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_EQ(U8(e->GetRoot()->SubtreeAsString({ys, xs}, 0)),
            "FCN_Add\r\n    (2)\r\n    FCN_Multiply\r\n        (1)\r\n        (2)");
  EXPECT_TRUE(IsSymbolNamed(xs[0], u"x"));
  EXPECT_FALSE(IsSymbolNamed(xs[0], u"X"));
  EXPECT_TRUE(IsSymbolNamedOneOf(ys[0], {u"a", u"y"}));
}

TEST(Tree, SymbolEvaluation) {
  TTestContext ctx;
  ctx.Variables[u"length"] = std::make_unique<TTestNumber>(3);
  TQBExpression e(u"length");
  e.Evaluate();
  ASSERT_TRUE(e.GetRoot()->Value);
  EXPECT_TRUE(e.GetRoot()->Value->Is<TQuorbexFailure>());  // no context yet
  EXPECT_EQ(U8(static_cast<TQuorbexFailure&>(*e.GetRoot()->Value).FailureReason()), "No context defined.");
  // The variable shadows the built-in function of the same name.
  e.Context = &ctx;
  e.Evaluate();
  EXPECT_EQ(e.GetRoot()->Value->ToRealNumber(), 3);
  EXPECT_NE(e.GetRoot()->Value.get(), ctx.Variables[u"length"].get());

  ctx.Variables.clear();
  e.Evaluate();
  const auto* f = QBOCast<TKernelFunctionObj>(e.GetRoot()->Value.get());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FuncClass(), KernelFunctionClass(u"FCN_Length"));

  TQBExpression unknown(u"x");
  unknown.Context = &ctx;
  EXPECT_NO_THROW(unknown.Evaluate());
  const auto* failure = QBOCast<TQuorbexFailure>(unknown.GetRoot()->Value.get());
  ASSERT_TRUE(failure);
  EXPECT_EQ(U8(failure->FailureReason()), "Unknown identifier \"x\".");
  EXPECT_EQ(NodeClassNames(failure->Source()), std::vector<String>{u"symbol node"});

  auto* s = static_cast<TQBSymbolExprNode*>(unknown.GetRoot());
  EXPECT_TRUE(s->LValuePart());
  PopulateSymbolNodes({s}, std::make_unique<TTestNumber>(4));
  EXPECT_FALSE(s->LValuePart());
  unknown.Evaluate();
  EXPECT_EQ(unknown.GetRoot()->Value->ToRealNumber(), 4);
  unknown.Reset();
  EXPECT_FALSE(unknown.GetRoot()->Value);

  auto sum = ParseExpression(u"a+1");
  EXPECT_EQ(MessageOf([&] { PopulateSymbolNodes({sum->GetRoot()}, std::make_unique<TTestNumber>(1)); }),
            "Cannot populate a non-symbol node.");
}

TEST(Tree, EvalChildHelpers) {
  TTestContext ctx;
  TQBExpression e(KernelFunctionClass(u"FCN_Do"));
  e.Context = &ctx;
  TQBExprNode* root = e.GetRoot();
  auto* a = static_cast<TFixedNode*>(root->AddChild(TFixedNode::StaticClass()));
  auto* b = static_cast<TFixedNode*>(root->AddChild(TFixedNode::StaticClass()));
  a->Make = [] { return std::make_unique<TTestNumber>(1); };
  b->Make = [] { return NewBreak(2); };

  EXPECT_TRUE(root->EvalChildren(2));
  EXPECT_TRUE(root->EvalChild(0));
  EXPECT_TRUE(a->Value);
  EXPECT_FALSE(root->EvalChildren(0));
  EXPECT_FALSE(b->Value);
  ASSERT_TRUE(root->Value->Is<TQuorbexBreak>());

  // A break for two loops stays (one loop consumed); a continue becomes null.
  EXPECT_FALSE(root->EvalChildCtrl(1));
  ASSERT_TRUE(root->Value->Is<TQuorbexBreak>());
  EXPECT_EQ(static_cast<TQuorbexBreak&>(*root->Value).Depth(), 1);
  b->Make = [] { return NewBreak(1); };
  EXPECT_FALSE(root->EvalChildCtrl(1));
  EXPECT_TRUE(root->Value->Is<TQuorbexNullObject>());
  b->Make = [] { return NewContinue(); };
  EXPECT_TRUE(root->EvalChildCtrl(1));
  EXPECT_TRUE(root->Value->Is<TQuorbexNullObject>());
  b->Make = [] { return std::make_unique<TQuorbexFailure>(u"bad"); };
  EXPECT_FALSE(root->EvalChildCtrl(1));
  EXPECT_TRUE(root->Value->Is<TQuorbexFailure>());
  EXPECT_EQ(MessageOf([&] { root->EvalChild(2); }), "TQBExprNode.EvalChild: AIndex out of range.");

  auto copy = root->ExpressionRootedHere();
  EXPECT_EQ(copy->Context, &ctx);
  EXPECT_EQ(copy->GetRoot()->ChildCount(), 2);
  EXPECT_EQ(copy->GetRoot()->Depth, 0);
}

namespace {

// Variables in real scopes: the symbol node remembers its lookup between evaluations.
class TScopeContext : public TExecutionContextRef {
 public:
  TQuorbexObjStore Global, Local;
  std::unique_ptr<TObjStoreStack> Stack = std::make_unique<TObjStoreStack>(std::vector<TQuorbexObjStore*>{&Global});
  bool Perform(int32_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return false; }
  TObjStoreStack* StoreStack() override { return Stack.get(); }
};

std::string Evaluated(TQBExpression& AExpr) {
  AExpr.Evaluate();
  const TQuorbexObject* v = AExpr.GetRoot()->Value.get();
  if (const auto* f = QBOCast<TQuorbexFailure>(v)) return "failure: " + U8(f->FailureReason());
  if (v && v->Is<TKernelFunctionObj>()) return "function";
  return v ? U8(v->ToString()) : "(nil)";
}

}  // namespace

// Each change of the scopes is seen by a node that looked the name up before.
TEST(Tree, SymbolLookupFollowsEveryChangeOfTheScopes) {
  TScopeContext ctx;
  TQBExpression e(u"length");
  e.Context = &ctx;
  EXPECT_EQ(Evaluated(e), "function");
  ctx.Global.SetVariable(u"length", std::make_unique<TTestNumber>(1), u"", false);
  EXPECT_EQ(Evaluated(e), "1");
  ctx.Global.SetVariable(u"length", std::make_unique<TTestNumber>(2), u"", false);  // a new value, same variable
  EXPECT_EQ(Evaluated(e), "2");
  ctx.Local.SetVariable(u"length", std::make_unique<TTestNumber>(3), u"", false);
  ctx.Stack->Push(&ctx.Local);
  EXPECT_EQ(Evaluated(e), "3");
  ctx.Local.Remove(u"length");
  EXPECT_EQ(Evaluated(e), "2");
  ctx.Stack->Pop();
  ctx.Global.Clear();
  EXPECT_EQ(Evaluated(e), "function");
  ctx.Global.SetVariable(u"length", std::make_unique<TTestNumber>(4), u"", false);
  ctx.Stack->SetVariable(u"length", std::make_unique<TTestNumber>(5));
  EXPECT_EQ(Evaluated(e), "5");
  // A new stack, possibly at the old one's address, holding a store that has no such variable.
  ctx.Stack = std::make_unique<TObjStoreStack>(std::vector<TQuorbexObjStore*>{&ctx.Local});
  EXPECT_EQ(Evaluated(e), "function");
  {
    // A store freed and another made in its place.
    auto store = std::make_unique<TQuorbexObjStore>();
    store->SetVariable(u"length", std::make_unique<TTestNumber>(6), u"", false);
    ctx.Stack->Push(store.get());
    EXPECT_EQ(Evaluated(e), "6");
    ctx.Stack->Pop();
  }
  EXPECT_EQ(Evaluated(e), "function");
}

namespace {

// Reads its operands where they are kept and gives the sum of their test numbers.
class TReadSumFcn : public TQBFunction {
  QB_NODE_CLASS(TReadSumFcn, TQBFunction)
 protected:
  bool OnlyReadsOperands() const override { return true; }
  void DoExecute() override {
    const TQuorbexObject* operands[4];
    if (ChildCount() > 4 || !ReadOperands(operands)) return;
    long double s = 0;
    for (int32_t i = 0; i < ChildCount(); ++i) s += operands[i]->ToRealNumber();
    Value = std::make_unique<TTestNumber>(s);
  }
};

// A later operand during whose pause another thread replaced x (its old value freed).
class TPausedStoreFcn : public TQBFunction {
  QB_NODE_CLASS(TPausedStoreFcn, TQBFunction)
 protected:
  bool OnlyReadsOperands() const override { return true; }
  void DoExecute() override {
    ++GPausesOnThisThread;
    GetContext().SaveVariable(u"x", std::make_unique<TTestNumber>(10));
    Value = std::make_unique<TTestNumber>(0);
  }
};

}  // namespace

QB_DEFINE_NODE_CLASS(TReadSumFcn)
QB_DEFINE_NODE_CLASS(TPausedStoreFcn)

// A variable read where it is stored is read again when a later operand paused, never through the old address.
TEST(Tree, OperandsReadInPlaceAreReadAgainAfterAPause) {
  TScopeContext ctx;
  ctx.Global.SetVariable(u"x", std::make_unique<TTestNumber>(1), u"", false);
  TQBExpression e(TReadSumFcn::StaticClass());
  e.Context = &ctx;
  e.GetRoot()->AddChild(u"x");
  e.GetRoot()->AddChild(TPausedStoreFcn::StaticClass());
  EXPECT_EQ(Evaluated(e), "10");
  // Every operand read before the pause is read again; one after it reads the new value anyway.
  e.GetRoot()->AddChild(u"x");
  ctx.Global.SetVariable(u"x", std::make_unique<TTestNumber>(2), u"", false);
  EXPECT_EQ(Evaluated(e), "20");
}

// Which children a node reads in place as literals or variables follows every change of its children: a symbol
// moved to where a literal was, and literals where symbols were, are read as what they are now.
TEST(Tree, OperandsReadInPlaceFollowTheShapeOfTheChildren) {
  TScopeContext ctx;
  ctx.Global.SetVariable(u"x", std::make_unique<TTestNumber>(2), u"", false);
  TQBExpression e(TReadSumFcn::StaticClass());
  e.Context = &ctx;
  TQBExprNode* root = e.GetRoot();
  root->AddChild(std::make_unique<TTestNumber>(1));
  root->AddChild(u"x");
  EXPECT_EQ(Evaluated(e), "3");
  root->RemoveChild(0);
  root->AddChild(std::make_unique<TTestNumber>(5));
  EXPECT_EQ(Evaluated(e), "7");
  root->ClearChildren();
  root->AddChild(std::make_unique<TTestNumber>(3));
  root->AddChild(std::make_unique<TTestNumber>(4));
  root->AddChild(u"x");
  EXPECT_EQ(Evaluated(e), "9");
  root->RemoveChild(2);
  root->RemoveChild(0);
  EXPECT_EQ(Evaluated(e), "4");
}

// A store through a symbol node lands where the stack's own search puts it, after every change of the scopes,
// and a protected variable still refuses it.
TEST(Tree, SymbolStoreFollowsEveryChangeOfTheScopes) {
  TScopeContext ctx;
  TQBExpression e(u"x");
  e.Context = &ctx;
  auto* x = static_cast<TQBSymbolExprNode*>(e.GetRoot());
  auto held = [](TQuorbexObjStore& AStore) -> std::string {
    TQuorbexVariable* v = nullptr;
    return AStore.TryGetVariable(u"x", v) && v && v->ObjRef() ? U8(v->ObjRef()->ToString()) : "(none)";
  };
  x->StoreVariable(std::make_unique<TTestNumber>(1));  // a new variable, in the top store
  x->StoreVariable(std::make_unique<TTestNumber>(2));  // the same variable again
  EXPECT_EQ(held(ctx.Global), "2");
  ctx.Local.SetVariable(u"x", std::make_unique<TTestNumber>(3), u"", false);
  ctx.Stack->Push(&ctx.Local);
  x->StoreVariable(std::make_unique<TTestNumber>(4));
  EXPECT_EQ(held(ctx.Local), "4");
  EXPECT_EQ(held(ctx.Global), "2");
  ctx.Local.Remove(u"x");
  x->StoreVariable(std::make_unique<TTestNumber>(5));
  EXPECT_EQ(held(ctx.Global), "5");
  EXPECT_EQ(held(ctx.Local), "(none)");
  ctx.Stack->Pop();
  ctx.Global.Clear();
  x->StoreVariable(std::make_unique<TTestNumber>(6));
  EXPECT_EQ(held(ctx.Global), "6");
  EXPECT_EQ(Evaluated(e), "6");
  ctx.Global.SetVariable(u"x", std::make_unique<TTestNumber>(7), u"", true);
  EXPECT_THROW(x->StoreVariable(std::make_unique<TTestNumber>(8)), Exception);
  EXPECT_EQ(held(ctx.Global), "7");
}
