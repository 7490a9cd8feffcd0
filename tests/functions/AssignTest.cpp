// Assignment, try, error, assert, succeeded, piecewise, exit, cls and system through the kernel.
#include <gtest/gtest.h>

#include <memory>

#include "KernelSession.h"
#include "QBFcnMgr.h"
#include "QBFunctionNode.h"
#include "QBValueFactories.h"

namespace {

// Three results of one call, as the matrix decompositions hand them to a multiple assignment.
class TAssignTestThree : public TQBSimpleFunction {
  QB_NODE_CLASS(TAssignTestThree, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto list = std::make_unique<TQuorbexAssignmentList>();
    // Three distinct values, so a row that expects "(1, 2, 3)" also catches results handed over in
    // the wrong order.
    for (int64_t v : {1, 2, 3}) list->Add(NewInteger(v));
    Value = std::move(list);
  }
};
QB_REGISTER_FUNCTION(TAssignTestThree, FunctionAttribute(u"AssignTestThree"), CategoryAttribute(fcSystem))

class AssignAndFailures : public ::testing::TestWithParam<TEvalCase> {
 protected:
  // Runs once for each instantiation below, so the rows of one table share a single kernel
  // session, and SetUp has to reset it before every row.
  static void SetUpTestSuite() { Session = std::make_unique<TKernelSession>(); }
  static void TearDownTestSuite() { Session.reset(); }
  void SetUp() override { Session->Reset(); }
  static inline std::unique_ptr<TKernelSession> Session;
};

TEST_P(AssignAndFailures, Program) { EXPECT_EQ(Session->Eval(GetParam().Program), GetParam().Expected); }

const TEvalCase AssignCases[] = {
    {"p, q, r ≔ AssignTestThree()", "(1, 2, 3)"},
};
INSTANTIATE_TEST_SUITE_P(Assign, AssignAndFailures, ::testing::ValuesIn(AssignCases));

// Failures without a reason: a row of the tables would match any reason.
const TEvalCase FailureCases[] = {
    {"error()", "failure: "},
    {"assert(false)", "failure: "},
};
INSTANTIATE_TEST_SUITE_P(Failures, AssignAndFailures, ::testing::ValuesIn(FailureCases));

// Both arguments fail, so try has nothing to fall back on. The chain then lists the inner error
// first and the try that passed it on second.
TEST(AssignFunctions, FailureChainNamesThePassedFunctions) {
  TKernelSession s;
  const TQuorbexObject* r = s.Kernel.Evaluate(u"try(error(\"x\"), error(\"y\"))");
  const auto* f = QBOCast<TQuorbexFailure>(r);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(NodeClassNames(f->Source()), (std::vector<String>{u"error", u"try"}));
}

// The expected depth is 2147483647, the largest signed 32-bit integer, less one for each of the
// two loops. That n ends as 1 shows that neither loop took another step after exit.
TEST(AssignFunctions, ExitLeavesEveryLoopAfterAskingToClose) {
  TKernelSession s;
  // Each loop takes one level off the depth, which no loop can use up.
  EXPECT_EQ(s.Eval("n ≔ 0; for(i, 1, 3, for(j, 1, 3, (inc(n); exit())))"), "break(2147483645)");
  ASSERT_EQ(s.Commands.size(), 1u);
  EXPECT_EQ(s.Commands[0].Command, 2u);
  EXPECT_EQ(s.Eval("n"), "1");
  EXPECT_EQ(s.Eval("exit(1)"), "failure: 0 argument(s) expected, but 1 given.");
}

TEST(AssignFunctions, ClsClearsTheBufferBeforeTheFrontEndHearsOfIt) {
  TKernelSession s;
  s.Kernel.BufferAppend(u"log", u"some text");
  // A start value that no buffer read gives here: if command 1 never arrived, the comparison with
  // the empty text would fail.
  std::string bufferAtCommand = "<none>";
  // The handler reads the buffer while the command is being delivered, since a check after Eval
  // could not tell which of the two came first. AParam1 carries a pointer to the buffer's name in
  // UTF-16.
  s.Kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t, intptr_t, intptr_t) -> TCmdRes {
    if (ACommand != 1) return TCmdRes::Unhandled();
    bufferAtCommand = Utf16ToUtf8(s.Kernel.GetBufferText(u"log"));
    EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const char16_t*>(AParam1)), "log");
    return true;
  });
  EXPECT_EQ(s.Eval("cls(\"log\")"), "null");
  EXPECT_EQ(bufferAtCommand, "");
  EXPECT_EQ(s.Eval("cls(\"log\", 2)"), "failure: There is no version of this function that can take 2 argument(s).");
}

TEST(AssignFunctions, ClsWithoutBufferClearsTheConsole) {
  TKernelSession s;
  EXPECT_EQ(s.Eval("cls()"), "null");
  ASSERT_EQ(s.Commands.size(), 1u);
  EXPECT_EQ(s.Commands[0].Command, 1u);
  // The same command 1 as for a named buffer; the empty name is what tells the console apart.
  EXPECT_EQ(s.Commands[0].Param1, "");
}

TEST(AssignFunctions, SystemPassesFileAndParametersAndReportsTheShellResult) {
  TKernelSession s;
  EXPECT_EQ(s.Eval("system(\"notes.txt\", \"-r\")"), "success");
  ASSERT_EQ(s.Commands.size(), 1u);
  EXPECT_EQ(s.Commands[0].Command, 3u);
  EXPECT_EQ(s.Commands[0].Param1, "notes.txt");
  EXPECT_EQ(s.Commands[0].Param2, "-r");
  // From here the shell reports failure, which system turns into a failure without a reason. The
  // omitted parameters still arrive as an empty text.
  s.ShellResult = false;
  EXPECT_EQ(s.Eval("system(\"missing\")"), "failure: ");
  EXPECT_EQ(s.Commands.back().Param2, "");
  EXPECT_EQ(s.Eval("system(\"a\", \"b\", \"c\")"), "failure: Too many arguments.");
}

}  // namespace
