// The graphics test's commands as the kernel receives them: the set-up, each test with its clean-up around it as
// the keep marks decide, the literal of its text, the end, and F9 with and without Ctrl.
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphicsTest.h"
#include "QBNumFormat.h"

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
