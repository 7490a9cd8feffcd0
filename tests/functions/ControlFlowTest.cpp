// The language's control structures: if, the four loops, ForEach, break and continue, compute, inc and dec.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "KernelSession.h"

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

// On the worker the loops poll the abort request once per iteration: with bodies of plain literals no function
// node runs inside them that could poll instead.
TEST(ControlFlowAbort, EveryLoopEndsOnAnAbortRequest) {
  for (const char16_t* program : {u"repeat(1)", u"while(true, 1)", u"until(1, false)",
                                  u"for(k, 1, 9223372036854775807, 1)"}) {
    SCOPED_TRACE(Utf16ToUtf8(program));
    std::vector<std::string> reasons;
    TQBKernel kernel;
    kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
      const auto* f = QBOCast<TQuorbexFailure>(AResult);
      reasons.push_back(f ? Utf16ToUtf8(f->FailureReason()) : "(no failure)");
    });
    auto pumpUntil = [&](auto APred) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!APred() && std::chrono::steady_clock::now() < end) {
        kernel.CallbackWindow()->WaitForMessage(5);
        kernel.CallbackWindow()->ProcessMessages();
      }
    };
    kernel.EvaluateAsync(program);
    pumpUntil([&] { return kernel.AsyncRunning(); });
    kernel.AbortCurrent();
    pumpUntil([&] { return !reasons.empty(); });
    EXPECT_EQ(reasons, std::vector<std::string>{"Evaluation aborted on request."});
  }
}

}  // namespace
