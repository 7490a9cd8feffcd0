// Function values: "↦", calls through image, iteration, orbits and the sequence operator.
#include <gtest/gtest.h>

#include <memory>

#include "KernelSession.h"

namespace {

class FunctionValues : public ::testing::TestWithParam<TEvalCase> {
 protected:
  static void SetUpTestSuite() { Session = std::make_unique<TKernelSession>(); }
  static void TearDownTestSuite() { Session.reset(); }
  void SetUp() override { Session->Reset(); }
  static inline std::unique_ptr<TKernelSession> Session;
};

TEST_P(FunctionValues, Program) { EXPECT_EQ(Session->Eval(GetParam().Program), GetParam().Expected); }

const TEvalCase CallCases[] = {
    {"f ≔ x ↦ x^2; f(3)", "9"},
    {"f ≔ x ↦ x^2; image(f, 3)", "9"},
    {"(x ↦ x + 1)(4)", "5"},
    {"F ≔ δ ↦ (ξ ↦ (n ↦ ξ⋅n + δ)); F(3)(5)(7)", "38"},
    // An inner function keeps the outer parameters' values of the moment it was made.
    {"adder ≔ a ↦ (b ↦ a + b); g ≔ adder(10); h ≔ adder(20); g(1) + h(1)", "32"},
    {"f ≔ (x, y) ↦ x − y; f(10, 4)", "6"},
    {"f ≔ (x, y) ↦ x − y; f(compute(i, i, 10, 11))", "−1"},
    {"f ≔ x ↦ x; f(1, 2)", "failure: 1 argument(s) expected, but 2 given."},
    {"(x, 2) ↦ x", "failure: A symbol was expected as argument 2."},
    // Only a call by name can make a function without parameters: its first argument is no symbol or list.
    {"f ≔ CreateFunction(0, 7); f()", "7"},
    {"f ≔ CreateFunction(0, 7); f(1)", "failure: 0 argument(s) expected, but 1 given."},
    {"CreateFunction(x)", "failure: 2 argument(s) expected, but 1 given."},
    {"f ≔ x ↦ 7; f(1)", "7"},
    // Names other than the parameters are read when the function runs.
    {"c ≔ 1; f ≔ x ↦ x + c; a ≔ f(1); c ≔ 10; a + f(1)", "13"},
    {"f ≔ x ↦ y; f(1)", "failure: Unknown identifier \"y\"."},
    {"image(5, 1)",
     "failure: An object of type function was expected as argument 1, but an object of type integer was given."},
    {"image(x ↦ error(\"inside\"), 1)", "failure: inside"},
    {"fact ≔ n ↦ if(n = 0, 1, n ⋅ fact(n − 1)); fact(10)", "3628800"},
    {"f ≔ n ↦ f(n + 1); f(0)", "failure: Too deep recursion."},
};
INSTANTIATE_TEST_SUITE_P(Calls, FunctionValues, ::testing::ValuesIn(CallCases));

const TEvalCase IterationCases[] = {
    {"IteratedImage(x ↦ 2⋅x, 1, 10)", "1024"},
    {"IteratedImage(x ↦ 2⋅x, 1, 0)", "1"},
    {"IteratedImages(x ↦ 2⋅x, 1, 4)", "(1, 2, 4, 8, 16)"},
    {"IteratedImages(x ↦ 2⋅x, 1, 0)", "(1)"},
    {"IteratedImages(x ↦ 2⋅x, 1)",
     "failure: Too few arguments. A required argument of type integer is missing."},
    {"IteratedImage(x ↦ x, 1, −1)", "failure: A non-negative integer was expected as argument 3, but \"-1\" was given."},
    {"IteratedImage(x ↦ x, 1, 2, 3)", "failure: Too many arguments."},
    {"IteratedImage(1, 1, 2)",
     "failure: An object of type function was expected as argument 1, but an object of type integer was given."},
    {"IteratedImage(x ↦ error(\"step\"), 1, 2)", "failure: step"},
    {"orbit(x ↦ if(x = 2, 0, x + 1), 0)", "{0, 1, 2}"},
    {"orbit(x ↦ x + 1, 0, 3)", "{0, 1, 2, 3}"},
    {"orbit(x ↦ 1, 0, 0)", "{0}"},
};
INSTANTIATE_TEST_SUITE_P(Iteration, FunctionValues, ::testing::ValuesIn(IterationCases));

const TEvalCase SequenceCases[] = {
    {"do()", "null"},
    {"a ≔ 1; b ≔ 2; c ≔ 3; a; b; c", "3"},
};
INSTANTIATE_TEST_SUITE_P(Sequence, FunctionValues, ::testing::ValuesIn(SequenceCases));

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
