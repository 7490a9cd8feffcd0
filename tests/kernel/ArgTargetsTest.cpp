// Arguments read as assignment targets: stored objects by reference, fallbacks to evaluation, refused targets.
#include "ArgTestFcn.h"
#include "QBFailures.h"

namespace {

// A context over one variable store.
class TStoreContext : public TExecutionContextRef {
 public:
  TQuorbexObjStore Store;
  TObjStoreStack Stack{{&Store}};
  bool Perform(int32_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return false; }
  TObjStoreStack* StoreStack() override { return &Stack; }
  TQuorbexObject* Stored(const String& AName) {
    TQuorbexVariable* v = nullptr;
    Store.TryGetVariable(AName, v);
    return v ? v->ObjRef() : nullptr;
  }
};

class TFailFcn : public TQBFunction {
  QB_NODE_CLASS(TFailFcn, TQBFunction)
 protected:
  void DoExecute() override { throw EInvArgs(u"inner failure"); }
};

// A member access that is itself a function node: its member step, then its container child's part.
class TMemberFcn : public TQBFunction {
  QB_NODE_CLASS(TMemberFcn, TQBFunction)
 public:
  bool LValuePart() const override { return true; }
  bool BuildLValue(TLValueData& ALValueData) override {
    ALValueData.push_back(TSubscript(String(u"m")));
    TQBExprNode* container = GetExprChild(0);
    return container->LValuePart() && container->BuildLValue(ALValueData);
  }

 protected:
  void DoExecute() override {}
};

// A function node in an expression over the context; its children are added by the test.
struct TCall {
  TQBExpression Expr{TArgTestFcn::StaticClass()};
  explicit TCall(TExecutionContextRef& AContext) { Expr.Context = &AContext; }
  TQBFunction& Fcn() { return *static_cast<TQBFunction*>(Expr.GetRoot()); }
};

}  // namespace

QB_DEFINE_NODE_CLASS(TFailFcn)
QB_DEFINE_NODE_CLASS(TMemberFcn)

TEST(ArgTargets, ExtractRefReadsTheStoredObject) {
  TStoreContext ctx;
  ctx.Store.SetVariable(u"big", L(I(1), I(2), I(3)), u"", false);
  ctx.Store.SetVariable(u"pi", R(3.14L), u"", true);
  ctx.Store.SetVariable(u"s", S(u"text"), u"", false);
  TCall call(ctx);
  call.Fcn().AddChild(u"big");
  call.Fcn().AddChild(I(5));
  call.Fcn().AddChild(u"pi");
  call.Fcn().AddChild(u"s");

  // A variable is read where it is stored: no clone, and the argument is not evaluated.
  TQuorbexArray* list;
  EXPECT_TRUE(call.Fcn().ExtractRef(0, list));
  EXPECT_EQ(list, ctx.Stored(u"big"));
  EXPECT_EQ(call.Fcn().GetExprChild(0)->Value, nullptr);
  // An expression is evaluated and its value read.
  TQuorbexObject* v;
  EXPECT_TRUE(call.Fcn().ExtractRef(1, v));
  EXPECT_EQ(v, call.Fcn().GetExprChild(1)->Value.get());
  EXPECT_EQ(v->ToInteger(), 5);
  // A protected variable cannot be had by reference: its evaluated clone is read.
  TQuorbexNumber* n;
  EXPECT_TRUE(call.Fcn().ExtractRef(2, n));
  EXPECT_NE(n, ctx.Stored(u"pi"));
  EXPECT_EQ(n, call.Fcn().GetExprChild(2)->Value.get());
  EXPECT_EQ(n->ToQBR(), 3.14L);

  TQuorbexVector* vec;
  EXPECT_EQ(ErrorOf([&] { call.Fcn().ExtractRef(3, vec); }),
            "An object of type vector was expected as argument 4, but an object of type string was given.");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().ExtractRef(1, vec); }),
            "An object of type vector was expected as argument 2, but an object of type integer was given.");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().ExtractRef(4, v); }), "TQBFunction.ExtractRef: AIndex out of range.");
  // A name without a variable is resolved as a variable first.
  call.Fcn().AddChild(u"nosuch");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().ExtractRef(4, v); }), "Unknown identifier \"nosuch\".");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().TryGetArgRef(4, v); }), "Unknown identifier \"nosuch\".");
}

TEST(ArgTargets, ExtractRefPassesAFailureOn) {
  TStoreContext ctx;
  TCall call(ctx);
  call.Fcn().AddChild(TFailFcn::StaticClass());
  TQuorbexObject* v = nullptr;
  EXPECT_FALSE(call.Fcn().ExtractRef(0, v));
  const auto* f = QBOCast<TQuorbexFailure>(call.Fcn().Value.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(U8(f->FailureReason()), "inner failure");
}

TEST(ArgTargets, InPlaceTargets) {
  TStoreContext ctx;
  ctx.Store.SetVariable(u"x", I(1), u"", false);
  ctx.Store.SetVariable(u"s", S(u"text"), u"", false);
  ctx.Store.SetVariable(u"c", I(2), u"", true);
  TCall call(ctx);
  call.Fcn().AddChild(u"x");
  call.Fcn().AddChild(L(I(1)));
  call.Fcn().AddChild(u"s");
  call.Fcn().AddChild(u"c");

  EXPECT_EQ(call.Fcn().GetLValueRef(0), ctx.Stored(u"x"));
  EXPECT_EQ(call.Fcn().GetLValueRef<TQuorbexNumber>(0), ctx.Stored(u"x"));
  TQuorbexObject* v;
  EXPECT_TRUE(call.Fcn().TryGetArgRef(0, v));
  EXPECT_EQ(v, ctx.Stored(u"x"));

  EXPECT_EQ(ErrorOf([&] { call.Fcn().GetLValueRef(1); }), "Left side cannot be assigned to.");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().GetLValueRef(3); }), "Left side cannot be assigned to.");
  EXPECT_EQ(ErrorOf([&] { call.Fcn().GetLValueRef<TQuorbexNumber>(2); }),
            "An object of type number was expected as argument 3, but an object of type string was given.");
  EXPECT_FALSE(call.Fcn().TryGetArgRef(1, v));
  EXPECT_EQ(v, nullptr);
  EXPECT_FALSE(call.Fcn().TryGetArgRef(3, v));
  // None of them evaluated anything.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(call.Fcn().GetExprChild(i)->Value, nullptr);
}

TEST(ArgTargets, EvalAsLValueValue) {
  TStoreContext ctx;
  auto s = std::make_unique<TQuorbexStructure>();
  s->Add(u"m", I(42));
  ctx.Store.SetVariable(u"v", std::move(s), u"", false);
  TQBExpression expr(TMemberFcn::StaticClass());
  expr.Context = &ctx;
  auto& member = *static_cast<TQBFunction*>(expr.GetRoot());
  member.AddChild(u"v");
  ASSERT_TRUE(member.EvalAsLValueValue());
  EXPECT_EQ(member.Value->ToInteger(), 42);
  EXPECT_NE(member.Value.get(), ctx.Stored(u"v")->GetElement(1));

  // A node that builds no path leaves its value alone.
  TCall call(ctx);
  call.Fcn().Value = I(7);
  EXPECT_FALSE(call.Fcn().EvalAsLValueValue());
  EXPECT_EQ(call.Fcn().Value->ToInteger(), 7);
}
