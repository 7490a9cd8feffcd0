// L ≔ append(L, e) takes the stored list's elements over: every program gives what the same program gives with L
// read through identity(), which takes the general path (a copy), and another variable holding the old list keeps
// it.
#include <gtest/gtest.h>

#include "SelfAssignCase.h"

namespace {

const TSelfAssignCase ListAppendCases[] = {
    {"P ≔ '(); u ≔ P", "for(i, 1, 30, for(j, 1, 3, (P ≔ append(LEFT, '(i, j)))))", {"length(P)", "P[61]", "u"}},
    // Texts, the list itself, an element that reads the list first.
    {"P ≔ '(\"a\")", "for(n, 1, 20, (P ≔ append(LEFT, string(n))))", {"P"}},
    {"P ≔ '(1)", "for(n, 1, 4, (P ≔ append(LEFT, P)))", {"P"}},
    {"P ≔ '(1)", "for(n, 1, 5, (P ≔ append(LEFT, '(n, length(P), P[1]))))", {"P"}},
    // An element that assigns the list: the list read before it, as a copy.
    {"P ≔ '(1)", "for(k, 1, 3, (P ≔ append(LEFT, '(k, (P ≔ '(7))))))", {"P"}},
    // A failing element, surplus arguments and an FP fault leave the list as it was; a value read afterwards.
    {"P ≔ '(1, '(2))", "P ≔ append(LEFT, '(3, 1/0))", {"P"}},
    {"P ≔ '(1, '(2))", "P ≔ append(LEFT, '(3), 4)", {"P"}},
    {"P ≔ '(1, '(2))", "P ≔ append(LEFT, '(3, 1E300⋅1E300))", {"P"}},
    {"P ≔ '(1, '(2))", "t ≔ (P ≔ append(LEFT, '(3)))", {"P", "t"}},
    // Not a list: the general path.
    {"P ≔ \"ab\"", "for(n, 1, 3, (P ≔ append(LEFT, '(\"c\"))))", {"P"}},
    {"P ≔ ❨1, 2❩", "for(n, 1, 3, (P ≔ append(LEFT, '(n))))", {"P"}},
    // A function that appends to the same list between the steps.
    {"P ≔ '(); f ≔ k ↦ (P ≔ append(P, '(k)))", "for(n, 1, 3, (P ≔ append(LEFT, '(n)); f(n)))", {"P"}},
};

class ListAppend : public ::testing::TestWithParam<TSelfAssignCase> {};

TEST_P(ListAppend, GivesWhatTheGeneralPathGives) {
  EXPECT_EQ(RunWithLeft(GetParam(), "P"), RunWithLeft(GetParam(), "identity(P)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListAppend, ::testing::ValuesIn(ListAppendCases));

TEST(ListAppend, AnotherVariableKeepsTheOldList) {
  TKernelSession session;
  session.Eval("P ≔ '('(0, 0)); u ≔ P");
  session.Eval("for(i, 1, 1000, (P ≔ append(P, '(i, i))))");
  EXPECT_EQ(session.Eval("u"), "((0, 0))");
  EXPECT_EQ(session.Eval("length(P)"), "1001");
  EXPECT_EQ(session.Eval("P[1001][2]"), "1000");
}

}  // namespace
