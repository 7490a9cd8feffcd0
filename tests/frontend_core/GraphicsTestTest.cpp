// The graphics test's commands as the kernel receives them: the set-up, each test with its clean-up around it as
// the keep marks decide, the literal of its text, the end, and F9 with and without Ctrl.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GraphicsTest.h"
#include "QBExpression.h"
#include "QBFcnMgr.h"
#include "QBNumFormat.h"
#include "QBParser.h"

namespace {

struct TRecordingKernel : IJobKernel {
  std::vector<String> Queued;
  bool EvaluateAsync(const String& AExpr) override {
    Queued.push_back(AExpr);
    return true;
  }
  bool AsyncRunning() const override { return false; }
  TFormatOptions FormatOptions() const override { return TFormatOptions(); }
  // The commands queued since the last call.
  std::vector<String> Take() {
    std::vector<String> r = std::move(Queued);
    Queued.clear();
    return r;
  }
};

const String RemoveVisuals = u"VisualObjects() @ (r ↦ try(RemoveVisual(r)));";
const String DeleteVariables = u"variables() @ (x ↦ try(delete(string(x))));";

bool Has(const std::vector<String>& ACommands, const String& ACommand) {
  return std::find(ACommands.begin(), ACommands.end(), ACommand) != ACommands.end();
}

// The names ANode's tree calls as functions that are neither registered functions (the parser made them calls of a
// value) nor in AKnown; the names it assigns, and the parameters of its function values, join AKnown.
void CheckCalls(const TTreeNode& ANode, std::set<String>& AKnown, std::vector<String>& AUnknown) {
  static const TTreeNodeClass call = KernelFunctionClass(u"FCN_Image"), assign = KernelFunctionClass(u"FCN_Assign"),
                              mapsTo = KernelFunctionClass(u"FCN_CreateFunction");
  const auto symbol = [](const TTreeNode& ANode) -> const TQBSymbolExprNode* {
    return ANode.InheritsFrom(TQBSymbolExprNode::StaticClass()) ? static_cast<const TQBSymbolExprNode*>(&ANode)
                                                                 : nullptr;
  };
  if (ANode.ChildCount() > 0) {
    const TTreeNode& head = *ANode.GetChild(0);
    if (ANode.InheritsFrom(assign) || ANode.InheritsFrom(mapsTo)) {
      for (int32_t i = 0; i < head.ChildCount(); ++i)
        if (const TQBSymbolExprNode* name = symbol(*head.GetChild(i))) AKnown.insert(name->Symbol);
    } else if (const TQBSymbolExprNode* name = symbol(head); name && ANode.InheritsFrom(call)) {
      if (!AKnown.count(name->Symbol)) AUnknown.push_back(name->Symbol);
    }
  }
  for (int32_t i = 0; i < ANode.ChildCount(); ++i) CheckCalls(*ANode.GetChild(i), AKnown, AUnknown);
}

// The unknown names AText calls, after its assignments (and those of AKnown) are counted; a parse error as
// "parse: MESSAGE".
std::vector<String> UnknownCalls(const String& AText, std::set<String>& AKnown) {
  std::vector<String> unknown;
  std::unique_ptr<TQBExpression> tree;
  try {
    tree = ParseExpression(AText);
  } catch (const Exception& e) {
    return {u"parse: " + e.Message()};
  }
  // Two passes: a name assigned anywhere in the text counts for every call in it.
  std::vector<String> ignored;
  CheckCalls(*tree->GetRoot(), AKnown, ignored);
  CheckCalls(*tree->GetRoot(), AKnown, unknown);
  return unknown;
}

class GraphicsTestTest : public ::testing::Test {
 protected:
  TRecordingKernel Kernel;
  int Closes = 0;
  TGraphicsTest Test{Kernel, [this] { ++Closes; }};
};

}  // namespace

TEST_F(GraphicsTestTest, TheListHasItsCountMarksAndRepeats) {
  const std::vector<String>& t = TGraphicsTest::Tests();
  ASSERT_EQ(t.size(), 112u);
  std::vector<int> marked;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].back() == TGraphicsTest::KeepMark) marked.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(marked, (std::vector<int>{16, 17, 18, 20, 21, 22, 27, 33, 36, 41, 54, 56, 58, 61, 93, 94, 96, 98, 104,
                                      106, 108, 110}));
  for (auto [a, b] : {std::pair{5, 15}, {101, 103}, {105, 107}, {105, 109}, {105, 111}}) EXPECT_EQ(t[a - 1], t[b - 1]);
  EXPECT_EQ(t[15], u"A ≔ RandomIntMatrix(5, −10, 11);\r\nMatrixPlot(A)§");
  EXPECT_EQ(t[98], u"RemoveVisual(at)");
}

TEST_F(GraphicsTestTest, StartQueuesTheSetUpAndTheFirstTest) {
  Test.Start();
  const std::vector<String> q = Kernel.Take();
  const std::vector<String> expected = {
      u"DebugObject(\"zgl log\");",
      u"diagram(\"@panel\"); diagram();",
      u"TestCount ≔ 112; protect(TestCount);",
      u"StartTime ≔ now(); protect(StartTime);",
      u"InitialMemUsage ≔ MemoryUsage(); protect(InitialMemUsage);",
      u"InitialHandles ≔ DebugObject(\"win32 handles\"); protect(InitialHandles);",
      u"try(AutoTest ≔ false; protect(AutoTest));",
      u"TestIndex ≔ 0;",
      RemoveVisuals,
      u"diagram(\"@panel\"); diagram(); scene();",
      u"cls(); print(format(\"Test %1 of %2.\", '(TestIndex + 1, TestCount)));",
      u"TestExpression ≔ \"plot(y = sin(x), −π, π)\"; print(TestExpression);",
      u"plot(y = sin(x), −π, π)",
      u"if(AutoTest, sleep(1.0));",
      DeleteVariables,
      u"print(\"Press F9 to continue.\");",
  };
  EXPECT_EQ(q, expected);
  EXPECT_EQ(Test.Position(), 0);
}

TEST_F(GraphicsTestTest, KeepMarksCarryVariablesAndVisualsToTheNextTest) {
  Test.Start();
  while (Test.Position() < 14) Test.KeyF9(false);
  Kernel.Take();
  // Tests 16 to 20: A lives from 16 to 19, visual objects are cleared before 16 and 20 only.
  const struct {
    bool ClearsVisualsBefore, DeletesVariablesAfter;
  } cases[] = {{true, false}, {false, false}, {false, false}, {false, true}, {true, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Test.KeyF9(false);
    const std::vector<String> q = Kernel.Take();
    EXPECT_EQ(Has(q, RemoveVisuals), cases[i].ClearsVisualsBefore) << "test " << 16 + i;
    EXPECT_EQ(Has(q, DeleteVariables), cases[i].DeletesVariablesAfter) << "test " << 16 + i;
  }
  // Test 17's text: the mark gone, its quotes doubled in the literal, the test itself as written.
  Kernel.Take();
  TGraphicsTest again(Kernel, nullptr);
  again.Start();
  while (again.Position() < 15) again.KeyF9(false);
  Kernel.Take();
  again.KeyF9(false);
  const std::vector<String> q = Kernel.Take();
  EXPECT_TRUE(Has(q, u"TestExpression ≔ \"MatrixPlot(A, \"\"gold\"\")\"; print(TestExpression);"));
  EXPECT_TRUE(Has(q, u"MatrixPlot(A, \"gold\")"));
}

TEST_F(GraphicsTestTest, CtrlF9QueuesTheRestAndTheEndClosesTheWindow) {
  Test.Start();
  Kernel.Take();
  Test.KeyF9(true);
  const std::vector<String> q = Kernel.Take();
  EXPECT_EQ(q.front(), u"try(unprotect(AutoTest)); AutoTest ≔ true; protect(AutoTest); sleep(20);");
  EXPECT_EQ(Test.Position(), 111);
  EXPECT_EQ(std::count(q.begin(), q.end(), String(u"print(\"Press F9 to continue.\");")), 110);
  const std::vector<String> end(q.end() - 6, q.end());
  EXPECT_EQ(end, (std::vector<String>{u"EndTime ≔ now(); protect(EndTime);",
                                      u"FinalMemUsage ≔ MemoryUsage(); protect(FinalMemUsage);",
                                      u"FinalHandles ≔ DebugObject(\"win32 handles\"); protect(FinalHandles);",
                                      u"FinalZglCtxCount ≔ DebugObject(\"zgl ctx count\"); protect(FinalZglCtxCount);",
                                      u"print(\"Duration: \" + SecondsBetween(StartTime, EndTime));",
                                      u"print(\"Press F9 to exit.\");"}));
  EXPECT_EQ(Closes, 0);
  // With the last test queued, Ctrl+F9 only switches to the automatic mode again; F9 asks to close, every time.
  Test.KeyF9(true);
  EXPECT_EQ(Kernel.Take().size(), 1u);
  Test.KeyF9(false);
  Test.KeyF9(false);
  EXPECT_EQ(Closes, 2);
  EXPECT_TRUE(Kernel.Take().empty());
}

TEST_F(GraphicsTestTest, TheManagerGoesToTheMonitorAfterTheMainWindows) {
  const struct {
    int32_t Main, Count, Expected;
  } cases[] = {{0, 1, -1}, {0, 0, -1}, {0, 2, 1}, {1, 2, 0}, {2, 3, 0}, {1, 3, 2}, {-1, 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TGraphicsTest::ManagerMonitor(c.Main, c.Count), c.Expected) << c.Main << " of " << c.Count;
}

// A renamed or missing function fails here rather than in front of a person at the screen: every name a test calls
// is a registered function or a variable assigned in it or in the marked tests right before it.
TEST_F(GraphicsTestTest, EveryCalledNameIsAFunctionOrAVariableOfItsKeepChain) {
  std::set<String> none;
  EXPECT_EQ(UnknownCalls(u"f ≔ x ↦ 2⋅x; f(3) + MapInterval(sin, 0, 1)", none), (std::vector<String>{u"MapInterval"}));
  EXPECT_EQ(UnknownCalls(u"plot(y = ", none).size(), 1u);
  const std::vector<String>& t = TGraphicsTest::Tests();
  std::set<String> known;
  for (size_t i = 0; i < t.size(); ++i) {
    String text = t[i];
    const bool keep = text.back() == TGraphicsTest::KeepMark;
    if (keep) text.pop_back();
    EXPECT_EQ(UnknownCalls(text, known), std::vector<String>()) << "test " << i + 1;
    if (!keep) known.clear();
  }
}
