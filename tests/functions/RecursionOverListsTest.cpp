// Recursions that hand a list (or another large value) down as an argument: the callee reads the caller's value
// where the call keeps it, so the answers, the failures and the caller's variables must be what copies gave.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "KernelSession.h"
#include "ProcessTime.h"
#include "QBCompiledLoops.h"
#include "QBFpMode.h"
#include "QBTestSupport.h"
#include "WorkerKernel.h"

using namespace std::chrono_literals;

namespace {

struct TRecursionCase {
  const char* Setup;
  const char* Call;
  const char* Expected;
};

void PrintTo(const TRecursionCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Call; }

const TRecursionCase RecursionCases[] = {
    // Walking a list by index: a sum, a count, a maximum, an accumulator, a helper that gets the list too.
    {"L ≔ SequenceList(100); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1))", "rs(L, 1) + rs(L, 60)",
     "8330"},
    {"L ≔ SequenceList(100); cnt ≔ (L, k) ↦ if(k > length(L), 0, if(mod(L[k], 3) = 0, 1, 0) + cnt(L, k + 1))",
     "cnt(L, 1)", "33"},
    {"L ≔ compute(mod(k⋅37, 101), k, 1, 100); mx ≔ (L, k) ↦ if(k = length(L), L[k], max(L[k], mx(L, k + 1)))",
     "mx(L, 1)", "100"},
    {"L ≔ SequenceList(100); acc ≔ (L, k, t) ↦ if(k > length(L), t, acc(L, k + 1, t + L[k]))", "acc(L, 1, 0)",
     "5050"},
    {"L ≔ SequenceList(100); sq ≔ (L, k) ↦ L[k]^2; h ≔ (L, k) ↦ if(k > length(L), 0, sq(L, k) + h(L, k + 1))",
     "h(L, 1)", "338350"},
    // Lists of lists, strings, vectors; a list the recursion builds; the list spread over two parameters.
    {"M ≔ '('(1, 2), '(3)); q2 ≔ (L, k) ↦ if(k > length(L), 0, length(L[k]) + q2(L, k + 1))", "q2(M, 1)", "3"},
    {"cf ≔ (L, k) ↦ if(k > 3, 0, L[k] + cf(L, k + 1))", "cf(\"abc\", 1)", "abc0"},
    {"v ≔ SequenceVector(50); vs ≔ (v, k) ↦ if(k > dim(v), 0, v[k] + vs(v, k + 1))", "vs(v, 1)", "1275"},
    {"bl ≔ (L, k) ↦ if(k = 0, L, bl(append(L, k), k − 1))", "bl('(), 5)", "(5, 4, 3, 2, 1)"},
    {"sp ≔ (a, b) ↦ if(a = 0, b, sp('(a − 1, b + 1)))", "sp(3, 0) + sp('(2, 5))", "10"},
    // A function made inside the recursion keeps the parameter's value after the calls are over.
    {"mk ≔ (L, k) ↦ if(k = 0, x ↦ x + L[1], mk(L, k − 1)); F ≔ mk('(10, 2), 3)", "F(1)", "11"},
    // A loop's variable handed to the recursion, and the recursion inside a loop over a list.
    {"b ≔ (L, k) ↦ if(k > 3, 0, L[k] + b(L, k + 1)); t ≔ 0; for(i, 1, 3, (t ≔ t + b(SequenceList(3), i)))", "t",
     "14"},
    {"b ≔ (L, k) ↦ if(k > 3, 0, L[k] + b(L, k + 1)); t ≔ 0; for(i, 1, 3, (t ≔ t + b('(i, i, i), 1)))", "t", "18"},
    {"ws ≔ (L, k) ↦ if(k > length(L), 0, L[k] + ws(L, k + 1)); s ≔ 0; "
     "ForEach('('(1, 2, 3), '(4, 5)), x, (s ≔ s + ws(x, 1)))",
     "s", "15"},
    {"ws ≔ (L, k) ↦ if(k > length(L), 0, L[k] + ws(L, k + 1)); "
     "g2 ≔ (L, n) ↦ if(n = 0, 0, (t ≔ 0; ForEach(L, x, (t ≔ t + ws(L, x))); t + g2(L, n − 1)))",
     "g2(SequenceList(5), 3)", "165"},
    // Failures deep inside, and an argument of the wrong kind read in place.
    {"ef ≔ (L, k) ↦ if(k > 2, 1/0, L[k] + ef(L, k + 1))", "ef('(1, 2), 1)", "failure: Division by zero"},
    {"ty ≔ (L, k) ↦ if(k > 2, 0, length(L[k]) + ty(L, k + 1))", "ty('(1, 2), 1)",
     "failure: Object type \"integer\" is not a suitable container."},
    {"ty ≔ (L, k) ↦ if(k > 2, 0, dim(L) + ty(L, k + 1))", "ty('(1, 2), 1)",
     "failure: An object of type vector was expected as argument 1, but an object of type array was given."},
    {"ix ≔ (L, k) ↦ if(k = 0, 0, ix(L, k − 1) + L[k])", "ix('(1, 2, 3), 4)", "failure: Index 4 out of bounds."},
};

class RecursionOverLists : public ::testing::TestWithParam<TRecursionCase> {};

// The same answer in both floating-point modes, with the loops on the tree and compiled, twice in one session
// (the second time the recursion runs in the body copies the first one left).
TEST_P(RecursionOverLists, GiveTheAnswersOfCopiedArguments) {
  const TRecursionCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    for (const bool treeOnly : {false, true}) {
      SCOPED_TRACE(treeOnly ? "tree only" : "compiled where it can");
      std::optional<TCompiledLoopBody::TTreeOnlyScope> tree;
      if (treeOnly) tree.emplace();
      TKernelSession session;
      ASSERT_EQ(session.Eval(c.Setup).rfind("failure", 0), std::string::npos);
      EXPECT_EQ(session.Eval(c.Call), c.Expected);
      EXPECT_EQ(session.Eval(c.Call), c.Expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recursions, RecursionOverLists, ::testing::ValuesIn(RecursionCases));

// A callee that edits, sorts or appends to its parameter makes new values: its own parameter, the callers' and the
// caller's variable keep theirs, and a parameter cannot be assigned to.
TEST(RecursionOverLists, LeaveTheCallersListAsItWas) {
  TKernelSession session;
  session.Eval("M ≔ compute(6 − k, k, 1, 5)");
  session.Eval("w ≔ (L, k) ↦ if(k = 0, 0, (t ≔ sort(L); u ≔ append(L, 0); r ≔ reverse(L); L[1] + w(L, k − 1)))");
  EXPECT_EQ(session.Eval("w(M, 4)"), "20");
  EXPECT_EQ(session.Eval("'(M, t, u, r)"), "((5, 4, 3, 2, 1), (1, 2, 3, 4, 5), (5, 4, 3, 2, 1, 0), (1, 2, 3, 4, 5))");
  // The caller's variable replaced during the call: the parameter keeps the value it was called with.
  session.Eval("z ≔ (L, k) ↦ if(k = 0, L[1], (M ≔ '(9); z(L, k − 1)))");
  EXPECT_EQ(session.Eval("'(z(M, 3), M)"), "(5, (9))");
  session.Eval("M ≔ SequenceList(3); f ≔ (L, k) ↦ if(k = 0, (L[1] ≔ 99), f(L, k − 1))");
  EXPECT_EQ(session.Eval("f(M, 3)"), "failure: Left side cannot be assigned to.");
  EXPECT_EQ(session.Eval("M"), "(1, 2, 3)");
  // A parameter handed back is a value of its own.
  session.Eval("fz ≔ (L, k) ↦ if(k = 0, L, fz(L, k − 1)); A ≔ fz(M, 3); A[1] ≔ 5");
  EXPECT_EQ(session.Eval("'(A, M)"), "((5, 2, 3), (1, 2, 3))");
}

// The limit counts function nodes as before: three a level here, so 169 levels run and 170 fail with its message.
TEST(RecursionOverLists, StopAtTheRecursionLimitWithItsMessage) {
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    TKernelSession session;
    session.Eval("L ≔ SequenceList(300); d ≔ (L, k) ↦ if(k = 0, 0, 1 + d(L, k − 1))");
    EXPECT_EQ(session.Eval("d(L, 169)"), "169");
    EXPECT_EQ(session.Eval("d(L, 170)"), "failure: Too deep recursion.");
    session.Eval("r ≔ (L, k) ↦ r(L, k + 1)");
    EXPECT_EQ(session.Eval("r(L, 1)"), "failure: Too deep recursion.");
    // Nothing of the failed calls stays bound: the next calls start afresh.
    EXPECT_EQ(session.Eval("d(L, 5) + d(L, 169)"), "174");
  }
}

// Abort and pause reach a program that spends its time in recursions 150 calls deep. A loaded machine only adds
// delay: the best of three tries counts, and where even those are late, the processor time after the request.
TEST(RecursionOverLists, AnswerAbortAndPauseWithin50ms) {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "pause" : "abort");
    TQBKernel kernel;
    int delivered = 0;
    std::string last;
    kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
      ++delivered;
      const auto* f = QBOCast<TQuorbexFailure>(AResult);
      last = f ? Utf16ToUtf8(f->FailureReason()) : AResult ? Utf16ToUtf8(AResult->ToString()) : "";
    });
    auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(20)); };
    kernel.Evaluate(u"L ≔ SequenceList(150); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1))");
    auto best = std::chrono::milliseconds::max(), bestWork = std::chrono::milliseconds::max();
    for (int attempt = 0; attempt < 3 && best > 50ms; ++attempt) {
      const int before = delivered;
      kernel.Evaluate(u"c ≔ 0");
      kernel.EvaluateAsync(u"for(n, 1, 10^12, (c ≔ c + rs(L, 1)))");
      ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
      // Polled, not waited for: a client lock shows the sums of the first recursions, and from then on any moment
      // of the run is inside a recursion but for a few steps of the loop. (A client lock pauses the worker itself,
      // so the pause is asked for without one.)
      int64_t c = pause ? 1 : 0;
      for (const auto end = std::chrono::steady_clock::now() + 20s; c == 0 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(2ms);
        TQBKernel::TLockInfo lock;
        kernel.LockObjStore(lock);
        if (const auto* v = QBOCast<TQuorbexInteger>(kernel.GetVariableRef(u"c", TQBKernel::VariableRefKey)))
          c = v->Value();
        kernel.UnlockObjStore(lock);
      }
      ASSERT_GT(c, 0);
      const auto start = std::chrono::steady_clock::now();
      timespec startWork;
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &startWork);
      if (pause) {
        kernel.Pause();
        while (kernel.State() != esPaused && std::chrono::steady_clock::now() - start < 10s) std::this_thread::yield();
        EXPECT_EQ(kernel.State(), esPaused);
      } else {
        kernel.AbortCurrent();
        while (kernel.AsyncRunning() && std::chrono::steady_clock::now() - start < 10s) std::this_thread::yield();
        EXPECT_FALSE(kernel.AsyncRunning());
      }
      best = std::min(best, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
      bestWork = std::min(bestWork, ProcessTimeSince(startWork));
      if (pause) kernel.AbortCurrent();
      ASSERT_TRUE(pumpUntil([&] { return delivered > before; }));
      EXPECT_EQ(last, "Evaluation aborted on request.");
    }
    if (!QBSanitized) {
      EXPECT_TRUE(best <= 50ms || bestWork <= 50ms)
          << "wall " << best.count() << " ms, processor " << bestWork.count() << " ms after the request";
    }
    // The aborted recursion left nothing bound: the next call gives the whole sum.
    const auto* sum = QBOCast<TQuorbexInteger>(kernel.Evaluate(u"rs(L, 1)"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->Value(), 11325);
  }
}

}  // namespace
