// The tester's primitives against a real kernel: passing and failing rows, failure reports and counters.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBRandom.h"
#include "QBTestSupport.h"
#include "QBValueFactories.h"
#include "SelfTestData.h"
#include "SelfTestFixture.h"

namespace {

// The last failure as (Expected, Actual).
std::pair<std::string, std::string> LastFailure(const TSelfTester& T) {
  // The placeholder pair keeps back() off an empty list and makes a comparison fail with readable
  // text when no failure was recorded.
  if (T.FailList().empty()) return {"<none>", "<none>"};
  return {U8(T.FailList().back().Expected), U8(T.FailList().back().Actual)};
}

}  // namespace

TEST_F(SelfTestFixture, FailureIsCountedRecordedAndWrittenAtOnce) {
  // Both rows evaluate the same expression and differ only in the expected value, so 2 tests split
  // into 1 success and 1 failure.
  Tester->TestInteger(10, u"7", 7);
  Tester->TestInteger(11, u"7", 8);
  EXPECT_EQ(Tester->TestCount(), 2);
  EXPECT_EQ(Tester->SuccessCount(), 1);
  EXPECT_EQ(Tester->FailCount(), 1);
  ASSERT_EQ(Tester->FailList().size(), 1u);
  const auto& item = Tester->FailList()[0];
  // Expr joins the test number and the expression with a tab, so a report leads back to its row.
  EXPECT_EQ(U8(item.Expr), "11\t7");
  EXPECT_EQ(U8(item.Expected), "TQuorbexInteger(8)");
  EXPECT_EQ(U8(item.Actual), "TQuorbexInteger(7)");
  ASSERT_EQ(Output.size(), 1u);
  EXPECT_FALSE(Output[0].Named);
  // The kernel receives the same text that the recorded item produces, as unnamed output with the
  // line class "Error".
  EXPECT_EQ(Output[0].Text, item.ToString());
  EXPECT_EQ(U8(Output[0].LineClass), "Error");
}

TEST_F(SelfTestFixture, ClassMustMatchExactly) {
  // A real where an integer is expected fails although the values are equal.
  Tester->TestInteger(1, u"7.", 7);
  EXPECT_EQ(Tester->FailCount(), 1);
  // The expected report is built from a real made here, so this test does not depend on how the
  // kernel writes a real 7.
  const std::string real = "TQuorbexRealNumber(" + U8(NewRealNumber(7)->ToString()) + ")";
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("TQuorbexInteger(7)"), real));
}

TEST_F(SelfTestFixture, TextComparison) {
  // The hexadecimal literal is 2^63 - 1, the largest signed 64-bit integer. The true flag also
  // compares the result's text, which is decimal here although the input was not.
  Tester->TestInteger(1, u"16#7FFFFFFFFFFFFFFF", 9223372036854775807LL, true, u"9223372036854775807");
  EXPECT_EQ(Tester->FailCount(), 0);
  // Equal values with another text: the report shows the two texts.
  Tester->TestInteger(2, u"255", 255, true, u"FF");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("FF"), std::string("255")));
  // Without the flag the text is not compared.
  Tester->TestInteger(3, u"255", 255, false, u"FF");
  // The count is still 1 from row 2, so row 3 passed in spite of the wrong text "FF".
  EXPECT_EQ(Tester->FailCount(), 1);
}

TEST_F(SelfTestFixture, ToleranceIsArmedForOneTestOnly) {
  Tester->SetEpsilon(1E-10L);
  // The value is off by 1E-11, which lies within the armed tolerance of 1E-10.
  Tester->TestReal(1, u"2.50000000001", 2.5L);
  EXPECT_EQ(Tester->FailCount(), 0);
  // A negative Epsilon means that no tolerance is armed. The same expression therefore fails in
  // the next row, which shows that the first row used the tolerance up.
  EXPECT_LT(Tester->Epsilon(), 0);
  Tester->TestReal(2, u"2.50000000001", 2.5L);
  EXPECT_EQ(Tester->FailCount(), 1);
  // A tolerance of 0 is the relative default: the nearest representation passes, a visible difference not.
  Tester->SetEpsilon(0);
  Tester->TestReal(3, u"0.1", 0.1L);
  Tester->SetEpsilon(0);
  // Here the difference is 1E-7, far more than rounding, so this row brings the failures to 2.
  Tester->TestReal(4, u"0.1000001", 0.1L);
  EXPECT_EQ(Tester->FailCount(), 2);
  // A failed evaluation disarms it as well.
  Tester->SetEpsilon(1);
  // Base 20 has the digits 0 to 9 and A to J, so K is out of range and the evaluation raises
  // before any value could be compared.
  Tester->TestReal(5, u"20#K", 2.5L);
  EXPECT_LT(Tester->Epsilon(), 0);
}

// Each row pairs a matching call with a near miss for the same kind of value. The matrix rows keep
// the elements and change only the size argument, so a comparison of elements alone would not
// pass. The colour row uses HSL with lightness 1, which is white, where pure red has lightness
// 0.5.
TEST_F(SelfTestFixture, TypedPrimitivesPassAndFail) {
  struct {
    std::function<void(TSelfTester&)> Pass, Fail;
  } const rows[] = {
      {[](TSelfTester& T) { T.TestBoolean(1, u"true", true); },
       [](TSelfTester& T) { T.TestBoolean(1, u"true", false); }},
      {[](TSelfTester& T) { T.TestString(1, u"\"A \"\"B\"\"\"", u"A \"B\""); },
       [](TSelfTester& T) { T.TestString(1, u"\"A\"", u"a"); }},
      {[](TSelfTester& T) { T.TestComplex(1, u"i", TQBC(0, 1)); },
       [](TSelfTester& T) { T.TestComplex(1, u"i", TQBC(1, 0)); }},
      {[](TSelfTester& T) { T.TestRational(1, u"STValue(\"rational\")", TRationalNumber(-4, 3)); },
       [](TSelfTester& T) { T.TestRational(1, u"STValue(\"rational\")", TRationalNumber(4, 3)); }},
      {[](TSelfTester& T) { T.TestRealVector(1, u"STValue(\"realvector\")", {1, 2, 3}); },
       [](TSelfTester& T) { T.TestRealVector(1, u"STValue(\"realvector\")", {1, 2}); }},
      {[](TSelfTester& T) { T.TestComplexVector(1, u"STValue(\"complexvector\")", {TQBC(1, 1), TQBC(0, -1)}); },
       [](TSelfTester& T) { T.TestComplexVector(1, u"STValue(\"complexvector\")", {TQBC(1, 1), TQBC(0, 1)}); }},
      {[](TSelfTester& T) { T.TestRealMatrix(1, u"STValue(\"realmatrix\")", 3, {1, 2, 3, 4, 5, 6}); },
       [](TSelfTester& T) { T.TestRealMatrix(1, u"STValue(\"realmatrix\")", 2, {1, 2, 3, 4, 5, 6}); }},
      {[](TSelfTester& T) { T.TestComplexMatrix(1, u"STValue(\"complexmatrix\")", 1, {TQBC(1, 2), TQBC(3, 4)}); },
       [](TSelfTester& T) { T.TestComplexMatrix(1, u"STValue(\"complexmatrix\")", 2, {TQBC(1, 2), TQBC(3, 4)}); }},
      {[](TSelfTester& T) { T.TestColor(1, u"STValue(\"red\")", TRGB(1, 0, 0)); },
       [](TSelfTester& T) { T.TestColor(1, u"STValue(\"red\")", TRGB(0, 1, 0)); }},
      {[](TSelfTester& T) { T.TestColorHSV(1, u"STValue(\"red\")", THSV{0, 1, 1}); },
       [](TSelfTester& T) { T.TestColorHSL(1, u"STValue(\"red\")", THSL{0, 1, 1}); }},
      {[](TSelfTester& T) { T.TestSignal(1, u"STValue(\"success\")", TSignalObjectKind::soSuccess); },
       [](TSelfTester& T) { T.TestSignal(1, u"STValue(\"success\")", 2); }},
      {[](TSelfTester& T) { T.Test(1, u"STValue(\"set\")", std::make_unique<TQuorbexSet>()); },
       [](TSelfTester& T) { T.Test(1, u"STValue(\"set\")", MakeIntSet({1})); }},
  };
  int32_t expectedFailures = 0;
  // Pass runs first and must leave the count alone, then Fail must raise it by exactly one.
  // Checking after both calls ties a wrong result to its row instead of letting two errors cancel
  // out.
  for (size_t i = 0; i < std::size(rows); ++i) {
    rows[i].Pass(*Tester);
    EXPECT_EQ(Tester->FailCount(), expectedFailures) << "row " << i << ": " << LastFailure(*Tester).second;
    rows[i].Fail(*Tester);
    EXPECT_EQ(Tester->FailCount(), ++expectedFailures) << "row " << i;
  }
  // Passing and failing calls both count as performed, so the 12 rows give 24 tests.
  EXPECT_EQ(Tester->TestCount(), 2 * static_cast<int32_t>(std::size(rows)));
}

TEST_F(SelfTestFixture, NullMatchesNullAndFailuresShowTheirReason) {
  Tester->TestSignal(1, u"STValue(\"null\")", TSignalObjectKind::soNull);
  EXPECT_EQ(Tester->FailCount(), 0);
  // STValue does not know the kind "nothing" and returns a failure value. That is an ordinary
  // result of the wrong class, and the report carries its reason.
  Tester->TestInteger(2, u"STValue(\"nothing\")", 1);
  EXPECT_EQ(LastFailure(*Tester),
            std::make_pair(std::string("TQuorbexInteger(1)"), std::string("TQuorbexFailure(Probe failure: nothing.)")));
}

TEST_F(SelfTestFixture, RationalTextIsReadInTheFractionFormat) {
  Tester->TestRational(7, u"STValue(\"rational\")", TRationalNumber(-4, 3), true, u"−4/3");
  // The row counts as one test even though the evaluated expression is a rewritten one.
  EXPECT_EQ(Tester->TestCount(), 1);
  // Where the library cannot format it yet, the report shows the rewritten expression.
  if (Tester->FailCount() > 0) {
    EXPECT_EQ(U8(Tester->FailList().back().Expr), "7\tSetNumberFormat((STValue(\"rational\")), \"fraction\")");
  }
}

TEST_F(SelfTestFixture, EvaluationExceptionsAreTestResults) {
  Tester->TestInteger(1, u"20#K", 1);
  EXPECT_EQ(Tester->FailCount(), 1);
  const auto [expected, actual] = LastFailure(*Tester);
  EXPECT_EQ(expected, "TQuorbexInteger(1)");
  // Only the start of the message is compared, so the wording after it may change without breaking
  // this test.
  EXPECT_EQ(actual.rfind("ESyntaxException: Invalid base-20 digit", 0), 0u) << actual;
}

TEST_F(SelfTestFixture, TestErrorMatchesClassAndMessagePart) {
  // The message part is found regardless of case: the kernel writes "Invalid base-20 digit".
  Tester->TestError<ESyntaxException>(1, u"20#K", u"INVALID BASE-20 DIGIT \"K\"");
  // An exception that reports itself as ESyntaxException is also accepted for
  // EExpressionException, and an empty message part accepts any message.
  Tester->TestError<EExpressionException>(2, u"20#K", u"");
  EXPECT_EQ(Tester->FailCount(), 0);

  // Rows 3 to 5 cover the three ways to fail. With the right class and the wrong text, the report
  // shows class and message; with the wrong class, only the class names; with no exception, the
  // value that came back.
  Tester->TestError<ESyntaxException>(3, u"20#K", u"no such text");
  EXPECT_EQ(LastFailure(*Tester).first, "ESyntaxException: no such text");
  EXPECT_EQ(LastFailure(*Tester).second.rfind("ESyntaxException: Invalid base-20", 0), 0u);
  Tester->TestError<EParseException>(4, u"20#K", u"");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("EParseException"), std::string("ESyntaxException")));
  Tester->TestError<ESyntaxException>(5, u"7", u"");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("ESyntaxException"), std::string("TQuorbexInteger(7)")));
  EXPECT_EQ(Tester->TestCount(), 5);
  EXPECT_EQ(Tester->FailCount(), 3);

  // The tolerance is neither used nor disarmed.
  Tester->SetEpsilon(0.5);
  Tester->TestError<ESyntaxException>(6, u"20#K", u"");
  // 0.5 is exact in binary, so the comparison needs no margin.
  EXPECT_EQ(Tester->Epsilon(), 0.5);
}

TEST_F(SelfTestFixture, TestFailureMatchesTheReason) {
  // The reason is matched as a part and without regard to case: "PROBE failure: X" is found in
  // "Probe failure: x.".
  Tester->TestFailure(1, u"STValue(\"x\")", true, u"PROBE failure: X");
  EXPECT_EQ(Tester->FailCount(), 0);
  Tester->TestFailure(2, u"STValue(\"x\")", true, u"other");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("failure (other)"), std::string("Probe failure: x.")));
  Tester->TestFailure(3, u"7", true, u"other");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("failure"), std::string("TQuorbexInteger(7)")));
  // A raised exception does not count as a failure value. The row fails and names the exception
  // class.
  Tester->TestFailure(4, u"20#K", true, u"other");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("failure (other)"), std::string("ESyntaxException")));
  EXPECT_EQ(Tester->TestCount(), 4);
  // Giving a reason while the flag is false raises an assertion instead of recording a result. The
  // count of 4 is checked before this call.
  EXPECT_THROW(Tester->TestFailure(5, u"7", false, u"x"), EAssertionFailed);
}

TEST_F(SelfTestFixture, CheckCountsWithoutPerforming) {
  Tester->Check(12, u"file size", true);
  Tester->Check(13, u"magic word", false);
  // Check changes only the success and failure counters, so their sum can exceed TestCount: here
  // it is 2 against 0.
  EXPECT_EQ(Tester->TestCount(), 0);
  EXPECT_EQ(Tester->SuccessCount(), 1);
  EXPECT_EQ(Tester->FailCount(), 1);
  EXPECT_EQ(U8(Tester->FailList().back().Expr), "13\tmagic word");
  EXPECT_EQ(LastFailure(*Tester), std::make_pair(std::string("Success"), std::string("Failure")));
}

TEST_F(SelfTestFixture, NameUniverses) {
  // These are ten characters, all of them among the samples. When the second call expects only G
  // and H, the other 10 - 2 = 8 disagree.
  ProbeMembers = u"GHΘЧ7½⑭∅ \t";
  Tester->TestCharPredicate(1, u"STIn", ProbeMembers);
  EXPECT_EQ(Tester->TestCount(), 68);
  EXPECT_EQ(Tester->FailCount(), 0) << LastFailure(*Tester).second;
  Tester->TestCharPredicate(2, u"STIn", u"GH");
  // Every sample character that ProbeMembers holds beyond "GH" now fails.
  EXPECT_EQ(Tester->FailCount(), 8);

  ProbeMembers = u"xAö";
  Tester->TestVariablePredicate(3, u"STIn", u"xAö");
  EXPECT_EQ(Tester->TestCount(), 68 * 2 + 58);
  EXPECT_EQ(Tester->FailCount(), 8);
  // The flag reduces the names from 58 to 55. STIn(ö) would be true while "xA" expects false, so
  // the unchanged failure count shows that ö is not among the names tried.
  Tester->TestVariablePredicate(4, u"STIn", u"xA", true);
  EXPECT_EQ(Tester->TestCount(), 68 * 2 + 58 + 55);
  EXPECT_EQ(Tester->FailCount(), 8);

  // The size before the call is also the index of the first failure that the call adds, which is
  // how the generated expression is found below.
  const int32_t before = static_cast<int32_t>(Tester->FailList().size());
  Tester->TestVariableImplication(5, u"STIn", u"STIn");
  EXPECT_EQ(Tester->TestCount(), 68 * 2 + 58 + 55 + 58);
  // Whatever the implication gives today, the generated expressions are these.
  if (static_cast<int32_t>(Tester->FailList().size()) > before) {
    EXPECT_EQ(U8(Tester->FailList()[before].Expr), "5\tSTIn(A) ⇒ STIn(A)");
  }
}

TEST_F(SelfTestFixture, NumberFormatGeneratorRunsEveryCase) {
  Tester->TestNumFmt(9, u"5", 3, 5, {u"5", u"5.0000E0"});
  // A single call with two expected texts expands to 4 * 42 = 168 tests.
  EXPECT_EQ(Tester->TestCount(), 4 * 42);
  if (!Tester->FailList().empty()) {
    EXPECT_EQ(U8(Tester->FailList()[0].Expr).rfind("9\tAsSingleLine(", 0), 0u);
  }
}

TEST_F(SelfTestFixture, ChaptersAndProgress) {
  std::vector<std::pair<int32_t, std::string>> chapters;
  std::vector<std::array<int32_t, 4>> reports;
  Tester->OnChapter = [&](int32_t N, const String& ATitle) { chapters.emplace_back(N, U8(ATitle)); };
  Tester->OnProgress = [&](int32_t ATotal, int32_t APerformed, int32_t ASucceeded, int32_t AFailed) {
    reports.push_back({ATotal, APerformed, ASucceeded, AFailed});
  };
  uint32_t seedInSuite = 0;
  // The seed set here must differ from the suite's own. The checks below can then tell that
  // RunTests installs a fixed seed for the suite and puts the caller's back afterwards.
  SetRandomSeed(42);
  Tester->RunTests([&](TSelfTester& T) {
    seedInSuite = GetRandomSeed();
    T.BeginChapter(u"One");
    for (int i = 0; i < 20; ++i) T.TestInteger(1, u"1", 1);
    T.BeginChapter(u"Two");
    T.TestInteger(2, u"1", 2);
  });
  // A fixed seed gives the suite the same random numbers in every run.
  EXPECT_EQ(seedInSuite, 9617237u);
  EXPECT_EQ(GetRandomSeed(), 42u);
  EXPECT_EQ(chapters, (std::vector<std::pair<int32_t, std::string>>{{1, "One"}, {2, "Two"}}));
  // The first report at once, at most a few in between (one per 100 ms), the final one forced.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front(), (std::array<int32_t, 4>{TSelfTester::PlannedTotal, 0, 0, 0}));
  // The 20 passing rows and the one failing row make 21 performed. The planned total is written
  // out, so a change of PlannedTotal shows up here.
  EXPECT_EQ(reports.back(), (std::array<int32_t, 4>{495436, 21, 20, 1}));
  // Fewer than ten reports leaves room for seven between the first and the last, enough for a slow
  // machine but not for one report per test.
  EXPECT_LT(reports.size(), 10u);
}

TEST_F(SelfTestFixture, SeedIsRestoredWhenTheSuiteRaises) {
  int32_t reports = 0;
  Tester->OnProgress = [&](int32_t, int32_t, int32_t, int32_t) { ++reports; };
  SetRandomSeed(77);
  // Five expected texts with these arguments raise an assertion inside the suite. It must pass
  // through RunTests to the caller, with the seed restored on the way.
  EXPECT_THROW(Tester->RunTests([](TSelfTester& T) { T.TestNumFmt(1, u"1", 0, {u"1", u"1", u"1", u"1", u"1"}); }),
               EAssertionFailed);
  EXPECT_EQ(GetRandomSeed(), 77u);
  // No final report after an abnormal end.
  EXPECT_EQ(reports, 1);
}

TEST_F(SelfTestFixture, KernelIsResetAroundTheTester) {
  // The tester from SetUp has to go first, so that the buffer is filled while no tester exists and
  // the new one's constructor is what empties it.
  Tester.reset();
  Kernel->BufferAppend(u"scratch", u"text");
  Tester = std::make_unique<TSelfTester>(Kernel.get());
  EXPECT_TRUE(Kernel->GetBuffers().empty());
  Kernel->BufferAppend(u"scratch", u"text");
  // This time the buffer is filled during the tester's life, so it is the destructor that must
  // clear it.
  Tester.reset();
  EXPECT_TRUE(Kernel->GetBuffers().empty());
  // The predefined constants are back.
  Tester = std::make_unique<TSelfTester>(Kernel.get());
  Tester->TestBoolean(1, u"otherwise", true);
  EXPECT_EQ(Tester->FailCount(), 0);
}

TEST_F(SelfTestFixture, SuiteBeginsEveryChapterInOrder) {
  std::vector<std::string> titles;
  Tester->OnChapter = [&](int32_t N, const String& ATitle) {
    titles.push_back(std::to_string(N) + " " + U8(ATitle));
  };
  // Without an argument RunTests runs the built-in suite, so this test takes as long as that does.
  Tester->RunTests();
  const std::vector<std::string> expected = {
      "1 Literals, output formatting, member access by value", "2 Syntax and operators",
      "3 Variables, L-values, indices, assignment", "4 Basic mathematical functions", "5 Vectors and matrices",
      "6 Linear algebra", "7 String functions", "8 Date and time functions", "9 Container functions",
      "10 Typecasts", "11 System functions", "12 Control flow", "13 Sounds", "14 Import and export",
      "15 Pixmaps", "16 MIDI functions", "17 Digits and number formatting", "18 File system functions",
      "19 Pathological expressions", "20 Benchmarks"};
  // Comparing the whole list catches a missing, renamed, renumbered or moved chapter. A new
  // chapter has to be added above.
  EXPECT_EQ(titles, expected);
  EXPECT_GT(Tester->TestCount(), 1);
}

TEST_F(SelfTestFixture, PredefinedConstants) {
  Tester->TestPredefinedConstants();
  EXPECT_EQ(Tester->TestCount(), 14);
  // Those that need no operator pass with the kernel's constants.
  for (const auto& item : Tester->FailList()) {
    // The recorded expression includes the test number 0 and a tab, so the names below carry the
    // same prefix. Failures of other constants are tolerated.
    const std::string expr = U8(item.Expr);
    for (const char* constant : {"0\te", "0\tπ", "0\tℎ", "0\tℏ", "0\ti", "0\ttrue", "0\tfalse", "0\totherwise", "0\t∅",
                                 "0\t¶"})
      EXPECT_NE(expr, constant) << U8(item.Expected) << " / " << U8(item.Actual);
  }
}

TEST_F(SelfTestFixture, TimingTestsLeaveTheComparisonToTheKernel) {
  Tester->StartTimer();
  // Starting the timer sets the global TimerSeconds to 0, and stopping it stores the elapsed time
  // there.
  EXPECT_EQ(TimerSeconds, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Tester->StopTimer();
  // The lower bound is 1 ms below the sleep to allow for clock granularity, and the upper one is
  // wide enough for a busy machine.
  EXPECT_GE(TimerSeconds, 0.009);
  EXPECT_LT(TimerSeconds, 5);

  // Both comparisons are false, so the reports show the generated expressions.
  TimerSeconds = 1.5E-5;
  Tester->TestTimeBetween(1, 0.5, 2);
  TimerSeconds = 3;
  Tester->TestTimeAtMost(2, 1.25);
  ASSERT_EQ(Tester->FailList().size(), 2u);
  // The measured time and the limits are written into the expression as numbers. 0.5≤1.5E-5 is
  // already false, so the whole conjunction fails.
  EXPECT_EQ(U8(Tester->FailList()[0].Expr), "1\t0.5≤1.5E-5∧1.5E-5≤2");
  EXPECT_EQ(U8(Tester->FailList()[1].Expr), "2\t3≤1.25");
  // Starting and stopping the timer count as no tests; each comparison counts as one.
  EXPECT_EQ(Tester->TestCount(), 2);
}
