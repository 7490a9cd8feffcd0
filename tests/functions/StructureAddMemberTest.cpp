// S ≔ AddMember(S, name, v) adds to the stored structure and takes its members over: every program gives what the
// same program gives with S read through identity(), which takes the general path (a copy), and another variable
// holding the old structure keeps it.
#include <gtest/gtest.h>

#include "SelfAssignCase.h"

namespace {

const TSelfAssignCase AddMemberCases[] = {
    // Words counted: members added past the size where names are found through a table, read and assigned.
    {"T ≔ compute(\"w\" + string(mod(k⋅7, 30)), k, 1, 200); W ≔ struct(); u ≔ W",
     "ForEach(T, w, if(HasMember(W, w), (W[w] ≔ W[w] + 1), (W ≔ AddMember(LEFT, w, 1))))",
     {"W", "u", "length(W)", "W[\"w29\"]", "IndexOfName(W, \"w13\")", "HasMember(W, \"w30\")"}},
    // A refused name, a name that is no text, a surplus argument and a failing or faulting value leave S as it
    // was; a value read afterwards.
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"a\", 9)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"1x\", 9)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, 5, 9)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"b\", 9, 10)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"b\", 1/0)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"b\", 1E300⋅1E300)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "t ≔ (W ≔ AddMember(LEFT, \"b\", 2))", {"W", "t"}},
    // Values that read S, and an argument that assigns S: S read before it, as a copy.
    {"W ≔ struct(\"a\": 1)", "for(k, 1, 3, (W ≔ AddMember(LEFT, \"n\" + string(k), length(W))))", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, \"b\", W)", {"W"}},
    {"W ≔ struct(\"a\": 1)", "W ≔ AddMember(LEFT, (W ≔ struct(\"q\": 0); \"b\"), 2)", {"W"}},
    // Not a plain structure, or a protected variable: the general path.
    {"W ≔ new(ToStructType(struct(\"x\": 0), \"Pt\"))", "W ≔ AddMember(LEFT, \"y\", 1)", {"W"}},
    {"W ≔ '(1)", "W ≔ AddMember(LEFT, \"y\", 1)", {"W"}},
    {"W ≔ struct(\"a\": 1); protect(W)", "W ≔ AddMember(LEFT, \"b\", 2)", {"W"}},
    // A parameter of the same name, a function adding to the same structure between the steps, and a walk over
    // the structure's own members while it grows.
    {"W ≔ struct(\"a\": 1); f ≔ W ↦ (W ≔ AddMember(LEFT, \"z\", 0); W)", "v ≔ f(W)", {"v", "W"}},
    {"W ≔ struct(); f ≔ k ↦ (W ≔ AddMember(W, \"f\" + string(k), k))",
     "for(n, 1, 20, (W ≔ AddMember(LEFT, \"n\" + string(n), n); f(n)))", {"W", "W[\"f20\"]"}},
    {"W ≔ struct(\"a\": 1, \"b\": 2, \"c\": 3)", "ForEach(W, m, (W ≔ AddMember(LEFT, \"k\" + string(m), m)))", {"W"}},
};

class StructureAddMember : public ::testing::TestWithParam<TSelfAssignCase> {};

TEST_P(StructureAddMember, GivesWhatTheGeneralPathGives) {
  EXPECT_EQ(RunWithLeft(GetParam(), "W"), RunWithLeft(GetParam(), "identity(W)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StructureAddMember, ::testing::ValuesIn(AddMemberCases));

TEST(StructureAddMember, AnotherVariableKeepsTheOldStructure) {
  TKernelSession session;
  session.Eval("W ≔ struct(\"a\": 0); u ≔ W");
  session.Eval("for(i, 1, 500, (W ≔ AddMember(W, \"m\" + string(i), i)))");
  EXPECT_EQ(session.Eval("u"), session.Eval("struct(\"a\": 0)"));
  EXPECT_EQ(session.Eval("length(W)"), "501");
  EXPECT_EQ(session.Eval("W[\"m377\"] + IndexOfName(W, \"m377\")"), "755");
  EXPECT_EQ(session.Eval("AddMember(W, \"m5\", 0)"),
            "failure: The structure already contains a member named \"m5\".");
}

}  // namespace
