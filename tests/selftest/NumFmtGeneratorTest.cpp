// The number-format generator's expansion and the digit grouping of expected texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "QBTestSupport.h"
#include "SelfTest.h"

namespace {

std::string U8(const String& s) {
  return Utf16ToUtf8(s);
}

const TNumFmtCase* FindCase(const std::vector<TNumFmtCase>& ACases, const String& AExpr) {
  auto it = std::find_if(ACases.begin(), ACases.end(), [&](const TNumFmtCase& c) { return c.Expr == AExpr; });
  return it == ACases.end() ? nullptr : &*it;
}

}  // namespace

TEST(NumFmtGenerator, WorkedExampleOfFiveInScientificNotation) {
  const auto cases = ExpandNumFmt(u"5", 3, 5, {u"5", u"5.0000E0"});
  ASSERT_FALSE(cases.empty());
  // First pass: no grouping, positive, default exponent style, the format applied; the integer form comes first.
  EXPECT_EQ(U8(cases[0].Expr), "(SetNumberFormat(5, \"scientific\")) \\ 5");
  EXPECT_EQ(U8(cases[0].Expected), "5");
  EXPECT_EQ(U8(cases[2].Expr), "(SetNumberFormat(RealNumber(5), \"scientific\")) \\ 5");
  EXPECT_EQ(U8(cases[2].Expected), "5.0000⋅10^0");

  const TNumFmtCase* grouped = FindCase(
      cases, u"SetDigitGrouping(SetPrettyExp((SetNumberFormat(RealNumber(-5), \"scientific\")) \\ 5, false), 3)");
  ASSERT_NE(grouped, nullptr);
  EXPECT_EQ(U8(grouped->Expected), "−5.000\u20070E+0");
  // Four forms (integer, fraction, real, complex) in each of 7 × 2 × 3 passes.
  EXPECT_EQ(cases.size(), 4u * 42u);
}

TEST(NumFmtGenerator, DefaultFormatAlsoRunsWithoutFormatCall) {
  // The fraction form needs the format call; the other three run in both wrap passes.
  const auto cases = ExpandNumFmt(u"0", 0, -1, {u"0"});
  EXPECT_EQ(cases.size(), 42u * 7u);
  EXPECT_NE(FindCase(cases, u"RealNumber(0)"), nullptr);
  EXPECT_NE(FindCase(cases, u"SetNumberFormat(ToFraction(-0), \"default\")"), nullptr);
  EXPECT_EQ(FindCase(cases, u"ToFraction(0)"), nullptr);
  // A zero never shows a sign.
  for (const auto& c : cases) EXPECT_EQ(U8(c.Expected), "0") << U8(c.Expr);
}

TEST(NumFmtGenerator, EntriesRepeatSkipAndDeclareNonIntegers) {
  // "!": no integer form; "*": no complex form; the fraction form repeats nothing it was not given.
  const auto cases = ExpandNumFmt(u"2/100000000", 2, 50,
                                  {u"!", u"0.00000002000000000000000000000000000000000000000000", u"*"});
  EXPECT_EQ(cases.size(), 42u * 1u);
  for (const auto& c : cases) EXPECT_NE(U8(c.Expr).find("ToFraction("), std::string::npos) << U8(c.Expr);
  const TNumFmtCase* negative = FindCase(cases, u"(SetNumberFormat(ToFraction(-2/100000000), \"fixed\")) \\ 50");
  ASSERT_NE(negative, nullptr);
  EXPECT_EQ(U8(negative->Expected), "−0.00000002000000000000000000000000000000000000000000");

  // Four entries, the last for the complex form; E notation of a negative exponent.
  const auto sci = ExpandNumFmt(u"0.00009", 1, 1, {u"!", u"9/100000", u"9E-5"});
  const TNumFmtCase* e =
      FindCase(sci, u"SetPrettyExp((SetNumberFormat(ComplexNumber(0.00009), \"fraction\")) \\ 1, false)");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(U8(e->Expected), "9E−5");
  const TNumFmtCase* fraction =
      FindCase(sci, u"SetDigitGrouping((SetNumberFormat(ToFraction(-0.00009), \"fraction\")) \\ 1, 2)");
  ASSERT_NE(fraction, nullptr);
  EXPECT_EQ(U8(fraction->Expected), "−9/10\u200700\u200700");
}

TEST(NumFmtGenerator, DataErrorsStopTheRun) {
  EXPECT_EQ(MessageText([] { ExpandNumFmt(u"1", 0, -1, {u"1", u"1", u"1", u"1", u"1"}); }),
            "TSelfTester.TestNumFmt: Incorrect array length.");
  EXPECT_EQ(MessageText([] { ExpandNumFmt(u"1.5", 0, -1, {u"1.5"}); }),
            "TSelfTester.TestNumFmt: Cannot convert \"1.5\" to an integer.");
}

TEST(NumFmtGenerator, GroupingOfExpectedTexts) {
  struct {
    const char16_t* Text;
    int32_t Group;
    const char* Expected;
  } const rows[] = {
      {u"123456789", 4, "1\u20072345\u20076789"},
      {u"123456.123456", 5, "1\u200723456.12345\u20076"},
      {u"1.23456123456⋅10^20", 5, "1.23456\u200712345\u20076⋅10^20"},
      {u"−1234.5E+7", 3, "−1\u2007234.5E+7"},
      {u"12/3456", 2, "12/34\u200756"},
      {u"123", 0, "123"},
      {u"123", -1, "123"},
  };
  for (const auto& r : rows) EXPECT_EQ(U8(GroupDigitsOfText(r.Text, r.Group)), r.Expected) << U8(r.Text);
}
