// The language's control structures: if, the four loops, ForEach, break and continue, compute, inc and dec.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "KernelSession.h"
#include "QBNumberValues.h"
#include "WorkerKernel.h"

namespace {

class ControlFlow : public ::testing::TestWithParam<TEvalCase> {
 protected:
  static void SetUpTestSuite() { Session = std::make_unique<TKernelSession>(); }
  static void TearDownTestSuite() { Session.reset(); }
  void SetUp() override { Session->Reset(); }
  static inline std::unique_ptr<TKernelSession> Session;
};

TEST_P(ControlFlow, Program) { EXPECT_EQ(Session->Eval(GetParam().Program), GetParam().Expected); }

const TEvalCase LoopCases[] = {
    {"for(i, 1, 3, for(j, 1, 3, break(3)))", "break(1)"},
};
INSTANTIATE_TEST_SUITE_P(Loops, ControlFlow, ::testing::ValuesIn(LoopCases));

// compute of a literal number: every element a number of its own (one changed leaves the others), of reals,
// rows of lists, no elements and no rows.
const TEvalCase ComputeCases[] = {
    {"L ≔ compute(1, k, 1, 6); L[2] ≔ 0; inc(L[5], 3); L", "(1, 0, 1, 1, 4, 1)"},
    {"compute(2.5, k, 1, 3)", "(2.5, 2.5, 2.5)"},
    {"M ≔ compute(7, i, 1, 2, j, 1, 3); M[2][3] ≔ 0; M", "((7, 7, 7), (7, 7, 0))"},
    {"compute(1, k, 1, 0)", "()"},
    {"compute(1, i, 1, 0, j, 1, 3)", "()"},
};
INSTANTIATE_TEST_SUITE_P(Compute, ControlFlow, ::testing::ValuesIn(ComputeCases));

// On the worker the loops poll the abort request once per iteration: with bodies of plain literals no function
// node runs inside them that could poll instead.
TEST(ControlFlowAbort, EveryLoopEndsOnAnAbortRequest) {
  struct TCase {
    const char16_t* Setup;  // evaluated first, synchronously
    const char16_t* Program;
  };
  for (const auto& [setup, program] : std::initializer_list<TCase>{
           {u"", u"repeat(1)"},
           {u"", u"while(true, 1)"},
           {u"", u"until(1, false)"},
           {u"", u"for(k, 1, 9223372036854775807, 1)"},
           {u"", u"compute(1, k, 1, 10^9)"},
           {u"", u"compute(k, k, 1, 10^9)"},
           {u"", u"IteratedImage(x ↦ 1, 0, 2147483647)"},
           {u"", u"IteratedImages(x ↦ x, 0, 2147483647)"},
           {u"L ≔ compute(0, k, 1, 4000000); 0", u"ForEach(L, x, 1)"},
       }) {
    SCOPED_TRACE(Utf16ToUtf8(program));
    std::vector<std::string> reasons;
    TQBKernel kernel;
    kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
      const auto* f = QBOCast<TQuorbexFailure>(AResult);
      reasons.push_back(f ? Utf16ToUtf8(f->FailureReason()) : "(no failure)");
    });
    auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(5)); };
    if (*setup) kernel.Evaluate(setup);
    kernel.EvaluateAsync(program);
    pumpUntil([&] { return kernel.AsyncRunning(); });
    kernel.AbortCurrent();
    pumpUntil([&] { return !reasons.empty(); });
    EXPECT_EQ(reasons, std::vector<std::string>{"Evaluation aborted on request."});
  }
}

}  // namespace

// The poll is one flag read per node, so an abort reaches a running loop at once. Scheduling on a loaded
// machine only ever adds delay: the best of three tries shows what the evaluator does.
TEST(ControlFlowAbort, ARunningLoopStopsWithinFiftyMilliseconds) {
  TQBKernel kernel;
  int delivered = 0;
  std::string reason;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    const auto* f = QBOCast<TQuorbexFailure>(AResult);
    reason = f ? Utf16ToUtf8(f->FailureReason()) : "(no failure)";
    ++delivered;
  });
  auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(10)); };
  auto best = std::chrono::milliseconds::max();
  for (int attempt = 0; attempt < 3 && best > std::chrono::milliseconds(50); ++attempt) {
    const int before = delivered;
    // The accumulator exists before the loop starts, however late the worker gets to it.
    kernel.Evaluate(u"s ≔ 0");
    kernel.EvaluateAsync(u"for(n, 1, 10^15, (s ≔ s + n^2)); s");
    ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = std::chrono::steady_clock::now();
    kernel.AbortCurrent();
    ASSERT_TRUE(pumpUntil([&] { return delivered > before; }));
    const auto took = std::chrono::steady_clock::now() - start;
    best = std::min(best, std::chrono::duration_cast<std::chrono::milliseconds>(took));
    EXPECT_EQ(reason, "Evaluation aborted on request.");
    // The accumulator the loop was reading and storing when the abort came is intact.
    const TQuorbexObject* s = kernel.Evaluate(u"s");
    const auto* failed = QBOCast<TQuorbexFailure>(s);
    ASSERT_TRUE(s && s->Is<TQuorbexInteger>())
        << (failed ? Utf16ToUtf8(failed->FailureReason()) : s ? Utf16ToUtf8(s->ToString()) : "<nil>");
  }
  EXPECT_LE(best.count(), 50);
}
