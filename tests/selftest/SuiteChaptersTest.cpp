// Runs the suite's chapters in place on a fresh kernel: every row must pass.
#include "QBFpMode.h"
#include "SelfTestFixture.h"
#include "SuiteChapters.h"

namespace {

struct TChapterCase {
  const char16_t* Title;
  void (*Rows)(TSelfTester&);
};

const TChapterCase Chapters[] = {
    {u"Literals, output formatting, member access by value", SuiteLiteralsRows},
    {u"Syntax and operators", SuiteSyntaxRows},
    {u"Variables, L-values, indices, assignment", SuiteVariablesRows},
    {u"Control flow", SuiteControlRows},
};

class SuiteChaptersTest : public SelfTestFixture, public ::testing::WithParamInterface<TChapterCase> {};

TEST_P(SuiteChaptersTest, EveryRowPasses) {
  const TChapterCase& c = GetParam();
  // As the runner's thread does: floating-point faults fail.
  TFpModeScope worker(TFpMode::fpWorker);
  Tester->RunTests([&](TSelfTester& T) {
    T.BeginChapter(c.Title);
    c.Rows(T);
  });
  EXPECT_GT(Tester->TestCount(), 0);
  EXPECT_EQ(Tester->FailCount(), 0);
  for (const auto& item : Tester->FailList()) ADD_FAILURE() << U8(item.ToString());
}

INSTANTIATE_TEST_SUITE_P(Chapters, SuiteChaptersTest, ::testing::ValuesIn(Chapters));

}  // namespace
