// Recursions run on the tree: every nested call runs in a copy of the body that an earlier call left with the
// function, so a copy must come back as a fresh one would be, whatever the call before it did in it (failed,
// was aborted, bound a loop's variable, made a function of its parameter, redefined or deleted the function).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "KernelSession.h"
#include "QBCompiledLoops.h"
#include "QBFpMode.h"
#include "QBTestSupport.h"
#include "WorkerKernel.h"

using namespace std::chrono_literals;

namespace {

// Setup, then each of Calls in order with the text it gives; the calls run twice in one session, so the second
// round runs in the copies the first one left. Where the calls redefine or delete the function (Again), the
// setup runs again before the second round.
struct TTreeRecursionCase {
  const char* Setup;
  std::vector<std::pair<const char*, const char*>> Calls;
  bool Again = false;
};

void PrintTo(const TTreeRecursionCase& C, std::ostream* os) { *os << C.Setup; }

const TTreeRecursionCase TreeRecursionCases[] = {
    {"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))", {{"fib(16)", "987"}, {"compute(fib(k), k, 1, 8)", "(1, 1, 2, 3, 5, 8, 13, 21)"}}},
    // Mutual recursion; a call that is an argument of a call of the same body (each level holds two calls).
    {"ev ≔ n ↦ if(n = 0, true, od(n − 1)); od ≔ n ↦ if(n = 0, false, ev(n − 1))", {{"ev(31)", "false"}, {"od(31)", "true"}}},
    {"ack ≔ (m, n) ↦ if(m = 0, n + 1, if(n = 0, ack(m − 1, 1), ack(m − 1, ack(m, n − 1))))", {{"ack(2, 3)", "9"}}},
    // Loops and ∑ inside the body bind their variables in the copy; the recursion is inside the summand, so the
    // copy is taken while the variable is bound.
    {"tk ≔ n ↦ if(n = 0, 1, ∑(k ⋅ tk(n − 1), k, 1, 2))", {{"tk(5)", "243"}}},
    {"lp ≔ n ↦ if(n = 0, 1, (t ≔ 0; for(i, 1, n, (t ≔ t + i)); t + lp(n − 1)))", {{"lp(6)", "57"}, {"t", "1"}}},
    // Functions handed as values; functions made inside the recursion keep the parameter of their own call.
    {"tw ≔ (f, n) ↦ if(n = 0, f(0), f(tw(f, n − 1))); fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))", {{"tw(x ↦ x + 2, 5)", "12"}, {"tw(x ↦ fib(x + 3), 2)", "21"}}},
    {"adders ≔ n ↦ if(n = 0, '(), append(adders(n − 1), x ↦ x + n)); fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))",
     {{"A ≔ adders(4); f1 ≔ A[1]; f4 ≔ A[4]; '(f1(10), f4(10))", "(11, 14)"}, {"B ≔ adders(2); f2 ≔ B[2]; f2(fib(5))", "7"}}},
    // Redefined during its own recursion: the calls running keep their body, the later ones take the new one.
    {"q ≔ n ↦ if(n = 0, 0, (if(n = 3, (q ≔ (k ↦ if(k = 0, 0, 10 + q(k − 1)))), 0); n + q(n − 1)))",
     {{"q(5)", "32"}, {"q(2)", "20"}},
     true},
    {"r ≔ n ↦ if(n = 0, (r ≔ 7; 0), n + r(n − 1))", {{"r(4)", "10"}, {"r", "7"}}, true},
    // Deleted during its own recursion.
    {"dl ≔ n ↦ if(n = 0, (delete(dl); 0), n + dl(n − 1))", {{"dl(4)", "10"}, {"dl(1)", "failure: Unknown identifier \"dl\"."}}, true},
    // A failure deep inside; the calls after it run in the copies the failed calls held.
    {"bad ≔ 30; h ≔ n ↦ if(n = bad, 1/0, if(n = 0, 0, n + h(n − 1)))",
     {{"h(60)", "failure: Division by zero"}, {"bad ≔ -1; h(60)", "1830"}, {"bad ≔ 30; h(29) + h(60)", "failure: Division by zero"}}},
    {"ty ≔ n ↦ if(n = 0, \"x\" − 1, n + ty(n − 1))",
     {{"ty(5)", "failure: Invalid function arguments."}}},
    // The limit counts the function nodes of every level: four here, so 127 levels run and 128 fail.
    {"d ≔ n ↦ if(n = 0, 0, 1 + identity(d(n − 1)))",
     {{"d(127)", "127"}, {"d(128)", "failure: Too deep recursion."}, {"d(5) + d(127)", "132"}}},
    {"inf ≔ n ↦ inf(n + 1)", {{"inf(1)", "failure: Too deep recursion."}, {"try(inf(1), 5)", "5"}}},
};

class TreeRecursion : public ::testing::TestWithParam<TTreeRecursionCase> {};

// On the tree alone (no compiled step at all) and compiled where it can, in both floating-point modes.
TEST_P(TreeRecursion, ReusedCopiesGiveWhatFreshCopiesGive) {
  const TTreeRecursionCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    for (const bool treeOnly : {true, false}) {
      SCOPED_TRACE(treeOnly ? "tree only" : "compiled where it can");
      std::optional<TCompiledLoopBody::TTreeOnlyScope> tree;
      if (treeOnly) tree.emplace();
      TKernelSession session;
      ASSERT_EQ(session.Eval(c.Setup).rfind("failure", 0), std::string::npos);
      const uint64_t before = TCompiledLoopBody::StepsRun();
      for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& [call, expected] : c.Calls) EXPECT_EQ(session.Eval(call), expected) << call;
        if (c.Again) session.Eval(c.Setup);
      }
      if (treeOnly) {
        EXPECT_EQ(TCompiledLoopBody::StepsRun(), before);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, TreeRecursion, ::testing::ValuesIn(TreeRecursionCases));

// A recursion that fails at a depth that changes from call to call: every answer is the one a session that
// never failed gives, so nothing of a failed level (a binding, a value in a node) is left in the copies.
TEST(TreeRecursion, DeepRecursionAnswersAlikeAfterFailuresMidway) {
  TCompiledLoopBody::TTreeOnlyScope tree;
  TKernelSession session;
  session.Eval("bad ≔ 0; s ≔ (n, a) ↦ if(n = bad, error(\"at \" + n), if(n = 0, a, n ⋅ a + s(n − 1, a + 1)))");
  TKernelSession fresh;
  fresh.Eval("s ≔ (n, a) ↦ if(n = 0, a, n ⋅ a + s(n − 1, a + 1))");
  const std::string expected = fresh.Eval("s(100, 3)");
  ASSERT_EQ(expected.rfind("failure", 0), std::string::npos);
  for (int bad = 97; bad >= 1; bad -= 8) {
    session.Eval("bad ≔ " + std::to_string(bad));
    EXPECT_EQ(session.Eval("s(100, 3)"), "failure: at " + std::to_string(bad));
    session.Eval("bad ≔ -1");
    EXPECT_EQ(session.Eval("s(100, 3)"), expected) << "after a failure at " << bad;
  }
}

// The worker paused inside a recursion of a function on the tree, and the client thread calling the same
// function meanwhile: each runs in copies of its own, so neither answer changes.
TEST(TreeRecursion, AClientCallDuringAPausedRecursionUsesCopiesOfItsOwn) {
  TQBKernel kernel;
  std::string last;
  int delivered = 0;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    ++delivered;
    const auto* f = QBOCast<TQuorbexFailure>(AResult);
    last = f ? Utf16ToUtf8(f->FailureReason()) : AResult ? Utf16ToUtf8(AResult->ToString()) : "";
  });
  auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(20)); };
  // identity() keeps the body off the compiler, so the worker runs it on the tree too.
  kernel.Evaluate(u"rs ≔ n ↦ if(n = 0, 0, n + identity(rs(n − 1))); c ≔ 0; bad ≔ 0");
  kernel.EvaluateAsync(u"for(i, 1, 10^12, (c ≔ c + rs(40); if(mod(c, 820) ≠ 0, (bad ≔ c; break()))))");
  ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
  for (int i = 0; i < 20; ++i) {
    const auto* sum = QBOCast<TQuorbexInteger>(kernel.Evaluate(u"rs(30)"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->Value(), 465);
    std::this_thread::sleep_for(1ms);
  }
  kernel.AbortCurrent();
  ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
  EXPECT_EQ(last, "Evaluation aborted on request.");
  const auto* bad = QBOCast<TQuorbexInteger>(kernel.Evaluate(u"bad"));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->Value(), 0);
  const auto* sum = QBOCast<TQuorbexInteger>(kernel.Evaluate(u"rs(40)"));
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->Value(), 820);
}

}  // namespace
