// s ≔ s + t extends the stored string in place: every program gives what the same program gives with s read
// through identity(), which takes the general path, and another variable holding the old text keeps it.
#include <gtest/gtest.h>

#include "SelfAssignCase.h"

namespace {

const TSelfAssignCase AppendCases[] = {
    {"s ≔ \"ab\"; u ≔ s", "for(n, 1, 200, (s ≔ LEFT + \"x\"))", {"length(s)", "u", "First(s, 5)"}},
    // Other values as their one-line text; the string itself; an operand that reads the string first.
    {"s ≔ \"a\"", "for(n, 1, 30, (s ≔ LEFT + n / 4))", {"s"}},
    {"s ≔ \"a\"", "for(n, 1, 5, (s ≔ LEFT + s))", {"s"}},
    {"s ≔ \"q\"", "for(n, 1, 20, (s ≔ LEFT + length(s)))", {"s"}},
    // An operand that assigns the string: read before it, as a copy.
    {"s ≔ \"q\"", "for(n, 1, 5, (s ≔ LEFT + (s ≔ \"z\")))", {"s"}},
    // A failing operand leaves the string as it was; a value that is read afterwards.
    {"s ≔ \"keep\"", "s ≔ LEFT + (1/0)", {"s"}},
    {"s ≔ \"keep\"", "t ≔ (s ≔ LEFT + \"!\")", {"s", "t"}},
    {"s ≔ \"keep\"", "s ≔ LEFT + \"!\"; s", {"s"}},
    // Not a string: the general rows.
    {"s ≔ 5", "for(n, 1, 5, (s ≔ LEFT + n))", {"s"}},
    {"s ≔ \"x\"; f ≔ k ↦ (s ≔ s + \"f\")", "for(n, 1, 3, (s ≔ LEFT + \"y\"; f(n)))", {"s"}},
};

class StringAppend : public ::testing::TestWithParam<TSelfAssignCase> {};

TEST_P(StringAppend, GivesWhatTheGeneralPathGives) {
  EXPECT_EQ(RunWithLeft(GetParam(), "s"), RunWithLeft(GetParam(), "identity(s)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StringAppend, ::testing::ValuesIn(AppendCases));

TEST(StringAppend, AnotherVariableKeepsTheOldText) {
  TKernelSession session;
  session.Eval("s ≔ \"ab\"; u ≔ s");
  session.Eval("for(n, 1, 1000, (s ≔ s + \"c\"))");
  EXPECT_EQ(session.Eval("u"), "ab");
  EXPECT_EQ(session.Eval("length(s)"), "1002");
}

}  // namespace
