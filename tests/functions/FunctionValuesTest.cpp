// Function values: "↦", calls through image, iteration, orbits and the sequence operator.
#include <gtest/gtest.h>

#include "KernelSession.h"

namespace {

TEST(FunctionValueCalls, TheSequenceStopsAtTheFirstFailure) {
  TKernelSession s;
  EXPECT_EQ(s.Eval("1; error(\"mid\"); z ≔ 3"), "failure: mid");
  EXPECT_EQ(s.Eval("succeeded(z)"), "false");
}

TEST(FunctionValueCalls, CreatingAFunctionDoesNotEvaluateItsBody) {
  TKernelSession s;
  EXPECT_EQ(s.Eval("f ≔ x ↦ (z ≔ x); succeeded(z)"), "false");
  EXPECT_EQ(s.Eval("f(4); z"), "4");
}

}  // namespace
