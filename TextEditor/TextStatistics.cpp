// Counts and distributions of characters, lines and words, characters per Unicode block, brackets and URLs.
#include <algorithm>
#include <array>

#include "QBCharClass.h"
#include "TextFile.h"
#include "UnicodeData.h"

namespace {

// Computes figures about the document's text and answers two questions about a place in it: where
// a bracket's partner is, and which address the caret stands in. The small character tests at the
// top decide the counts, the word breaks and how far an address reaches. GetFileStatistics fills
// the groups its flags ask for and, along with the word figures, a frequency dictionary if the
// caller passes one. The figures are worked out from the lines at each call.
bool IsDigitChr(char32_t c) { return IsLetterOrDigitChr(c) && !IsLetterChr(c); }
bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF; }
bool IsControlChr(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool IsWordSeparator(char32_t c, bool SourceCode) {
  // These split words in prose too, so "and/or" is two words, while "foo.bar" stays one unless
  // SourceCode is set.
  if (IsWhiteSpaceChr(c) || c == u'/' || c == 0x2014 || c == u'<' || c == u'>' || c == u'=') return true;
  if (!SourceCode) return false;
  static constexpr std::u16string_view Marks = u"!%&()*+,-./:;<=>?@[\\]{|}~";
  // The test for c < 0x80 must come before the cast: cut to 16 bits, 0x10021 would become 0x21 and
  // pass for an exclamation mark. The underscore is not among the marks, so my_name stays one
  // word.
  return (c < 0x80 && Marks.find(static_cast<char16_t>(c)) != std::u16string_view::npos) || IsMathSymbolChr(c);
}

bool IsUrlChr(char32_t c) {
  // Spaces, double quotes and angle brackets are not in the set, so an address enclosed in them
  // ends where they stand.
  static constexpr std::u16string_view Marks = u"!#$%&'()*+,-./:;=?@_~";
  return IsLetterOrDigitChr(c) || (c < 0x80 && Marks.find(static_cast<char16_t>(c)) != std::u16string_view::npos);
}

constexpr std::array<std::pair<char16_t, char16_t>, 4> BracketPairs{
    {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'\u2768', u'\u2769'}}};

}  // namespace

int32_t TTextFile::NumCharsOfType(const std::function<bool(char32_t)>& ATest) const {
  int32_t N = 0;
  for (const String& L : FLines)
    for (size_t i = 0; i < L.size(); ++i) N += ATest(CodePointAt(L, i));
  return N;
}

int32_t TTextFile::GetControlCharCount() const { return NumCharsOfType(IsControlChr); }

int32_t TTextFile::GetNoncharacterCount() const { return NumCharsOfType(IsNoncharacter); }

TFileStatistics TTextFile::GetFileStatistics(TFileStatisticsFlags AFileStatisticsFlags,
                                             TWordFreqDictionary* AWordFreqs) {
  TFileStatistics R;
  R.Flags = AFileStatisticsFlags;
  // The dictionary is emptied even when no word figures are asked for, so it never keeps entries
  // from an earlier call.
  if (AWordFreqs) AWordFreqs->clear();

  if (R.Flags.Contains(fsfCharTypes)) {
    R.NumChars = NumCharacters();
    R.NumLetters = NumCharsOfType(IsLetterChr);
    R.NumDigits = NumCharsOfType(IsDigitChr);
    R.NumWhitespace = NumCharsOfType(IsWhiteSpaceChr);
    R.NumPunctuation = NumCharsOfType(IsPunctuationChr);
  }

  if (R.Flags.Contains(fsfLines)) {
    R.NumLines = LineCount();
    R.MaxLineLength = MaxLineWidth();
    // One slot for each length from 0 to the maximum; without the + 1 the longest line would have
    // none.
    R.LineLengthDistr.assign(static_cast<size_t>(R.MaxLineLength) + 1, 0);
    for (const String& L : FLines) {
      ++R.LineLengthDistr[L.size()];
      // Each line adds its share of the mean: lengths 10 and 20 add 5 and 10, giving 15. With no
      // lines the loop does not run, so nothing is divided by zero.
      R.AvgLineLength += static_cast<double>(L.size()) / R.NumLines;
    }
  }

  if (R.Flags.Contains(fsfWords)) {
    const bool Source = R.Flags.Contains(fsSourceCode);
    const bool CaseSensitive = R.Flags.Contains(fsCaseSensitive);
    R.WordLengthDistr.assign(1024, 0);
    auto CountWord = [&](const String& Word) {
      const size_t L = Word.size();
      ++R.NumWords;
      R.MaxWordLength = std::max(R.MaxWordLength, static_cast<int32_t>(L));
      // The table starts with lengths up to 1,023 and grows for a longer word; it is cut to the
      // longest word found at the end.
      if (L >= R.WordLengthDistr.size()) R.WordLengthDistr.resize(L + 1, 0);
      ++R.WordLengthDistr[L];
      if (!AWordFreqs) return;
      const String Key = CaseSensitive ? Word : TextToLower(Word);
      auto It = AWordFreqs->find(Key);
      if (It != AWordFreqs->end()) {
        TWordFreqItem& I = *It->second;
        ++I.Count;
        // Without case sensitivity the entry keeps the first spelling met until the all-lower-case
        // one turns up: "The" and then "the" share the key "the", count 2, and are shown as "the".
        if (!CaseSensitive && !I.IsLower && Word == Key) {
          I.InNaturalCase = Word;
          I.IsLower = true;
        }
      } else {
        AWordFreqs->emplace(Key, std::make_unique<TWordFreqItem>(Word, !CaseSensitive && Word == Key, 1));
      }
    };
    for (int32_t y = 0; y < LineCount(); ++y) {
      const String& Line = GetLine(y);
      const size_t W = static_cast<size_t>(GetVirtualLineWidth(y));
      size_t i = 0;
      while (i < W) {
        while (i < W && IsWordSeparator(CodePointAt(Line, i), Source)) ++i;
        size_t e = i;
        while (e < W && !IsWordSeparator(CodePointAt(Line, e), Source)) ++e;
        // Punctuation is trimmed at both ends only, so a quoted "don't," is counted as don't, with
        // its apostrophe.
        size_t a = i, b = e;
        while (a < b && IsPunctuationChr(CodePointAt(Line, a))) ++a;
        while (b > a && IsPunctuationChr(CodePointAt(Line, b - 1))) --b;
        bool HasLetter = false;
        for (size_t k = a; k < b && !HasLetter; ++k) HasLetter = IsLetterChr(CodePointAt(Line, k));
        // A piece without a letter is no word: 2024 is passed over, 3rd is counted.
        if (HasLetter) CountWord(Line.substr(a, b - a));
        i = e;
      }
    }
    R.WordLengthDistr.resize(static_cast<size_t>(R.MaxWordLength) + 1);
    if (R.NumWords > 0) {
      double Sum = 0;
      for (size_t L = 0; L < R.WordLengthDistr.size(); ++L) Sum += static_cast<double>(L) * R.WordLengthDistr[L];
      R.AvgWordLength = Sum / R.NumWords;
    }
  }
  return R;
}

std::vector<int32_t> TTextFile::GetUnicodeBlockStatistics() const {
  const int32_t N = UCD.GetBlockCount();
  std::vector<TBlockInfo> Blocks;
  Blocks.reserve(static_cast<size_t>(N));
  for (int32_t b = 0; b < N; ++b) Blocks.push_back(UCD.GetBlock(b));
  std::vector<int32_t> R(static_cast<size_t>(N), 0);
  for (int32_t y = 0; y < LineCount(); ++y) {
    if (IsControlLine(y)) continue;
    const String& L = GetLine(y);
    // The step is the character's own number of units, so one that takes two units is counted
    // once.
    for (size_t i = 0; i < L.size(); i += CharUnitsAt(L, i)) {
      const int32_t c = static_cast<int32_t>(CodePointAt(L, i));
      for (size_t b = 0; b < Blocks.size(); ++b)
        if (Blocks[b].BlockBegin <= c && c <= Blocks[b].BlockEnd) {
          // The first block that fits gets the character; one outside all blocks is counted
          // nowhere, so the sum may be less than the number of characters.
          ++R[b];
          break;
        }
    }
  }
  return R;
}

TPoint TTextFile::MatchBracket(TPoint BracketPoint) const {
  const TPoint None{0, -1};
  const char16_t Start = GetChar(BracketPoint.Y, BracketPoint.X);
  char16_t Match = 0;
  bool Forward = false;
  for (const auto& [Open, Close] : BracketPairs) {
    if (Start == Open) {
      Match = Close;
      Forward = true;
    } else if (Start == Close) {
      Match = Open;
    }
  }
  if (!Match) return None;
  // Depth counts nested brackets of the same kind still open. In "(a(b)c)" from column 0 it rises
  // to 1 at column 2, falls to 0 at 4, and column 6 is the match. Other kinds of bracket are
  // ignored.
  int32_t Depth = 0;
  TPoint P = BracketPoint;
  for (;;) {
    if (Forward) {
      ++P.X;
      // A loop rather than a single test, so that empty lines are passed over; the backward branch
      // does the same, as an empty line gives column -1.
      while (P.X >= GetVirtualLineWidth(P.Y)) {
        if (++P.Y >= LineCount()) return None;
        P.X = 0;
      }
    } else {
      --P.X;
      while (P.X < 0) {
        if (--P.Y < 0) return None;
        P.X = GetVirtualLineWidth(P.Y) - 1;
      }
    }
    const char16_t c = GetChar(P.Y, P.X);
    if (c == Start) {
      ++Depth;
    } else if (c == Match) {
      if (Depth == 0) return P;
      --Depth;
    }
  }
}

bool TTextFile::GetURLAtCaret(String& AURL) const {
  if (!LineExists(FCaretPos.Y()) || BeyondEOL()) return false;
  const int32_t Y = FCaretPos.Y();
  const String& L = GetLine(Y);
  const size_t W = static_cast<size_t>(GetVirtualLineWidth(Y));
  size_t S = static_cast<size_t>(std::max(FCaretPos.X(), 0)), E = S;
  while (S > 0 && IsUrlChr(CodePointAt(L, S - 1))) --S;
  while (E < W && IsUrlChr(CodePointAt(L, E))) ++E;
  // AURL receives the run around the caret even when the result is false; the prefix test below
  // decides only the result.
  AURL = L.substr(S, E - S);
  // Prefixes are compared in lower case, while AURL keeps the spelling of the text.
  const String Lower = TextToLower(AURL);
  for (StringView Prefix : {u"http://", u"https://", u"ftp://", u"file:", u"gopher://", u"ws://", u"wss://",
                            u"mailto:", u"www."})
    if (Lower.compare(0, Prefix.size(), Prefix) == 0 && Lower.size() >= Prefix.size()) return true;
  return false;
}
