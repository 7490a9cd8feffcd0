// Assignment-target paths built by expression nodes: symbols, preloaded symbols, nested steps, failing nodes.
#include <gtest/gtest.h>

#include "QBExpression.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"
#include "TestValues.h"

namespace {

// A member access node: its own step first, then its container child's part.
class TMemberStepNode : public TQBExprNode {
  QB_NODE_CLASS(TMemberStepNode, TQBExprNode)
 public:
  String Member;
  bool Raise = false;
  void Evaluate() override {}
  bool LValuePart() const override { return true; }
  bool BuildLValue(TLValueData& ALValueData) override {
    ALValueData.push_back(TSubscript(Member));
    if (Raise) throw EExpressionException(u"no target");
    TQBExprNode* container = GetExprChild(0);
    return container->LValuePart() && container->BuildLValue(ALValueData);
  }
};

TMemberStepNode* AddMember(TQBExprNode* AParent, const String& AMember) {
  auto* n = static_cast<TMemberStepNode*>(AParent->AddChild(TMemberStepNode::StaticClass()));
  n->Member = AMember;
  return n;
}

std::vector<String> StepNames(const TLValueData& AData) {
  std::vector<String> names;
  for (const TSubscript& s : AData) names.push_back(s.Ident);
  return names;
}

}  // namespace

QB_DEFINE_NODE_CLASS(TMemberStepNode)

TEST(LValue, SymbolAndPreloadedSymbol) {
  TQBExpression e(u"x");
  auto* symbol = static_cast<TQBSymbolExprNode*>(e.GetRoot());
  std::unique_ptr<TLValueData> data;
  ASSERT_TRUE(symbol->BuildLValueData(data));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ((*data)[0].Kind, TSubscriptKind::skIdentifier);
  EXPECT_EQ(U8((*data)[0].Ident), "x");

  symbol->Preloaded = NewInteger(1);
  EXPECT_FALSE(symbol->BuildLValueData(data));
  EXPECT_FALSE(data);  // the earlier path is gone too
  TLValueData direct;
  EXPECT_FALSE(symbol->BuildLValue(direct));
  EXPECT_TRUE(direct.empty());

  // Nodes that are no assignment target (a literal) answer false without a path.
  TQBExpression literal(NewInteger(2));
  EXPECT_FALSE(literal.GetRoot()->BuildLValueData(data));
  EXPECT_FALSE(data);
}

TEST(LValue, NestedStepsRunOutsideInAndAssign) {
  // v.a.b: the outermost access is the root of the tree.
  TQBExpression e(TMemberStepNode::StaticClass());
  auto* outer = static_cast<TMemberStepNode*>(e.GetRoot());
  outer->Member = u"b";
  AddMember(outer, u"a")->AddChild(u"v");
  std::unique_ptr<TLValueData> data;
  ASSERT_TRUE(outer->BuildLValueData(data));
  EXPECT_EQ(StepNames(*data), (std::vector<String>{u"b", u"a", u"v"}));

  // The path is the one the scope stack assigns through.
  auto inner = std::make_unique<TQuorbexStructure>();
  inner->Add(u"b", NewInteger(1));
  auto v = std::make_unique<TQuorbexStructure>();
  v->Add(u"a", std::move(inner));
  TQuorbexObjStore store;
  store.SetVariable(u"v", std::move(v), u"", false);
  TObjStoreStack stack({&store});
  stack.SetVariable(data.get(), NewInteger(7));
  TQuorbexObject* b = nullptr;
  ASSERT_TRUE(stack.GetObjRef(data.get(), b).Success);
  EXPECT_EQ(b->ToInteger(), 7);

  // A preloaded container ends the path: the whole build fails.
  static_cast<TQBSymbolExprNode*>(outer->GetExprChild(0)->GetExprChild(0))->Preloaded = NewInteger(0);
  EXPECT_FALSE(outer->BuildLValueData(data));
  EXPECT_FALSE(data);
}

TEST(LValue, RaisingNodeLeavesNoPath) {
  TQBExpression e(TMemberStepNode::StaticClass());
  auto* outer = static_cast<TMemberStepNode*>(e.GetRoot());
  outer->Member = u"b";
  TMemberStepNode* middle = AddMember(outer, u"a");
  middle->AddChild(u"v");
  std::unique_ptr<TLValueData> data = std::make_unique<TLValueData>();
  middle->Raise = true;  // raises after the outer steps were added
  EXPECT_FALSE(outer->BuildLValueData(data));
  EXPECT_FALSE(data);
}

// The paths steps build in the thread's kept vectors: a path built while another is held (an index that builds
// its own) gets a vector of its own, more of them than are kept at once too, and a build that fails or raises
// leaves no path and no steps of it behind for the next path in that vector.
TEST(LValue, ThreadPathsHeldTogetherStayApartAndComeBackEmpty) {
  TQBExpression e(TMemberStepNode::StaticClass());
  auto* outer = static_cast<TMemberStepNode*>(e.GetRoot());
  outer->Member = u"b";
  TMemberStepNode* middle = AddMember(outer, u"a");
  middle->AddChild(u"v");
  {
    std::vector<std::unique_ptr<TLValuePath>> held;
    for (int i = 0; i < 12; ++i) {
      held.push_back(std::make_unique<TLValuePath>());
      ASSERT_TRUE(outer->BuildLValueData(*held.back()));
    }
    for (const auto& p : held) EXPECT_EQ(StepNames(**p), (std::vector<String>{u"b", u"a", u"v"}));
  }
  for (int i = 0; i < 12; ++i) {
    middle->Raise = i % 2 == 0;
    TLValuePath path;
    EXPECT_TRUE((*path).empty());
    EXPECT_EQ(outer->BuildLValueData(path), !middle->Raise);
    EXPECT_EQ(static_cast<bool>(path), !middle->Raise);
    if (!middle->Raise) {
      EXPECT_EQ(StepNames(*path), (std::vector<String>{u"b", u"a", u"v"}));
    }
    if (middle->Raise) {
      EXPECT_TRUE((*path).empty());
    }
  }
}
