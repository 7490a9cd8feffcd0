// Searching a document (text, across line breaks, by character class or Unicode block) and replacing all matches.
#include <algorithm>

#include "QBCharClass.h"
#include "TextFile.h"
#include "UnicodeData.h"

namespace {

// Searches the document's lines and rewrites them, either by replacing matches or by wrapping long
// lines. A search stores its query and appends each match as a span to the shared match list; an
// identical query is answered from that list as long as it is still valid. Replacing takes no
// query of its own: it works on the spans and search string left by the last search, so a search
// has to come first, and it discards the spans once the text has changed. Wrapping rebuilds lines
// and classes side by side and carries the bookmarks along.
const String CRLF = u"\r\n";
const String BackslashN = u"\\n";

bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF; }
bool IsControlChr(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// The list grows in blocks of 4096 entries, so during a search its size exceeds the number of
// matches. FFindDataActualLength is the true count until Find trims the list.
void TTextFile::AddFindSpan(TPoint A, TPoint B) {
  if (static_cast<size_t>(FFindDataActualLength) == FFindData.size()) FFindData.resize(FFindData.size() + 4096);
  FFindData[static_cast<size_t>(FFindDataActualLength++)] = TTextSpan{A, B};
}

int32_t TTextFile::Find(const TFindQuery& AFindData, bool AInternal) {
  (void)AInternal;
  // The flag is needed besides the comparison: ReplaceAll clears it but leaves FFindQuery in
  // place, so repeating the same query after a replacement searches the new text.
  if (FFindResultValid && AFindData == FFindQuery) return FFindDataActualLength;
  FFindQuery = AFindData;
  ClearFindData();
  const TFindQuery& Q = FFindQuery;

  if (Q.UCBlock != 0) {
    // n stands for block n - 1, so the last block is n = the number of blocks.
    const int32_t Blocks = UCD.GetBlockCount();
    // Values from -3 to -1 choose the special classes tested below; a value outside the range
    // matches nothing.
    if (Q.UCBlock < -3 || Q.UCBlock > Blocks) return 0;
    char32_t Lo = 0, Hi = 0;
    if (Q.UCBlock > 0) {
      const TBlockInfo B = UCD.GetBlock(Q.UCBlock - 1);
      Lo = static_cast<char32_t>(B.BlockBegin);
      Hi = static_cast<char32_t>(B.BlockEnd);
    }
    auto InClass = [&](char32_t c) {
      switch (Q.UCBlock) {
        case -3: return IsNoncharacter(c);
        case -2: return IsControlChr(c);
        case -1: return c > 0x7F;
        default: return Lo <= c && c <= Hi;
      }
    };
    // A surrogate pair is one character: its code point decides and its span covers both units.
    for (int32_t y = 0; y < LineCount(); ++y) {
      if (IsControlLine(y)) continue;
      const String& L = GetLine(y);
      for (size_t i = 0; i < L.size();) {
        const size_t n = CharUnitsAt(L, i);
        if (InClass(CodePointAt(L, i)))
          AddFindSpan(TPoint{static_cast<int32_t>(i), y}, TPoint{static_cast<int32_t>(i + n), y});
        i += n;
      }
    }
  } else if (!Q.SearchString.empty()) {
    // Without MatchCase both needle and lines are lower-cased, so a plain comparison ignores case.
    const String Needle = Q.MatchCase ? Q.SearchString : TextToLower(Q.SearchString);
    // Working copies are lower-cased once per search.
    std::vector<String> Work;
    // A case-sensitive search reads the document's own lines through this pointer and copies
    // nothing.
    const std::vector<String>* Lines = &FLines;
    if (!Q.MatchCase) {
      Work.reserve(FLines.size());
      for (const String& L : FLines) Work.push_back(TextToLower(L));
      Lines = &Work;
    }
    auto Line = [&](int32_t y) -> const String& { return (*Lines)[static_cast<size_t>(y)]; };
    auto WordCharAt = [&](int32_t y, int32_t x) {
      const String& L = GetLine(y);
      return x >= 0 && static_cast<size_t>(x) < L.size() && IsLetterOrDigitChr(CodePointAt(L, static_cast<size_t>(x)));
    };
    // With MatchWord, a letter or digit directly before or after the match rejects it: "cat" is
    // refused in "concat" because of the "n" before it. A line's start or end counts as a word
    // boundary.
    auto Accept = [&](TPoint A, TPoint B) {
      if (Q.MatchWord) {
        if (A.X > 0 && WordCharAt(A.Y, A.X - 1)) return;
        if (B.X < GetVirtualLineWidth(B.Y) && WordCharAt(B.Y, B.X)) return;
      }
      AddFindSpan(A, B);
    };

    if (!Q.Linebreak || Needle.find(BackslashN) == String::npos) {
      for (int32_t y = 0; y < LineCount(); ++y) {
        if (ControlAware && IsControlLine(y)) continue;
        const String& L = Line(y);
        // The search resumes behind the whole match, so matches within a line don't overlap: "aa"
        // is found once in "aaa", at 0.
        for (size_t p = L.find(Needle); p != String::npos; p = L.find(Needle, p + Needle.size()))
          Accept(TPoint{static_cast<int32_t>(p), y}, TPoint{static_cast<int32_t>(p + Needle.size()), y});
      }
    } else {
      // The needle is cut at each backslash-n pair. For "end\nbegin" a line must end in "end" and
      // the next must start with "begin"; parts in between must equal whole lines.
      std::vector<String> Parts;
      SplitLines(Needle, BackslashN, Parts);
      const int32_t K = static_cast<int32_t>(Parts.size());
      for (int32_t y = 0; y + K - 1 < LineCount(); ++y) {
        if (IsControlLine(y)) continue;
        const String& First = Line(y);
        // The length test comes first because the subtraction would wrap around on a line shorter
        // than the part.
        if (First.size() < Parts[0].size() || First.compare(First.size() - Parts[0].size(), Parts[0].size(), Parts[0]) != 0)
          continue;
        bool Ok = true;
        for (int32_t j = 1; j < K && Ok; ++j) {
          const int32_t Y = y + j;
          const String& P = Parts[static_cast<size_t>(j)];
          if (IsControlLine(Y))
            Ok = false;
          else if (j < K - 1)
            Ok = Line(Y) == P;
          else
            Ok = Line(Y).compare(0, P.size(), P) == 0 && Line(Y).size() >= P.size();
        }
        if (!Ok) continue;
        Accept(TPoint{GetPhysicalLineWidth(y) - static_cast<int32_t>(Parts[0].size()), y},
               TPoint{static_cast<int32_t>(Parts.back().size()), y + K - 1});
      }
    }
  }
  FFindData.resize(static_cast<size_t>(FFindDataActualLength));
  FFindResultValid = true;
  return FFindDataActualLength;
}

int32_t TTextFile::ReplaceAll(const String& ReplaceText, bool SelOnly) {
  if (EditMode == emReadOnly) ReadOnlyError();
  if (FSingleLine && FFindQuery.Linebreak) InputError();
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  const TSelectionType T = FCaretPos.SelectionType();
  std::vector<TTextSpan> Matches(FFindData.begin(), FFindData.begin() + FFindDataActualLength);
  if (SelOnly) {
    // B is exclusive, so the selection test needs the position before it. When B is at column 0,
    // that is the end of the line above.
    auto Last = [this](const TTextSpan& M) {
      if (M.B.X > 0) return TPoint{M.B.X - 1, M.B.Y};
      return TPoint{GetVirtualLineWidth(std::max(M.B.Y - 1, 0)), M.B.Y - 1};
    };
    std::erase_if(Matches, [&](const TTextSpan& M) {
      return !IsCharInRgn(M.A, T, F, S) || !IsCharInRgn(Last(M), T, F, S);
    });
  }
  // The length also fits matches across lines, since backslash and n in the search string take two
  // characters, as CR LF does.
  const size_t Len = FFindQuery.SearchString.size();
  const int32_t Count = static_cast<int32_t>(Matches.size());
  // The matches go without OnFindDataClear.
  auto DropFindData = [this] {
    FFindData.clear();
    FFindDataActualLength = 0;
    FFindResultValid = false;
  };

  if (FFindQuery.Linebreak) {
    String With = ReplaceText;
    for (size_t p = With.find(BackslashN); p != String::npos; p = With.find(BackslashN, p + 2)) With.replace(p, 2, CRLF);
    String Text = GetPlainText();
    for (auto It = Matches.rbegin(); It != Matches.rend(); ++It) {
      const size_t At = static_cast<size_t>(GetPhysicalPhysicalIndexOfPoint(It->A));
      if (At <= Text.size()) Text.replace(At, Len, With);
    }
    DropFindData();
    SetPlainText(Text);
  } else {
    // Going from the last match to the first keeps the columns of the matches still to be replaced
    // valid when the replacement has another length.
    for (auto It = Matches.rbegin(); It != Matches.rend(); ++It) {
      String& L = LineRef(It->A.Y);
      const size_t At = static_cast<size_t>(It->A.X);
      if (At <= L.size()) L.replace(At, Len, ReplaceText);
    }
    DropFindData();
  }
  if (Count == 0) return 0;
  if (FFindQuery.Linebreak) LineChange();
  if (SelOnly) {
    FCaretPos.SetPoint(F, false);
    Change(ctLineRange, F.Y, S.Y);
  } else {
    Change(ctFile);
    FCaretPos.SetPoint(0, 0, false);
  }
  MarkChange();
  return Count;
}

// Collects the columns where new segments start. With "hello world foo", a MaxLength of 8 and the
// space in WrapAt, the scan goes back from 8 to the space at 5 and breaks at 6, then from 14 to
// the space at 11 and breaks at 12; the remaining 3 characters fit.
void TTextFile::FindWhereToWrap(int32_t ALineIndex, int32_t MaxLength, std::vector<int32_t>& AWrapList) const {
  AWrapList.clear();
  if (MaxLength <= 0) return;
  const int64_t W = GetVirtualLineWidth(ALineIndex);
  int64_t Start = 0;
  while (Start + MaxLength < W) {
    // Used when no wrap character turns up: the segment is cut at exactly MaxLength.
    int64_t Break = Start + MaxLength;
    for (int64_t c = Start + MaxLength; c >= Start + 1; --c) {
      const char16_t Ch = UnsafeGetChar(ALineIndex, static_cast<int32_t>(c));
      // Just past the limit only a space will do, because WordWrap trims it from the segment's
      // end; another wrap character there would make the line too long.
      if (c == Start + MaxLength ? Ch == u' ' : IsWrappable(Ch)) {
        Break = c + 1;
        break;
      }
    }
    AWrapList.push_back(static_cast<int32_t>(Break));
    Start = Break;
  }
}

void TTextFile::WordWrap(int32_t ALineLength, bool ANice, char16_t AChr) {
  RequireTextMode();
  if (ALineLength <= 0) return;
  std::vector<String> Lines, Classes;
  bool Moved = false;
  std::vector<int32_t> Breaks;
  for (int32_t i = 0; i < LineCount(); ++i) {
    const String& L = GetLine(i);
    if (ANice) {
      FindWhereToWrap(i, ALineLength, Breaks);
    } else {
      Breaks.clear();
      const int32_t W = GetVirtualLineWidth(i);
      // The 64-bit counter can't overflow when a large ALineLength is added. A width of 10 and a
      // length of 4 give breaks at 4 and 8; a line of exactly ALineLength stays whole.
      for (int64_t b = ALineLength; b < W; b += ALineLength) Breaks.push_back(static_cast<int32_t>(b));
    }
    const int32_t Y = static_cast<int32_t>(Lines.size());
    if (Breaks.empty()) {
      Lines.push_back(L);
      Classes.push_back(GetClass(i));
      continue;
    }
    size_t From = 0;
    for (size_t k = 0; k <= Breaks.size(); ++k) {
      const size_t To = k < Breaks.size() ? std::min(static_cast<size_t>(Breaks[k]), L.size()) : L.size();
      String Seg = L.substr(std::min(From, L.size()), To > From ? To - From : 0);
      if (k < Breaks.size()) {
        while (!Seg.empty() && Seg.back() <= u' ') Seg.pop_back();
        // Added after trimming, so AChr can make a segment one character longer than the limit; 0
        // adds nothing.
        if (AChr != 0) Seg.push_back(AChr);
      }
      Lines.push_back(std::move(Seg));
      Classes.push_back(GetClass(i));
      From = To;
    }
    // Bookmarks follow their text: each break splits the segment line as Return would.
    int32_t Prev = 0;
    // Earlier lines' breaks have already moved later bookmarks down, so those of this line are at
    // row Y. With breaks at 6 and 12, a bookmark in column 9 moves to column 3 of the next row,
    // and the second break, again 6 columns on, leaves it there.
    for (size_t k = 0; k < Breaks.size(); ++k) {
      const TPoint P{Breaks[k] - Prev, Y + static_cast<int32_t>(k)};
      for (auto& B : FBookmarks.Points) {
        if (B == TPoint{-1, -1}) continue;
        if (B.Y == P.Y && B.X >= P.X) {
          B = TPoint{B.X - P.X, B.Y + 1};
          Moved = true;
        } else if (B.Y > P.Y) {
          ++B.Y;
          Moved = true;
        }
      }
      Prev = Breaks[k];
    }
  }
  FLines = std::move(Lines);
  FClasses = std::move(Classes);
  LineChange();
  Change(ctFile);
  FCaretPos.SetPoint(0, 0, false);
  MarkChange();
  if (Moved) BookmarksMoved();
}
