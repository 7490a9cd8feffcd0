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

const TEvalCase IfCases[] = {
    {"if(true, 1)", "1"},
    {"if(false, 1)", "null"},
    {"if(false, 1, 2)", "2"},
    {"if(true, 1, error(\"never\"))", "1"},
    {"if(1, 2)", "failure: An object of type boolean was expected as argument 1, but an object of type integer was given."},
    {"if(c)", "failure: There is no version of this function that can take 1 argument(s)."},
    {"if(error(\"cond\"), 1, 2)", "failure: cond"},
};
INSTANTIATE_TEST_SUITE_P(If, ControlFlow, ::testing::ValuesIn(IfCases));

const TEvalCase LoopCases[] = {
    {"s ≔ 0; for(i, 1, 3, inc(s, i)); s", "6"},
    {"for(i, 1, 3, inc(s, i))", "failure: Unknown identifier \"s\"."},
    {"s ≔ 0; for(i, 3, 1, error(\"never\")); s", "0"},
    {"for(i, 1, 3, i)", "null"},
    {"for(1, 1, 3, x)", "failure: A symbol was expected as argument 1."},
    {"for(i, 1, 2.5, i)", "failure: An object of type integer was expected as argument 3, but an object of type real number was given."},
    {"for(i, 1, 3)", "failure: 4 argument(s) expected, but 3 given."},
    // The loop ends without forming last + 1.
    {"n ≔ 0; for(i, 9223372036854775806, 9223372036854775807, inc(n)); n", "2"},
    {"s ≔ 0; for(i, 1, 1000, (if(i = 500, continue()); inc(s, i))); s", "500000"},
    // break() leaves the inner loop only, break(2) both.
    {"s ≔ 0; for(i, 1, 3, for(j, 1, 3, (inc(s); break()))); s", "3"},
    {"s ≔ 0; for(i, 1, 3, for(j, 1, 3, (inc(s); break(2)))); s", "1"},
    {"for(i, 1, 3, for(j, 1, 3, break(2)))", "null"},
    {"for(i, 1, 3, for(j, 1, 3, break(3)))", "break(1)"},
    {"break(0)", "failure: A positive integer was expected as argument 1, but \"0\" was given."},
    {"continue(1)", "failure: Too many arguments."},
    {"s ≔ 0; for(i, 1, 5, (inc(s); if(i = 2, error(\"stop\")))); ", "failure: stop"},
    {"s ≔ 0; try(for(i, 1, 5, (inc(s); if(i = 2, error(\"stop\"))))); s", "2"},
    // while and until convert their conditions by the value protocol.
    {"k ≔ 0; s ≔ 0; while(k < 5, (inc(k); if(k = 3, continue()); inc(s, k))); s", "12"},
    {"n ≔ 0; while(1, (inc(n); if(n = 4, break()))); n", "4"},
    {"n ≔ 0; while(false, inc(n)); n", "0"},
    {"while(0, error(\"never\"))", "null"},
    {"while(compute(i, i, 1, 0), error(\"never\"))", "null"},
    {"n ≔ 0; until(inc(n), compute(i, i, 1, n − 2)); n", "3"},
    {"while(true)", "failure: 2 argument(s) expected, but 1 given."},
    {"n ≔ 0; until(inc(n), true); n", "1"},
    {"n ≔ 0; until(inc(n), n ≥ 4); n", "4"},
    {"n ≔ 0; repeat(if(inc(n) = 5, break())); n", "5"},
    {"repeat(error(\"r\"))", "failure: r"},
    {"n ≔ 0; repeat((inc(n); if(n < 3, continue()); break())); n", "3"},
};
INSTANTIATE_TEST_SUITE_P(Loops, ControlFlow, ::testing::ValuesIn(LoopCases));

const TEvalCase ForEachCases[] = {
    {"s ≔ 0; ForEach(compute(i, i, 1, 4), x, inc(s, x)); s", "10"},
    {"s ≔ 0; L ≔ compute(i, i, 1, 4); ForEach(L, x, (inc(s, x); if(x = 2, break()))); s", "3"},
    // A body that replaces the variable ends the loop over the stored list it had.
    {"L ≔ compute(i, i, 1, 3); ForEach(L, x, (L ≔ 0)); L", "0"},
    {"ForEach(compute(i, i, 1, 3), 1, 2)", "failure: A symbol was expected as argument 2."},
    {"ForEach(error(\"c\"), x, 1)", "failure: c"},
    {"ForEach(x, 1)", "failure: 3 argument(s) expected, but 2 given."},
};
INSTANTIATE_TEST_SUITE_P(ForEach, ControlFlow, ::testing::ValuesIn(ForEachCases));

const TEvalCase ComputeCases[] = {
    {"compute(i^2, i, 1, 3)", "(1, 4, 9)"},
    {"compute(i + j, i, 1, 2, j, 1, 3)", "((2, 3, 4), (3, 4, 5))"},
    {"compute(100⋅i + 10⋅j + k, i, 1, 2, j, 1, 2, k, 1, 2)", "(((111, 112), (121, 122)), ((211, 212), (221, 222)))"},
    {"compute(i, i, 5, 1)", "()"},
    {"compute(i + j, i, 1, 2, j, 3, 1, error(\"never\"))", "()"},
    {"compute(i, i, 1, 3, j)", "failure: At least 7 argument(s) required."},
    {"compute(i, i, 1)", "failure: At least 4 argument(s) required."},
    {"compute(i, 2, 1, 3)", "failure: A symbol was expected as argument 2."},
    {"compute(if(i = 2, error(\"two\"), i), i, 1, 3)", "failure: two"},
    {"compute(i, i, 1, error(\"last\"))", "failure: last"},
};
INSTANTIATE_TEST_SUITE_P(Compute, ControlFlow, ::testing::ValuesIn(ComputeCases));

const TEvalCase CounterCases[] = {
    {"x ≔ 5; inc(x)", "6"},
    {"x ≔ 5; inc(x); x", "6"},
    {"x ≔ 5; inc(x, -2); x", "3"},
    {"x ≔ 5; dec(x); x", "4"},
    {"x ≔ 5; dec(x, 7)", "−2"},
    {"x ≔ 1.5; inc(x)", "2.5"},
    {"inc(5)", "failure: Left side cannot be assigned to."},
    {"s ≔ \"a\"; inc(s)",
     "failure: An object of type number was expected as argument 1, but an object of type string was given."},
    {"x ≔ 5; inc(x, error(\"n\")); ", "failure: n"},
    {"x ≔ 5; try(inc(x, error(\"n\"))); x", "5"},
    {"x ≔ 5; inc(x, 1, 2)", "failure: There is no version of this function that can take 3 argument(s)."},
    // The step's expression replaces the variable: the new value is the one increased.
    {"x ≔ 5; inc(x, (x ≔ 100; 1)); x", "101"},
};
INSTANTIATE_TEST_SUITE_P(Counters, ControlFlow, ::testing::ValuesIn(CounterCases));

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
    auto pumpUntil = [&](auto APred) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!APred() && std::chrono::steady_clock::now() < end) {
        kernel.CallbackWindow()->WaitForMessage(5);
        kernel.CallbackWindow()->ProcessMessages();
      }
    };
    if (*setup) kernel.Evaluate(setup);
    kernel.EvaluateAsync(program);
    pumpUntil([&] { return kernel.AsyncRunning(); });
    kernel.AbortCurrent();
    pumpUntil([&] { return !reasons.empty(); });
    EXPECT_EQ(reasons, std::vector<std::string>{"Evaluation aborted on request."});
  }
}

}  // namespace
