// Recognising number and string literals line by line and answering per-character classes from the events.
#include "Quorbex3FormattingProcessor.h"

#include <algorithm>

#include "QBCharClass.h"
#include "QBException.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The typographic minus U+2212 counts as a sign beside the ASCII one.
bool IsSign(char16_t c) { return c == u'+' || c == u'-' || c == u'\u2212'; }

}  // namespace

void TQuorbex3FormattingProcessor::Assign(const TPersistent* Source) {
  if (auto* S = dynamic_cast<const TQuorbex3FormattingProcessor*>(Source)) {
    FNumberColor = S->FNumberColor;
    FStringColor = S->FStringColor;
    Changed();
    return;
  }
  TFormattingProcessor::Assign(Source);
}

void TQuorbex3FormattingProcessor::SetNumberColor(TColor Value) {
  if (Value == FNumberColor) return;
  FNumberColor = Value;
  Changed();
}

void TQuorbex3FormattingProcessor::SetStringColor(TColor Value) {
  if (Value == FStringColor) return;
  FStringColor = Value;
  Changed();
}

void TQuorbex3FormattingProcessor::ApplyColorScheme(const TColorScheme& AColorScheme) {
  FNumberColor = AColorScheme.Accent1;
  FStringColor = AColorScheme.Accent1;
  Changed();
}

// Rebuilds the event lists from line R on and returns the last line rebuilt. Each list starts with
// a pair of key -1 and the state at the line's start, followed by the columns where a literal
// begins or ends. ALast is the last line whose text changed; a negative value rules out stopping
// early.
int32_t TQuorbex3FormattingProcessor::Reparse(int32_t R, int32_t ALast) {
  const int32_t N = static_cast<int32_t>(FChrEvents.size());
  // A start beyond the known lists falls back to the last one, since a line's opening state
  // depends on the line above it.
  const int32_t S = (N == 0 || R < 0) ? 0 : std::min(R, N - 1);
  bool InNumber = false, InString = false;
  if (S >= 1) {
    const TLineEvents& Head = FChrEvents[static_cast<size_t>(S)];
    if (Head.empty() || Head.front().first != -1) throw Exception(u"Invalid syntax cache.");
    InNumber = Head.front().second == ceNumberBegin;
    InString = Head.front().second == ceStringBegin;
  }
  bool SkipNext = false;
  char16_t Prev = 0;
  const int32_t LC = LineCount();
  // The lists below the changed lines belong to their lines only while the count is the one they were built for.
  const bool aligned = ALast >= 0 && LC == FParsedLineCount;
  FParsedLineCount = LC;
  int32_t L = S;
  for (; L < LC; ++L) {
    const TChrEvent head = InString ? ceStringBegin : (InNumber ? ceNumberBegin : ceDefault);
    if (aligned && L > ALast && L < static_cast<int32_t>(FChrEvents.size())) {
      const TLineEvents& Old = FChrEvents[static_cast<size_t>(L)];
      if (!Old.empty() && Old.front().first == -1 && Old.front().second == head) break;
    }
    // Adding one list is enough, because S lies within the known lists or is 0 and L grows by one.
    if (L >= static_cast<int32_t>(FChrEvents.size())) FChrEvents.emplace_back();
    TLineEvents& E = FChrEvents[static_cast<size_t>(L)];
    E.clear();
    E.emplace_back(-1, head);
    const int32_t W = LineWidth(L);
    for (int32_t i = 0; i < W; ++i) {
      // Skips the second quote of a doubled pair; the flag is set only when that quote is on the
      // same line, so it does not leak into the next.
      if (SkipNext) {
        SkipNext = false;
        continue;
      }
      const char16_t Ch = CharAt(L, i);
      const bool HasNext = i + 1 < W;
      if (InString) {
        if (Ch == u'"' && HasNext && CharAt(L, i + 1) == u'"') {
          SkipNext = true;  // a doubled quote is a quote inside the string
        } else if (Ch == u'"') {
          E.emplace_back(i + 1, ceStringEnd);  // the closing quote is still string
          InString = false;
        }
      } else if (InNumber) {
        bool GoesOn = IsAsciiLetter(Ch) || IsAsciiDigit(Ch) || Ch == u'.' || Ch == u'#' || IsSign(Ch);
        // A sign continues a number only right after an "e": "1e-5" is one number, whereas "1-5"
        // ends at column 1 and a new number begins at column 2.
        if (IsSign(Ch) && Prev != u'e' && Prev != u'E') GoesOn = false;
        // A "#" needs a letter or digit behind it, so "16#FF" is one number but "16# " ends before
        // the "#".
        if (Ch == u'#' && !(HasNext && (IsAsciiLetter(CharAt(L, i + 1)) || IsAsciiDigit(CharAt(L, i + 1)))))
          GoesOn = false;
        if (!GoesOn) {
          E.emplace_back(i, ceNumberEnd);
          InNumber = false;
        }
      } else if (Ch == u'"') {
        E.emplace_back(i, ceStringBegin);
        InString = true;
      } else if ((IsAsciiDigit(Ch) && (i == 0 || !IsLetterOrDigitChr(CharAt(L, i - 1)))) ||
                 (Ch == u'.' && HasNext && IsAsciiDigit(CharAt(L, i + 1)))) {
        // A digit directly after a letter or digit does not start a number, so "x1" stays plain;
        // ".5" starts at the point.
        E.emplace_back(i, ceNumberBegin);
        InNumber = true;
      }
      Prev = Ch;
    }
    // Numbers end with their line, whereas InString is kept and becomes the head of the next one.
    if (InNumber) {
      E.emplace_back(W, ceNumberEnd);
      InNumber = false;
    }
  }
  // L is the first line not rebuilt. The maximum covers a loop that did not run, as with an empty
  // document.
  return std::max(L - 1, S);
}

TChangeRecord TQuorbex3FormattingProcessor::FileChangeNotification(TChangeType ChangeType, int32_t Data1, int32_t Data2,
                                                                   int32_t Data3, int32_t) {
  TChangeRecord R;
  switch (ChangeType) {
    case ctFile:
      Reparse(0);
      R.ChangeType = ctFile;
      break;
    // Only the changed lines and those after them whose state at their start changed colour anew.
    case ctLineRange:
    case ctBlock:
      // The reported range can reach below Data2, because a quote opened or closed there recolours
      // later lines.
      R = TChangeRecord{ctLineRange, Data1, Reparse(Data1, std::max(Data1, Data2)), 0, 0};
      break;
    case ctLine:
    case ctLineFrom:
    case ctChar: {
      const int32_t last = Reparse(Data1, Data1);
      // Colours run left to right: on the changed line alone, only the cells from the change on may change.
      if (last == Data1 && ChangeType != ctLine) R = TChangeRecord{ctLineFrom, Data1, Data2, 0, 0};
      else R = TChangeRecord{ctLineRange, Data1, last, 0, 0};
      break;
    }
    case ctTwoChars: {
      // The two characters may come in either order, so parsing starts at the upper line and must
      // not stop before the lower.
      const int32_t F = std::min(Data1, Data3);
      R = TChangeRecord{ctLineRange, F, Reparse(F, std::max(Data1, Data3)), 0, 0};
      break;
    }
    default: break;
  }
  return R;
}

int32_t TQuorbex3FormattingProcessor::GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t) {
  const int32_t LC = LineCount();
  if (ALineIndex < 0 || ALineIndex > LC - 1) return 0;
  // Builds the lists on demand if a query comes before a notification has done so; the second
  // check protects the indexing below.
  if (static_cast<int32_t>(FChrEvents.size()) < LC) {
    Reparse(0);
    if (static_cast<int32_t>(FChrEvents.size()) < LC) throw Exception(u"Reparse failed.");
  }
  bool Number = false, Str = false;
  // Replays the events up to and including ACol, relying on their ascending columns. In "x 12 y" a
  // number begins at 2 and ends at 4, so columns 2 and 3 get class 1 and column 4 gets 0.
  for (const auto& [Key, Event] : FChrEvents[static_cast<size_t>(ALineIndex)]) {
    if (Key > ACol) break;
    switch (Event) {
      case ceNumberBegin: Number = true; break;
      case ceNumberEnd: Number = false; break;
      case ceStringBegin: Str = true; break;
      case ceStringEnd: Str = false; break;
      default: break;
    }
  }
  return Str ? 2 : (Number ? 1 : 0);
}

void TQuorbex3FormattingProcessor::GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar,
                                                 TFontRecord& AFontRecord) {
  switch (GetCharCSSClass(ALineIndex, ACol, AChar)) {
    case 1: AFontRecord.Color = FNumberColor; break;
    case 2: AFontRecord.Color = FStringColor; break;
    default: break;
  }
}

TCSSRules TQuorbex3FormattingProcessor::GetCSSRules() {
  // The order has to match the classes 0, 1 and 2 from GetCharCSSClass.
  return {MakeCSSRule(u"default", {}),
          MakeCSSRule(u"number", {MakeCSSDeclaration(u"color", ColorToCSS(FNumberColor))}),
          MakeCSSRule(u"string", {MakeCSSDeclaration(u"color", ColorToCSS(FStringColor))})};
}
