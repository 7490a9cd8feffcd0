// The row loop: how rows map to the primitives, what a failing row reports, and that nothing a row arms reaches
// the next one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "QBClock.h"
#include "SelfTestFixture.h"

namespace {

// The tests feed small tables to the fixture's Tester and read back its counters, FailList and
// Outcomes. The counters run on over several Run calls in one test, so later expectations include
// the earlier rows.
class SuiteRows : public SelfTestFixture {
 protected:
  void Run(const std::string& AText) { Tester->RunTable(ParseSuiteTable("probe.qbt", AText)); }
  // One entry per row, not per test: a family or generator row that expands to many tests still
  // gives a single bool, false as soon as one of them fails.
  std::vector<bool> Passed() const {
    std::vector<bool> r;
    for (const auto& o : Tester->Outcomes()) r.push_back(o.Passed);
    return r;
  }
};

TEST_F(SuiteRows, AWrongRowNamesItsTableAndLineWithExpectedAndReceived) {
  Run("# a comment\n\ninteger 1+1 ⟶ 3\n");
  ASSERT_EQ(Tester->FailList().size(), 1u);
  const auto& item = Tester->FailList()[0];
  EXPECT_EQ(U8(item.Expr), "probe.qbt:3\t1+1");
  EXPECT_EQ(U8(item.Expected), "TQuorbexInteger(3)");
  EXPECT_EQ(U8(item.Actual), "TQuorbexInteger(2)");
  EXPECT_EQ(U8(Output.at(0).Text), U8(item.ToString()));
}

TEST_F(SuiteRows, EachPrimitiveWithItsLiteralForm) {
  // Fourteen rows of one test each. A failure row needs only part of the message, in either case:
  // 1/0 reports "Division by zero", and further down "division" alone passes.
  Run("integer 6⋅7 ⟶ 42\n"
      "rational 1/2 + 1/3 ⟶ 5/6\n"
      "real 1./3 ⟶ 1/3\n"
      "complex 2 − i ⟶ 2 - i\n"
      "complex (1 + i)/3 ⟶ (1 + i)/3\n"
      "boolean 1 < 2 ⟶ true\n"
      "string \"a\" + \"b\" ⟶ \"ab\"\n"
      "signal 42; ⟶ null\n"
      "failure 1/0 ⟶ \"division by zero\"\n"
      "error 3^^6 ⟶ ESyntaxException \"column 3\"\n"
      "error 3^^6 ⟶ EExpressionException\n"
      "integer -1 ⟶ -1 text m\"-1\"\n"
      "real 2.5 ⋅ 10 ⟶ 25 text \"25\"\n"
      "color STValue(\"red\") ⟶ rgb(1, 0, 0)\n");
  EXPECT_EQ(Tester->FailCount(), 0) << (Tester->FailList().empty() ? "" : U8(Tester->FailList()[0].ToString()));
  EXPECT_EQ(Tester->TestCount(), 14);
  // The text primitives wrap the expression.
  Run("multiline \"a\" ⟶ \"b\"\n");
  ASSERT_EQ(Tester->FailList().size(), 1u);
  EXPECT_EQ(U8(Tester->FailList()[0].Expr), "probe.qbt:1\tAsMultiLine(\"a\")");
}

TEST_F(SuiteRows, ValuesOfTheGeneralRowTakeTheirKindFromTheirForm) {
  // The general primitive names no kind, so the literal decides: a tuple is a vector, a tuple of
  // tuples a matrix, and an i among the entries makes it complex.
  Run("general 1 ⟶ 1\n"
      "general 1/2 ⟶ 1/2\n"
      "general 0.5 ⟶ 0.5\n"
      "general \"x\" ⟶ \"x\"\n"
      "general STValue(\"set\") ⟶ {}\n"
      "general STValue(\"realvector\") ⟶ (1, 2, 3)\n"
      "general STValue(\"realmatrix\") ⟶ ((1, 2, 3), (4, 5, 6))\n"
      "general STValue(\"complexvector\") ⟶ (1 + i, -i)\n"
      "general STValue(\"red\") ⟶ rgb(1, 0, 0)\n"
      "general STValue(\"null\") ⟶ null\n"
      "realvector STValue(\"realvector\") ⟶ (1, 2, 3)\n"
      "complexmatrix STValue(\"complexmatrix\") ⟶ ((1 + 2i), (3 + 4i))\n");
  EXPECT_EQ(Tester->FailCount(), 0) << (Tester->FailList().empty() ? "" : U8(Tester->FailList()[0].ToString()));
  // A whole number where a real is expected is another class.
  Run("general 2.5 ⋅ 2 ⟶ 5\n");
  // The real row "2.5 ⋅ 10 ⟶ 25" above passes because its primitive fixes the kind; here the bare
  // 5 is read as an integer and the real 5 does not match it.
  EXPECT_EQ(Tester->FailCount(), 1);
}

TEST_F(SuiteRows, AToleranceBelongsToItsRowOnly) {
  // 1/3 differs from 0.3333 by about 0.00003, inside 1E-3, so only the row with that tolerance
  // passes. The last row shows that the tolerance of 1 is dropped too, although the expression of
  // its row fails.
  Run("real 1./3 ⟶ 0.3333 tol 1E-3\n"
      "real 1./3 ⟶ 0.3333\n"
      "failure 1/0 ⟶ \"division\" tol 1\n"
      "real 1./3 ⟶ 0.3333\n");
  EXPECT_EQ(Passed(), (std::vector<bool>{true, false, true, false}));
  EXPECT_LT(Tester->Epsilon(), 0);
}

TEST_F(SuiteRows, GivenLinesRunBeforeEveryRowOfTheirContext) {
  // Before each of the first two rows x becomes 5 and y 6, and after it x becomes 100. Were the
  // given lines run only once, the second row would see 100 ⋅ 6 instead of 30. The empty "given:"
  // ends the context, so the third row finds the 100 left behind. A named setup runs its lines in
  // order: p = 2, q = 3, product 6.
  Run("given: x ≔ 5\n"
      "given: y ≔ x + 1\n"
      "after: x ≔ 100\n"
      "integer y ⟶ 6\n"
      "integer x ⋅ y ⟶ 30\n"
      "given:\n"
      "integer x ⟶ 100\n"
      "setup both: p ≔ 2\n"
      "setup both: q ≔ p + 1\n"
      "given: both\n"
      "integer p ⋅ q ⟶ 6\n");
  EXPECT_EQ(Passed(), (std::vector<bool>(4, true)));
}

TEST_F(SuiteRows, AFailingGivenLineFailsTheRowAndNamesItself) {
  Run("given: 1/0\n"
      "integer 2 ⟶ 2\n");
  EXPECT_EQ(Tester->TestCount(), 1);
  ASSERT_EQ(Tester->FailList().size(), 1u);
  EXPECT_EQ(U8(Tester->FailList()[0].Expr), "probe.qbt:2\tgiven: 1/0");
  EXPECT_EQ(U8(Tester->FailList()[0].Actual), "failure (Division by zero)");
}

TEST_F(SuiteRows, AFailingContextLineMustFailAndLeavesItsFailureAsTheLastError) {
  // The second row's own expression is right; it fails because 1 + 1, announced as failing,
  // succeeds.
  Run("given failing: 1/0\n"
      "string ErrorInfo(LastError()).source ⟶ \"divide\"\n"
      "given failing: 1 + 1\n"
      "integer 2 ⟶ 2\n");
  EXPECT_EQ(Passed(), (std::vector<bool>{true, false}));
  ASSERT_EQ(Tester->FailList().size(), 1u);
  EXPECT_EQ(U8(Tester->FailList()[0].Expr), "probe.qbt:4\tgiven failing: 1 + 1");
  EXPECT_EQ(U8(Tester->FailList()[0].Actual), "no failure");
}

TEST_F(SuiteRows, FamiliesAndPiecesGenerateTheirTests) {
  Run("for n = -6..6 except 0: rational ⟪n⟫/12 ⟶ n/12\n"
      "for n = 1..4: integer ⟪n⟫! ⟶ n\n"
      "error ⟪256 × \"−\"⟫1 ⟶ EParseException \"too deep\"\n"
      "for k = 1..3: real ⟪k/4⟫ ⟶ k/4\n");
  // n! = n only for n = 1, 2.
  EXPECT_EQ(Tester->TestCount(), 12 + 4 + 1 + 3);
  EXPECT_EQ(Passed(), (std::vector<bool>{true, false, true, true}));
  // 3! = 6 and 4! = 24 are the two failures, both inside the second row.
  EXPECT_EQ(Tester->FailCount(), 2);
}

TEST_F(SuiteRows, ATimedRowAddsItsTimeTest) {
  Run("integer 2+2 ⟶ 4 within 10\n");
  // The value and the time bound are counted as separate tests of the same row.
  EXPECT_EQ(Tester->TestCount(), 2);
  EXPECT_EQ(Tester->FailCount(), 0);
}

TEST_F(SuiteRows, GeneratorRowsAndNameUniverses) {
  ProbeMembers = u"ab";
  Run("varpredicate STIn ⟶ \"ab\"\n");
  ProbeMembers = u"GH";
  Run("charpredicate STIn ⟶ \"GH\"\n"
      "varimplication STIn ⟶ STIn short\n");
  // The sum covers both Run calls.
  EXPECT_EQ(Tester->TestCount(), 58 + 68 + 55);
  EXPECT_EQ(Tester->FailCount(), 0);
  // The number-format generator with its format and digits; its rows wait for the output options.
  const int32_t before = Tester->TestCount();
  Run("numfmt 12 ⟶ fixed 4 \"12.0000\"\n");
  // Only the number of tests is compared here, not whether they pass; the expected number comes
  // from the generator itself, called with the row's value, digits and text.
  EXPECT_EQ(Tester->TestCount() - before, static_cast<int32_t>(ExpandNumFmt(u"12", 2, 4, {u"12.0000"}).size()));
}

TEST_F(SuiteRows, AGeneratorRowCountsEveryTestItExpandsToAndEveryOneThatFails) {
  // 7 groupings, 2 signs, 3 exponent styles; fraction, real and complex forms (no integer form): the real and complex
  // entry is wrong, the fraction entry right.
  Run("numfmt 2.5 ⟶ fixed 1 \"!\", \"2.5\", \"9.9\"\n"
      "integer 1 ⟶ 1\n");
  // 7 ⋅ 2 ⋅ 3 = 42 variants in 3 forms make 126 tests, and the integer row adds one. Two wrong
  // forms out of three give 84 failures, yet Passed() still has just two entries.
  EXPECT_EQ(Tester->TestCount(), 7 * 2 * 3 * 3 + 1);
  EXPECT_EQ(Tester->FailCount(), 7 * 2 * 3 * 2);
  EXPECT_EQ(Tester->SuccessCount() + Tester->FailCount(), Tester->TestCount());
  EXPECT_EQ(Passed(), (std::vector<bool>{false, true}));
}

TEST_F(SuiteRows, ATaggedRowCountsLikeAnyOtherAndKeepsItsTag) {
  // The tag does not soften the result: the row fails and is counted, and the caller decides by
  // Tag what to make of it.
  Run("integer 1 ⟶ 2 waits something\n");
  EXPECT_EQ(Tester->FailCount(), 1);
  ASSERT_EQ(Tester->Outcomes().size(), 1u);
  EXPECT_EQ(U8(Tester->Outcomes()[0].Tag), "something");
  EXPECT_FALSE(Tester->Outcomes()[0].Passed);
}

TEST(SuiteTable, FaultsNameTheTableAndLine) {
  // Parsing alone must raise these faults; no kernel is involved. A text that is accepted yields
  // "no fault", which then shows up in the failed comparison.
  const auto fault = [](const std::string& AText) -> std::string {
    try {
      ParseSuiteTable("t.qbt", AText);
    } catch (const ESuiteTableError& E) {
      return E.what();
    }
    return "no fault";
  };
  // A fault of the whole table has no line number; the others name the line of the offending row.
  EXPECT_EQ(fault("# only a comment\n"), "t.qbt: the table has no rows");
  EXPECT_EQ(fault(""), "t.qbt: the table has no rows");
  EXPECT_EQ(fault("integer 1 ⟶ 1\nnumber 2 ⟶ 2\n"), "t.qbt:2: unknown primitive \"number\"");
  EXPECT_EQ(fault("integer 1 ⟶ 1.5\n"), "t.qbt:1: an exact integer expected");
  EXPECT_EQ(fault("integer 1 2\n"), "t.qbt:1: \" ⟶ \" between the expression and the expected value missing");
  EXPECT_EQ(fault("boolean 1 ⟶ yes\n"), "t.qbt:1: true or false expected");
  EXPECT_EQ(fault("string 1 ⟶ \"a\" colour red\n"), "t.qbt:1: unknown option \"colour\"");
  EXPECT_EQ(fault("string 1 ⟶ \"a\n"), "t.qbt:1: unterminated text");
  EXPECT_EQ(fault("realmatrix 1 ⟶ 5\n"), "t.qbt:1: a tuple \"(…)\" expected");
  // The range 1..1 has one member and the exception removes it; a family that would test nothing
  // is refused.
  EXPECT_EQ(fault("for n = 1..1 except 1: integer 1 ⟶ 1\n"), "t.qbt:1: the family has no members");
  EXPECT_EQ(fault("real ⟪x⟫ ⟶ 1\n"), "t.qbt:1: unknown name \"x\"");
  EXPECT_EQ(fault("general 1 ⟶ {SamplePerson9}\n"), "t.qbt:1: unknown name \"SamplePerson9\"");
  EXPECT_EQ(fault("general 1 ⟶ struct(a: 1)\n"), "t.qbt:1: a structure wants \"name\": value pairs");
}

TEST(SuiteTable, NativeArithmeticIsExactWhereItCanBe) {
  // Gives the expected value as a numerator and denominator pair, or nullopt where no exact 64-bit
  // fraction results.
  const auto exact = [](const std::string& AText) {
    const TSuiteTable t = ParseSuiteTable("t", "general 0 ⟶ " + AText + "\n");
    return SuiteExact(t.Rows[0].Expected[0], {});
  };
  // The smallest int64_t has no positive counterpart, so its digits without the sign do not fit,
  // as the next line shows.
  EXPECT_EQ(exact("-9223372036854775808"), std::make_pair(INT64_MIN, int64_t{1}));
  EXPECT_EQ(exact("9223372036854775808"), std::nullopt);
  // Fractions come back in lowest terms. A decimal such as 1.5 counts as inexact, even though it
  // equals 3/2.
  EXPECT_EQ(exact("6/4"), std::make_pair(int64_t{3}, int64_t{2}));
  EXPECT_EQ(exact("(3/5)^6"), std::make_pair(int64_t{729}, int64_t{15625}));
  EXPECT_EQ(exact("1/0"), std::nullopt);
  EXPECT_EQ(exact("1.5"), std::nullopt);
  const TSuiteTable t = ParseSuiteTable("t", "real 0 ⟶ 2*π\n");
  EXPECT_EQ(SuiteNumber(t.Rows[0].Expected[0], {}).real(), 2 * 3.14159265358979323846264338327950288L);
  // Pieces are replaced inside the surrounding text: a quotient as a decimal, a repeated text
  // without its quotes, and 2^70, too large for 64 bits, with 20 significant digits.
  EXPECT_EQ(ExpandSuitePieces("f(⟪1/4⟫, ⟪3 × \"ab\"⟫, ⟪2^70⟫)", {}), "f(0.25, ababab, 1.1805916207174113034E21)");
}

}  // namespace

TEST_F(SuiteRows, ASavedTextRowComparesTheFileAndLeavesNoFolderBehind) {
  // The primitive's folders go into a temporary folder of this test alone, so that nothing else writes there.
  std::string temp = (std::filesystem::temp_directory_path() / "qbsavedtext.XXXXXX").string();
  // mkdtemp overwrites the X's in the string itself, so temp holds the real path from here on. If
  // it fails, the test ends before TMPDIR is touched.
  ASSERT_NE(mkdtemp(temp.data()), nullptr);
  const char* oldTemp = getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer from getenv; afterwards oldTemp
  // only tells whether the variable was set at all.
  const std::string saved = oldTemp ? oldTemp : "";
  setenv("TMPDIR", temp.c_str(), 1);
  Tester->RunTable(ParseSuiteTable("probe.qbt",
                                   "savedtext SaveToFile(-1/4, FileName) ⟶ \"-1/4\"\n"
                                   "savedtext SaveToFile(-1/4, FileName) ⟶ \"-0.25\"\n"
                                   "savedtext SaveToFile(1/0, FileName) ⟶ \"\"\n"
                                   "savedtext 5 ⟶ \"5\"\n"));
  // The environment is put back before the first check that could leave the test early, so later
  // tests see the old TMPDIR.
  if (oldTemp)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // Must come before remove_all. It covers the failing rows as well, including the one whose
  // expression fails and the one that writes no file.
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  std::filesystem::remove_all(temp);
  // The second row has the right value but the wrong text: the file holds "-1/4", and the
  // comparison is of characters, not of numbers.
  EXPECT_EQ(Passed(), (std::vector<bool>{true, false, false, false}));
  ASSERT_EQ(Tester->FailList().size(), 3u);
  EXPECT_EQ(U8(Tester->FailList()[0].Actual), "the file text \"-1/4\"");
  EXPECT_EQ(U8(Tester->FailList()[1].Actual), "failure (Division by zero)");
  EXPECT_EQ(U8(Tester->FailList()[2].Actual), "no file");
}

TEST_F(SuiteRows, TheDateChaptersTablesRunUnderTheFixedClockAndGiveItBack) {
  // The table name beginning with "08" is what differs from the later run, which uses the same
  // date row under "probe.qbt".
  Tester->RunTable(ParseSuiteTable("08-probe.qbt", "integer DayOfTheYear() ⟶ 136\nreal timestamp(date()) ⟶ 43966\n"));
  EXPECT_EQ(Passed(), (std::vector<bool>{true, true}));
  EXPECT_EQ(FixedNow.load(), 0.0);
  // Elsewhere the system clock answers.
  Tester->RunTable(ParseSuiteTable("probe.qbt", "real timestamp(date()) ⟶ 43966\n"));
  // The row can pass only on the day numbered 43966, so its outcome is compared with the clock
  // instead of being expected to fail.
  EXPECT_EQ(Passed().back(), ClockDate() == 43966.0);
}
