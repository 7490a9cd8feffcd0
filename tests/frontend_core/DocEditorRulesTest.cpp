// The documentation editor's rules without a window: the preview's width, list-line topics, the coverage text and
// the chord table.
#include <gtest/gtest.h>

#include "DocEditorRules.h"

namespace {

// Checks the editor's rules as plain functions from values to values, mostly with tables of inputs
// and expected results. Texts are compared whole, so a changed space, decimal or full stop fails a
// row.
TEST(DocEditorRules, ThePreviewTakesHalfOfTheRest) {
  // (1000 − 300 − 6 − 6) / 2 is 344; one pixel more gives 344.5, which is cut to 344.
  EXPECT_EQ(PreviewWidth(1000, 300, 6, 6), 344);
  EXPECT_EQ(PreviewWidth(1001, 300, 6, 6), 344);
  // Truncated toward zero, without a bound.
  EXPECT_EQ(PreviewWidth(300, 300, 6, 7), -6);
}

TEST(DocEditorRules, TheTopicOfAListLine) {
  // The topic ends before the first parenthesis and is then trimmed: " a b \t(x) (y)" gives "a b",
  // with its inner space kept. A line without a parenthesis is the topic as a whole.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"sin (function)", u"sin"}, {u"+ (operator)", u"+"}, {u"Quorbex", u"Quorbex"},
      {u" a b \t(x) (y)", u"a b"}, {u"(operator)", u""},   {u"", u""}};
  for (const auto& [line, topic] : cases) EXPECT_EQ(TopicOfListLine(line), topic) << Utf16ToUtf8(line);
}

TEST(DocEditorRules, CoverageRoundsHalvesAwayFromZero) {
  // 1 of 16 is 6.25%, which tells the rounding apart: away from zero gives 6.3, to even 6.2. Whole
  // percentages show no decimal, and zero lines give 0% instead of a division by zero.
  const struct {
    int32_t Lines, Documented;
    const char16_t* Text;
  } cases[] = {{3, 1, u"3 identifier(s); 33.3% documented."}, {8, 1, u"8 identifier(s); 12.5% documented."},
               {16, 1, u"16 identifier(s); 6.3% documented."}, {7, 7, u"7 identifier(s); 100% documented."},
               {5, 0, u"5 identifier(s); 0% documented."},     {0, 0, u"0 identifier(s); 0% documented."},
               {2000, 1, u"2000 identifier(s); 0.1% documented."}};
  for (const auto& c : cases) EXPECT_EQ(CoverageText(c.Lines, c.Documented), c.Text) << c.Lines << ' ' << c.Documented;
}

TEST(DocEditorRules, TheChords) {
  // Codes without a chord: below 3, above 24 and the gaps.
  for (char16_t code : {0, 1, 2, 7, 8, 10, 11, 13, 16, 17, 18, 23, 25, 26})
    EXPECT_FALSE(DocChordOf(code)) << int(code);
  const struct {
    char16_t Code;
    TDocChord::TKind Kind;
    const char16_t *Before, *After;
  } cases[] = {{3, TDocChord::ckSurround, u"\u2308", u"\u2309"}, {4, TDocChord::ckSpaced, u"\u2227", nullptr},
               {5, TDocChord::ckSurround, u"\u2768", u"\u2769"}, {6, TDocChord::ckSurround, u"\u230A", u"\u230B"},
               {9, TDocChord::ckSpaced, u"\u2229", nullptr},     {12, TDocChord::ckSurround, u"'(", u")"},
               {14, TDocChord::ckPlain, u"\u00AC", nullptr},     {15, TDocChord::ckSpaced, u"\u2228", nullptr},
               {19, TDocChord::ckSurround, u"{", u"}"},          {20, TDocChord::ckSpaced, u"\u21A6", nullptr},
               {21, TDocChord::ckSpaced, u"\u222A", nullptr},    {22, TDocChord::ckSurround, u"\u2768", u"\u2769"},
               {24, TDocChord::ckSpaced, u"\u22BB", nullptr}};
  for (const auto& c : cases) {
    const auto chord = DocChordOf(c.Code);
    // Stops the test on a missing chord, since the next lines dereference it.
    ASSERT_TRUE(chord) << int(c.Code);
    EXPECT_EQ(chord->Kind, c.Kind) << int(c.Code);
    EXPECT_EQ(String(chord->Before), c.Before) << int(c.Code);
    // A null After marks a row whose chord is not a surrounding pair; its After field is left
    // unchecked.
    if (c.After) EXPECT_EQ(String(chord->After), c.After) << int(c.Code);
  }
}

}  // namespace
