// Find and replace, word wrap, document statistics, bracket matching and URLs at the caret.
#include <gtest/gtest.h>

#include "QBCharClass.h"
#include "TextDocFixture.h"
#include "UnicodeData.h"

namespace {

std::vector<std::pair<TPoint, TPoint>> Spans(const TTextFile& D) {
  std::vector<std::pair<TPoint, TPoint>> R;
  for (int32_t i = 0; i < D.FindCount(); ++i) R.emplace_back(D.GetFindData(i).A, D.GetFindData(i).B);
  return R;
}

using TSpans = std::vector<std::pair<TPoint, TPoint>>;

class TFindTest : public TDocTest {};

}  // namespace

TEST_F(TFindTest, TextSearchOptions) {
  struct TCase {
    std::vector<std::string> Lines;
    TFindQuery Query;
    TSpans Expected;
  };
  const TCase Cases[] = {
      {{"aaaa"}, MakeFindQuery(u"aa", false, false, false), {{{0, 0}, {2, 0}}, {{2, 0}, {4, 0}}}},
      {{"cat concat cat."}, MakeFindQuery(u"cat", false, true, false), {{{0, 0}, {3, 0}}, {{11, 0}, {14, 0}}}},
      {{"Cat cAT"}, MakeFindQuery(u"CAT", false, false, false), {{{0, 0}, {3, 0}}, {{4, 0}, {7, 0}}}},
      {{"Cat cAT cat"}, MakeFindQuery(u"cat", true, false, false), {{{8, 0}, {11, 0}}}},
      {{"xab", "cdy"}, MakeFindQuery(u"ab\\ncd", false, false, true), {{{1, 0}, {2, 1}}}},
      {{"ab", "mid", "cd"}, MakeFindQuery(u"ab\\nmid\\nc", true, false, true), {{{0, 0}, {1, 2}}}},
      {{"ab", "mid!", "cd"}, MakeFindQuery(u"ab\\nmid\\nc", true, false, true), {}},
      {{"ab", "cd"}, MakeFindQuery(u"b\\n", true, false, true), {{{1, 0}, {0, 1}}}},
      {{"ab", "cd"}, MakeFindQuery(u"ab\\ncd", true, false, false), {}},  // without Linebreak the text is literal
      {{"a\\nb"}, MakeFindQuery(u"a\\nb", true, false, false), {{{0, 0}, {4, 0}}}},
      {{"xab", "cdy"}, MakeFindQuery(u"ab\\ncd", false, true, true), {}},  // whole words: x before, y after
      {{"ab"}, MakeFindQuery(u"ab\\ncd", false, false, true), {}},           // the last line cannot continue
      {{"abc"}, MakeFindQuery(u"", false, false, false), {}},
  };
  for (const TCase& C : Cases) {
    Load(C.Lines);
    const int32_t N = Doc.Find(C.Query, false);
    EXPECT_EQ(N, static_cast<int32_t>(C.Expected.size())) << S8(C.Query.SearchString);
    EXPECT_EQ(Spans(Doc), C.Expected) << S8(C.Query.SearchString);
  }
}

TEST_F(TFindTest, CharacterClassesAndUnicodeBlocks) {
  Load({"a\u00E9\x01", "\xEF\xBF\xBF\xEF\xB7\x90z", "\xF0\x9D\x90\x80"});  // aé^A / U+FFFF U+FDD0 z / U+1D400
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(-1), false), 4);
  EXPECT_EQ(Doc.GetFindData(0).A, (TPoint{1, 0}));
  EXPECT_EQ(Doc.GetFindData(0).B, (TPoint{2, 0}));
  EXPECT_EQ(Doc.GetFindData(3).B, (TPoint{2, 2}));  // a surrogate pair is one character
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(-2), false), 1);
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(-3), false), 2);
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(1), false), 3);  // Basic Latin: a, ^A and z
  EXPECT_EQ(Doc.FindCount(), 3);

  // n means block n - 1: the last block is n = the number of blocks; one beyond finds nothing.
  const int32_t Blocks = UCD.GetBlockCount();
  const TBlockInfo Last = UCD.GetBlock(Blocks - 1);
  String Text;
  AppendCodePoint(Text, static_cast<char32_t>(Last.BlockBegin));
  Load({S8(Text + u"x")});
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(Blocks), false), 1);
  EXPECT_EQ(Doc.GetFindData(0).B, (TPoint{2, 0}));
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(Blocks + 1), false), 0);
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(-4), false), 0);

  // Control lines are never searched by class.
  Load({"\xC3\xA9"});
  Doc.SetClass(0, ControlLineClass);
  EXPECT_EQ(Doc.Find(MakeBlockFindQuery(-1), false), 0);
}

TEST_F(TFindTest, CachedResultUntilAnEdit) {
  Load({"abab"});
  int Clears = 0;
  Doc.OnFindDataClear = [&](void*) { ++Clears; };
  const TFindQuery Q = MakeFindQuery(u"ab", true, false, false);
  ASSERT_EQ(Doc.Find(Q, false), 2);
  Doc.SetChar(0, 1, u'x');  // an edit discards the stored result
  EXPECT_EQ(Clears, 1);
  EXPECT_EQ(Doc.FindCount(), 0);
  EXPECT_EQ(Doc.Find(Q, true), 1);
  EXPECT_EQ(Doc.Find(Q, false), 1);
  EXPECT_EQ(Clears, 1);
  EXPECT_TRUE(Doc.IsCharFound(3, 0));
  EXPECT_FALSE(Doc.IsCharFound(1, 0));
}

TEST_F(TFindTest, ReplaceAll) {
  Load({"one two one", "one"});
  Doc.Find(MakeFindQuery(u"one", true, false, false), false);
  int Clears = 0;
  Doc.OnFindDataClear = [&](void*) { ++Clears; };
  Caret(3, 1);
  EXPECT_EQ(Doc.ReplaceAll(u"1", false), 3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1 two 1", "1"}));
  EXPECT_EQ(Clears, 0);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 0}));
  EXPECT_EQ(Log.Changes.back().ChangeType, ctFile);
  EXPECT_TRUE(Doc.FileModified);

  // Only matches whose first and last characters lie in the selection.
  Load({"ab ab ab"});
  Doc.Find(MakeFindQuery(u"ab", true, false, false), false);
  Select(TPoint{1, 0}, TPoint{6, 0});
  EXPECT_EQ(Doc.ReplaceAll(u"XYZ", true), 1);
  EXPECT_EQ(Lines()[0], "ab XYZ ab");
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{1, 0}));
  EXPECT_FALSE(Doc.HasSelection());
  EXPECT_EQ(Log.Changes.back(), (TChangeRecord{ctLineRange, 0, 0, 0, 0}));

  // Across line breaks the replacement is made in the plain text; backslash-n becomes a break.
  Load({"xab", "cdy"});
  Doc.Find(MakeFindQuery(u"ab\\ncd", true, false, true), false);
  EXPECT_EQ(Doc.ReplaceAll(u"1\\n2\\n3", false), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"x1", "2", "3y"}));
  Load({"abc"});
  Doc.Find(MakeFindQuery(u"q\\nr", true, false, true), false);
  ClearLog();
  EXPECT_EQ(Doc.ReplaceAll(u"z", false), 0);
  EXPECT_TRUE(Doc.FileModified);  // the text is set anew even without a match

  Load({"ab"});
  Doc.Find(MakeFindQuery(u"a\\nb", true, false, true), false);
  Doc.SetSingleLine(true);
  EXPECT_REFUSED(Doc.ReplaceAll(u"x", false), InputErrors);
  Doc.SetSingleLine(false);
  Doc.EditMode = emReadOnly;
  EXPECT_REFUSED(Doc.ReplaceAll(u"x", false), ReadOnlyErrors);
}

TEST_F(TFindTest, WhereToWrap) {
  struct TCase {
    std::string Line;
    std::vector<int32_t> Breaks;
  };
  const TCase Cases[] = {
      {"aaaa bbbb cccc dddd", {10}},
      {std::string(25, 'a'), {10, 20}},
      {"aaaaaaaaaa bbb", {11}},       // the space may stand in column 10
      {"aaaaaaaaa-bbbbb", {10}},      // a hyphen in column 9 allows the break after it
      {"aaaaaaaaaa-bbb", {10}},       // but in column 10 only a space does
      {"aaaa\xC2\xA0" "bbbbbbbbbbb", {10}},  // no-break space is not a wrap point
      {"short", {}},
  };
  std::vector<int32_t> B;
  for (const TCase& C : Cases) {
    Load({C.Line});
    Doc.FindWhereToWrap(0, 10, B);
    EXPECT_EQ(B, C.Breaks) << C.Line;
  }
  Doc.FindWhereToWrap(0, 0, B);
  EXPECT_TRUE(B.empty());
  EXPECT_TRUE(Doc.IsWrappable(u'\u00AD'));
  EXPECT_FALSE(Doc.IsWrappable(u'\u2007'));
}

TEST_F(TFindTest, WordWrapRewritesLinesAndMovesBookmarks) {
  Load({"aaaa bbbb cccc dddd", "x"});
  Doc.SetClass(0, u"Out");
  Doc.AddBookmark(0, TPoint{12, 0});  // in cccc
  Doc.AddBookmark(1, TPoint{0, 1});
  Caret(3, 1);
  Doc.WordWrap(10, true, u'\u21B3');
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaa bbbb\xE2\x86\xB3", "cccc dddd", "x"}));
  EXPECT_EQ(Doc.GetClass(1), u"Out");
  EXPECT_EQ(Doc.GetBookmark(0), (TPoint{2, 1}));
  EXPECT_EQ(Doc.GetBookmark(1), (TPoint{0, 2}));
  EXPECT_EQ(Log.BookmarkMoves, 1);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 0}));
  EXPECT_TRUE(Doc.FileModified);

  // Hard wrap at the exact width, without a mark.
  Load({"abcdefg", ""});
  Doc.WordWrap(3, false, u'\0');
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def", "g", ""}));
  Doc.WordWrap(0, false, u'\0');
  EXPECT_EQ(Doc.LineCount(), 4);
  Doc.EditMode = emConsole;
  EXPECT_REFUSED(Doc.WordWrap(2, false, u'\0'), ReadOnlyErrors);
}

TEST_F(TFindTest, Statistics) {
  Load({"The the THE.", "x = 2; a/b", "", "\xE2\x80\x94" "dash \xF0\x9D\x90\x80"});
  TWordFreqDictionary Freq;
  const TFileStatistics S = Doc.GetFileStatistics({fsfCharTypes, fsfLines, fsfWords}, &Freq);
  EXPECT_EQ(S.NumLines, 4);
  EXPECT_EQ(S.NumChars, 12 + 10 + 0 + 8);
  EXPECT_EQ(S.NumDigits, 1);
  EXPECT_EQ(S.NumWhitespace, 2 + 3 + 1);
  EXPECT_EQ(S.NumPunctuation, 4);  // the full stop, the semicolon, the slash and the dash; = is a math symbol
  EXPECT_EQ(S.NumLetters, 9 + 3 + 4 + 2);  // both units of the surrogate pair count
  EXPECT_EQ(S.MaxLineLength, 12);
  ASSERT_EQ(S.LineLengthDistr.size(), 13u);
  EXPECT_EQ(S.LineLengthDistr[0], 1);
  EXPECT_DOUBLE_EQ(S.AvgLineLength, 30.0 / 4);
  // The, the, THE, x, a, b, dash, and the mathematical capital A.
  EXPECT_EQ(S.NumWords, 8);
  EXPECT_EQ(S.MaxWordLength, 4);
  ASSERT_EQ(S.WordLengthDistr.size(), 5u);
  EXPECT_EQ(S.WordLengthDistr[3], 3);
  EXPECT_EQ(S.WordLengthDistr[2], 1);
  EXPECT_DOUBLE_EQ(S.AvgWordLength, (3 * 3 + 1 * 3 + 4 + 2) / 8.0);
  ASSERT_EQ(Freq.count(u"the"), 1u);
  EXPECT_EQ(Freq[u"the"]->Count, 3);
  EXPECT_EQ(Freq[u"the"]->InNaturalCase, u"the");
  EXPECT_TRUE(Freq[u"the"]->IsLower);

  Load({"f(x)+g", "The THE"});
  TFileStatistics C = Doc.GetFileStatistics({fsfWords, fsSourceCode, fsCaseSensitive}, &Freq);
  EXPECT_EQ(C.NumWords, 5);  // f, x, g, The, THE
  EXPECT_EQ(Freq.size(), 5u);
  EXPECT_EQ(Freq[u"The"]->Count, 1);
  EXPECT_FALSE(Freq[u"The"]->IsLower);
  EXPECT_EQ(C.NumLines, 0);  // lines were not asked for
  EXPECT_TRUE(C.LineLengthDistr.empty());
}

TEST_F(TFindTest, BlockCountsAndSpecialCharacters) {
  Load({"a\xC3\xA9\x01", "\xF0\x9D\x90\x80", "\xEF\xBF\xBC\xEF\xBF\xBF" "1"});
  Doc.SetClass(2, ControlLineClass);
  const std::vector<int32_t> B = Doc.GetUnicodeBlockStatistics();
  ASSERT_EQ(B.size(), static_cast<size_t>(UCD.GetBlockCount()));
  EXPECT_EQ(B[0], 2);  // a and ^A; the control line is not counted
  EXPECT_EQ(B[1], 1);  // Latin-1 Supplement
  int32_t Total = 0;
  for (int32_t n : B) Total += n;
  EXPECT_EQ(Total, 4);  // the surrogate pair counts once
  EXPECT_EQ(Doc.GetControlCharCount(), 1);
  EXPECT_EQ(Doc.GetNoncharacterCount(), 1);  // the U+FFFF of the control line
}

TEST_F(TFindTest, MatchingBrackets) {
  Load({"f(a(b)c)", "[x", "", "y]", "(\xE2\x9D\xA8]\xE2\x9D\xA9"});
  EXPECT_EQ(Doc.MatchBracket(TPoint{1, 0}), (TPoint{7, 0}));
  EXPECT_EQ(Doc.MatchBracket(TPoint{7, 0}), (TPoint{1, 0}));
  EXPECT_EQ(Doc.MatchBracket(TPoint{3, 0}), (TPoint{5, 0}));
  EXPECT_EQ(Doc.MatchBracket(TPoint{0, 1}), (TPoint{1, 3}));  // across an empty line
  EXPECT_EQ(Doc.MatchBracket(TPoint{1, 3}), (TPoint{0, 1}));
  EXPECT_EQ(Doc.MatchBracket(TPoint{1, 4}), (TPoint{3, 4}));  // other kinds are ignored
  EXPECT_EQ(Doc.MatchBracket(TPoint{0, 4}), (TPoint{0, -1}));  // no closer
  EXPECT_EQ(Doc.MatchBracket(TPoint{0, 0}), (TPoint{0, -1}));  // not a bracket
  EXPECT_EQ(Doc.MatchBracket(TPoint{9, 9}), (TPoint{0, -1}));
}

TEST_F(TFindTest, UrlAtTheCaret) {
  Load({"see mailto:x@y.org. now", "go www.site.net", "plain words", "ab"});
  String Url;
  Caret(8, 0);
  EXPECT_TRUE(Doc.GetURLAtCaret(Url));
  EXPECT_EQ(Url, u"mailto:x@y.org.");
  Caret(3, 1);
  EXPECT_TRUE(Doc.GetURLAtCaret(Url));  // at the run's start
  EXPECT_EQ(Url, u"www.site.net");
  Caret(2, 2);
  EXPECT_FALSE(Doc.GetURLAtCaret(Url));
  EXPECT_EQ(Url, u"plain");
  Caret(5, 3);  // beyond the end of the line
  EXPECT_FALSE(Doc.GetURLAtCaret(Url));
  Load({"HTTPS://A.B"});
  Caret(11, 0);
  EXPECT_TRUE(Doc.GetURLAtCaret(Url));
}
