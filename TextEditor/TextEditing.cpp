// Typing, insertion, deletion, splitting and joining of lines, several carets and the clipboard.
#include <algorithm>
#include <climits>

#include "TextClipboard.h"
#include "TextFile.h"
#include "TextLines.h"

namespace {

// Changes the document's text at the caret, the selection or a list of carets. The usual path is
// to check that editing is allowed, clear the selection, read the caret, alter the raw lines, set
// the caret and then report through Change and MarkChange. Methods that add or remove lines also
// call LineChange before that report. Pasting runs through InsertText or InsertTextAsBlock, and
// cutting through ClearSelection. The checks rely on InputError and ReadOnlyError not returning.
const String CRLF = u"\r\n";

// Turns a column into an index that substr and erase accept: for a line of 4 characters, 9 becomes
// 4 and -1 becomes 0.
size_t Clip(int32_t X, const String& S) { return static_cast<size_t>(std::clamp(X, 0, static_cast<int32_t>(S.size()))); }

// Puts Text at column X of Line, padding virtual space with spaces.
void PutAt(String& Line, int32_t X, StringView Text) {
  // X must not be negative. With "ab" and X = 5, three spaces are added first, so Text starts
  // exactly at column 5.
  if (X > static_cast<int32_t>(Line.size())) Line.append(static_cast<size_t>(X) - Line.size(), u' ');
  Line.insert(static_cast<size_t>(X), Text);
}

}  // namespace

void TTextFile::InsertChar(char16_t AChar, bool Overwrite) {
  CheckEditable(FCaretPos.Y());
  // Clearing moves the caret to the start of the selection, so the column is read after it.
  if (HasSelection()) ClearSelection();
  const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
  if (ControlAware && IsControlLine(Y)) InputError();
  const int32_t W = GetVirtualLineWidth(Y);
  String& L = LineRef(Y);
  if (X == W && X == static_cast<int32_t>(L.size())) {
    L.push_back(AChar);
    FCaretPos.SetX(X + 1, false);
    Change(ctChar, Y, X);
  } else {
    // Overwriting leaves out the character under the caret: in "abc" at column 1, Z gives "aZc",
    // and when inserting, "aZbc".
    String Rest = X < static_cast<int32_t>(L.size()) ? L.substr(static_cast<size_t>(X) + (Overwrite ? 1 : 0)) : String();
    L = L.substr(0, Clip(X, L)) + GapFill(Y, X) + AChar + Rest;
    FCaretPos.SetX(X + 1, false);
    // From virtual space the filled gap is new as well, so the change starts at the old end of the
    // line.
    Change(ctLineFrom, Y, std::min(W, X));
  }
  BmShift(Y, X, 1);
  MarkChange();
}

void TTextFile::InsertText(StringView AText) {
  const bool MultiLine = AText.find(CRLF) != StringView::npos;
  // A single-line document takes the text up to the first line break and drops the rest.
  if (MultiLine && FSingleLine) return InsertText(AText.substr(0, AText.find(CRLF)));
  if (EditMode == emReadOnly || (EditMode == emConsole && (MultiLine || !AtLastLine()))) ReadOnlyError();
  if (ControlAware && IsControlLine(FCaretPos.Y())) InputError();
  // Both are read now because ClearSelection below removes what they describe.
  const bool HadSelection = HasSelection(), SelectionSpannedLines = HadSelection && SelectionIsMultiline();
  LockVisualUpdates();
  // Updates must be unlocked exactly once: before the changes are reported, or in the handler if
  // something failed earlier. The flag keeps a failure inside Change from unlocking a second time.
  bool Unlocked = false;
  auto Unlock = [&] {
    Unlocked = true;
    UnlockVisualUpdates();
  };
  try {
    if (HadSelection) ClearSelection();
    const TPoint P = FCaretPos.Data();
    const int32_t Y = P.Y, X = P.X;
    if (MultiLine) {
      // At column 2 of "abcd", the text "x", "y", "z" on three lines gives N = 2, Head "abx" and
      // Rest "cd". The lines become "abx", "y" and "zcd", with the caret after the z.
      std::vector<String> Parts;
      SplitLines(AText, CRLF, Parts);
      const auto N = static_cast<int32_t>(Parts.size()) - 1;
      String& L = LineRef(Y);
      // Both halves are copied before InsertRawLines, which may move the lines in memory; L is not
      // used after it and LineRef is asked again.
      const String Rest = L.substr(Clip(X, L));
      const String Head = L.substr(0, Clip(X, L)) + GapFill(Y, X) + Parts[0];
      InsertRawLines(Y + 1, N);
      LineRef(Y) = Head;
      for (int32_t i = 1; i < N; ++i) LineRef(Y + i) = Parts[static_cast<size_t>(i)];
      LineRef(Y + N) = Parts.back() + Rest;
      LineChange();
      const TPoint Q{static_cast<int32_t>(Parts.back().size()), Y + N};
      FCaretPos.SetPoint(Q, false);
      BmRegionMove(P, Q);
      Unlock();
      Change(ctLineRange, Y, LastIndex());
      if (SelectionSpannedLines) Change(ctPostFile, 100);
    } else {
      const int32_t W = GetVirtualLineWidth(Y);
      const auto Len = static_cast<int32_t>(AText.size());
      BmShift(Y, X, Len);
      PutAt(LineRef(Y), X, AText);
      FCaretPos.SetX(X + Len, false);
      Unlock();
      // Clearing a selection over several lines has moved up the lines below, so the report covers
      // them too, not just this line.
      if (SelectionSpannedLines) {
        Change(ctLineRange, Y, LastIndex());
        Change(ctPostFile, 100);
      } else {
        Change(ctLineFrom, Y, std::min(W, X));
      }
    }
    MarkChange();
  } catch (...) {
    if (!Unlocked) UnlockVisualUpdates();
    throw;
  }
}

// Lays the rows over the text from the caret's column down, replacing what is there rather than
// pushing it right: "XY" at column 2 of "abcdef" gives "abXYef". Short lines are filled with
// spaces and missing lines are appended.
void TTextFile::InsertTextAsBlock(StringView AText) {
  if (FSingleLine && AText.find(CRLF) != StringView::npos) InputError();
  RequireTextMode();
  if (HasSelection()) ClearSelection();
  std::vector<String> Rows;
  SplitLines(AText, CRLF, Rows);
  const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
  const auto N = static_cast<int32_t>(Rows.size());
  // The target lines are checked before the first row is written, so a control line further down
  // cannot leave half a block behind. Lines past the end are yet to be added and need no check.
  if (ControlAware)
    for (int32_t i = 0; i < N && LineExists(Y + i); ++i)
      if (IsControlLine(Y + i)) InputError();
  const bool Appended = Y + N - 1 > LastIndex();
  while (Y + N - 1 > LastIndex()) InsertRawLines(LineCount(), 1);
  int32_t Longest = 0;
  for (int32_t i = 0; i < N; ++i) {
    const String& Row = Rows[static_cast<size_t>(i)];
    String& L = LineRef(Y + i);
    const size_t End = static_cast<size_t>(X) + Row.size();
    if (L.size() < End) L.resize(End, u' ');
    L.replace(static_cast<size_t>(X), Row.size(), Row);
    Longest = std::max(Longest, static_cast<int32_t>(Row.size()));
  }
  if (Appended) LineChange();
  Change(ctBlock, Y, Y + N - 1, X, X + Longest);
  MarkChange();
}

void TTextFile::Backspace(bool Word) {
  CheckEditable(FCaretPos.Y());
  if (HasSelection()) return ClearSelection();
  const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
  if (X == 0 && Y == 0) InputError();
  // On a control line, columns past 1 just step left, column 1 removes the control, and column 0
  // removes the line above if that is empty.
  if (ControlAware && IsControlLine(Y)) {
    if (X > 1) return FCaretPos.SetX(X - 1, false);
    if (X == 1) {
      DeleteControlAtLine(Y);
      FCaretPos.SetX(0, false);
      Change(ctLine, Y);
      return MarkChange();
    }
    if (!LineIsEmpty(Y - 1)) InputError();
    RemoveRawLines(Y - 1, 1);
    BmJoin(Y - 1, 1);
    LineChange();
    FCaretPos.SetPoint(0, Y - 1, false);
    Change(ctLineRange, Y - 1, LastIndex(), 0);
    Change(ctPostFile, 1);
    return MarkChange();
  }
  if (EditMode == emConsole && X == 0) return;
  // Text cannot be joined to a control line; an empty line can, since it adds nothing to it.
  if (ControlAware && X == 0 && IsControlLine(Y - 1) && !LineIsEmpty(Y)) InputError();
  if (X > 0) {
    const int32_t C = Word ? PrevWordBoundary() : X - 1, D = X - C;
    String& L = LineRef(Y);
    // Taken before the erase shortens the line. One character removed at the very end is reported
    // as ctChar, anything else as a change from C on.
    const bool AtEnd = X == static_cast<int32_t>(L.size());
    // Clipping lets a step back through virtual space erase nothing and just move the caret.
    L.erase(Clip(C, L), Clip(X, L) - Clip(C, L));
    Change(AtEnd && D == 1 ? ctChar : ctLineFrom, Y, C);
    FCaretPos.SetX(C, false);
    BmShift(Y, C + 1, -D);
    return MarkChange();
  }
  // The width before the join is the column where the two lines meet, and so the caret's new
  // place.
  const int32_t W = GetVirtualLineWidth(Y - 1);
  // An empty line has no text to keep its class for, so it takes the class of the text that moves
  // up into it.
  if (LineIsEmpty(Y - 1) && GetClass(Y - 1) != GetClass(Y)) {
    FClasses[static_cast<size_t>(Y - 1)] = GetClass(Y);
    LineClassChange(Y - 1);
  }
  LineRef(Y - 1) += GetLine(Y);
  RemoveRawLines(Y, 1);
  BmJoin(Y - 1, W);
  LineChange();
  FCaretPos.SetPoint(W, Y - 1, false);
  Change(ctLineRange, Y - 1, LastIndex(), 2);
  Change(ctPostFile, 1);
  MarkChange();
}

void TTextFile::Delete(bool Word) {
  CheckEditable(FCaretPos.Y());
  if (HasSelection()) return ClearSelection();
  if (AtOrBeyondEOF()) InputError();
  const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
  if (ControlAware && IsControlLine(Y)) {
    if (X == 0) {
      DeleteControlAtLine(Y);
      Change(ctLine, Y);
      return MarkChange();
    }
    // After the control the one deletion possible is that of an empty line below; text there would
    // have to join the control line.
    if (X != 1 || Y == LastIndex() || !LineIsEmpty(Y + 1)) InputError();
    RemoveRawLines(Y + 1, 1);
    BmJoin(Y, 1);
    LineChange();
    Change(ctLineRange, Y, LastIndex(), 0);
    Change(ctPostFile, 1);
    return MarkChange();
  }
  if (!AtOrBeyondEOL() || Y == LastIndex()) {
    const int32_t A = Word ? NextWordBoundary() : X + 1;
    String& L = LineRef(Y);
    L.erase(Clip(X, L), Clip(A, L) - Clip(X, L));
    BmShift(Y, X, -(A - X));
    Change(ctLineFrom, Y, X);
    return MarkChange();
  }
  // A control line may move up into an empty line, which must then take the control class along
  // with the text.
  if (ControlAware && IsControlLine(Y + 1)) {
    if (!LineIsEmpty(Y)) InputError();
    FClasses[static_cast<size_t>(Y)] = ControlLineClass;
  }
  // The gap is filled first so that the joined text starts at the caret even in virtual space. The
  // line below must be read before it is removed.
  LineRef(Y) += GapFill(Y, X) + GetLine(Y + 1);
  RemoveRawLines(Y + 1, 1);
  BmJoin(Y, X);
  LineChange();
  Change(ctLineRange, Y, LastIndex(), 2);
  Change(ctPostFile, 1);
  MarkChange();
}

void TTextFile::Return() {
  if (EditMode == emReadOnly) ReadOnlyError();
  if (FSingleLine || (EditMode == emConsole && !AtLastLine())) InputError();
  if (HasSelection()) ClearSelection();
  const TPoint P = FCaretPos.Data();
  const int32_t Y = P.Y, X = P.X;
  // The indent is capped at the caret: with 4 leading spaces and the caret at 2, the new line gets
  // 2 spaces plus the 2 that move down, so the text stays at column 4.
  const int32_t N = AutoIndent ? std::min(GetIndent(Y), X) : 0;
  // Where the caret may stand past the end, no spaces are written; it is placed at column N of the
  // new line as virtual space.
  const String Indent = FCaretAfterEOL && AtOrBeyondEOL() ? String() : String(static_cast<size_t>(N), u' ');
  if (ControlAware && IsControlLine(Y)) {
    // At column 0 the new line goes above and the control moves down; otherwise it goes below.
    // Line Y + 1 is right for the caret in both cases.
    InsertRawLines(X > 0 ? Y + 1 : Y, 1);
    BmSplit(P);
    LineChange();
    FCaretPos.SetPoint(0, Y + 1, false);
    Change(ctLineRange, Y, LastIndex(), 0);
    return MarkChange();
  }
  const String Class = GetClass(Y);
  String& L = LineRef(Y);
  const String Rest = L.substr(Clip(X, L));
  L.resize(Clip(X, L));
  // Must be known before the insertion, after which Y is no longer the last line. It narrows the
  // report: with nothing below Y, one or two lines suffice.
  const bool OnLast = Y == LastIndex();
  InsertRawLines(Y + 1, 1);
  LineRef(Y + 1) = Indent + Rest;
  FClasses[static_cast<size_t>(Y + 1)] = Class;
  BmSplit(P);
  LineChange();
  FCaretPos.SetPoint(N, Y + 1, false);
  if (OnLast && Rest.empty())
    Change(ctLine, LastIndex());
  else if (OnLast)
    Change(ctLineRange, Y, Y + 1, 0);
  else
    Change(ctLineRange, Y, LastIndex(), 1);
  MarkChange();
}

void TTextFile::ClearSelection() {
  TPoint F, S;
  // The bounds and the type are kept because SetPoint drops the selection, while
  // BmSelectionRemoved needs them at the end.
  FCaretPos.GetSelBdry(F, S);
  const TSelectionType T = FCaretPos.SelectionType();
  // Comes before the test for a selection, so a read-only document reports the error even when
  // nothing is selected.
  if (EditMode == emReadOnly || (EditMode == emConsole && F.Y < LastIndex())) ReadOnlyError();
  if (!HasSelection()) return;
  if (F.Y == S.Y) {
    if (ControlAware && IsControlLine(F.Y)) {
      if (!(F.X == 0 && S.X > 0)) return;
      DeleteControlAtLine(F.Y);
    }
    String& L = LineRef(F.Y);
    L.erase(Clip(F.X, L), Clip(S.X, L) - Clip(F.X, L));
    FCaretPos.SetPoint(F, false);
    Change(ctLineFrom, F.Y, F.X);
  } else if (T == stLineBased) {
    // A control line at either end must be covered whole, or its remains would be joined with
    // text. This is settled before anything is deleted.
    if (ControlAware && ((IsControlLine(F.Y) && F.X > 0) || (IsControlLine(S.Y) && S.X == 0))) InputError();
    if (ControlAware)
      for (int32_t Y = F.Y; Y <= S.Y; ++Y)
        if (IsControlLine(Y)) DeleteControlAtLine(Y);
    String& L = LineRef(F.Y);
    // The head of the first line meets the tail of the last: "abcd", "mid", "wxyz" from column 2
    // to column 1 become "abxyz". The tail is read before the lines below F.Y are removed.
    L = L.substr(0, Clip(F.X, L)) + GapFill(F.Y, F.X) + GetLine(S.Y).substr(Clip(S.X, GetLine(S.Y)));
    RemoveRawLines(F.Y + 1, S.Y - F.Y);
    LineChange();
    FCaretPos.SetPoint(F, false);
    Change(ctLineRange, F.Y, LastIndex());
    Change(ctPostFile, S.Y - F.Y);
  } else {
    // Measured before erasing: text right of the block moves left, so the change reaches to the
    // old end of the longest line.
    int32_t Widest = 0;
    for (int32_t Y = F.Y; Y <= S.Y; ++Y) Widest = std::max(Widest, GetVirtualLineWidth(Y));
    for (int32_t Y = F.Y; Y <= S.Y; ++Y) {
      if (ControlAware && IsControlLine(Y)) {
        if (F.X == 0) DeleteControlAtLine(Y);
        continue;
      }
      String& L = LineRef(Y);
      L.erase(Clip(F.X, L), Clip(S.X, L) - Clip(F.X, L));
    }
    LineChange();
    FCaretPos.SetPoint(F, false);
    Change(ctBlock, F.Y, S.Y, F.X, Widest);
  }
  MarkChange();
  BmSelectionRemoved(T, F, S);
}

void TTextFile::ClearLine(int32_t LineIndex) {
  if (!LineExists(LineIndex)) return;
  CheckEditable(LineIndex);
  const int32_t FormerLast = LastIndex();
  // A line with content, a control line or the last line is emptied in place; any other empty line
  // is removed. Keeping the last one means that the document does not lose its final line.
  if (!LineIsEmpty(LineIndex) || LineIndex == FormerLast || IsControlLine(LineIndex)) {
    if (!DeleteControlAtLine(LineIndex)) LineRef(LineIndex).clear();
    FCaretPos.SetPoint(0, LineIndex, false);
    Change(ctLine, LineIndex);
  } else {
    if (EditMode == emConsole) InputError();
    RemoveRawLines(LineIndex, 1);
    LineChange();
    FCaretPos.SetPoint(0, LineIndex, false);
    // Reaches to the former last index so that the row left vacant at the bottom is covered too.
    Change(ctLineRange, LineIndex, FormerLast);
  }
  MarkChange();
}

// ---- Several carets ----

namespace {

struct TTouched {
  // These starting values form an empty range: the first Add replaces both, and Max still below 0
  // means that no caret was used.
  int32_t Min = INT32_MAX;
  int32_t Max = -1;
  void Add(int32_t Y) {
    Min = std::min(Min, Y);
    Max = std::max(Max, Y);
  }
};

// Carets of line Y at or after column C move by D.
void MoveCarets(TPointArray& Carets, int32_t Y, int32_t C, int32_t D) {
  for (auto& P : Carets)
    if (P.Y == Y && P.X >= C) P.X += D;
}

}  // namespace

void TTextFile::MultiInsertChar(TPointArray& ACarets, char16_t AChar, bool Overwrite) {
  RequireTextMode();
  TTouched T;
  for (size_t i = 0; i < ACarets.size(); ++i) {
    // A copy, since MoveCarets changes the array. It takes in the shifts of earlier carets: in
    // "abcd" with carets at 1 and 3, x gives "axbcd" and carets 2 and 4, then "axbcxd" and carets
    // 2 and 5.
    const TPoint P = ACarets[i];
    if (!LineExists(P.Y)) continue;
    String& L = LineRef(P.Y);
    if (P.X >= static_cast<int32_t>(L.size()))
      L += GapFill(P.Y, P.X) + AChar;
    else if (Overwrite)
      L[static_cast<size_t>(P.X)] = AChar;
    else
      L.insert(static_cast<size_t>(std::max(P.X, 0)), 1, AChar);
    if (!Overwrite) {
      BmShift(P.Y, P.X, 1);
      MoveCarets(ACarets, P.Y, P.X, 1);
    }
    T.Add(P.Y);
  }
  if (T.Max < 0)
    Change(ctLineRange, LastIndex(), 0);
  else
    Change(ctLineRange, T.Min, T.Max);
  MarkChange();
}

void TTextFile::MultiInsertText(TPointArray& ACarets, StringView AText) {
  RequireTextMode();
  // A line break would move the other carets to other lines, and MoveCarets adjusts columns alone.
  if (AText.find(CRLF) != StringView::npos) InputError();
  const auto Len = static_cast<int32_t>(AText.size());
  TTouched T;
  for (size_t i = 0; i < ACarets.size(); ++i) {
    const TPoint P = ACarets[i];
    if (!LineExists(P.Y)) continue;
    PutAt(LineRef(P.Y), std::max(P.X, 0), AText);
    BmShift(P.Y, P.X, Len);
    MoveCarets(ACarets, P.Y, P.X, Len);
    T.Add(P.Y);
  }
  if (T.Max < 0)
    Change(ctLineRange, LastIndex(), 0);
  else
    Change(ctLineRange, T.Min, T.Max);
  MarkChange();
}

void TTextFile::MultiBackspace(TPointArray& ACarets) {
  RequireTextMode();
  TTouched T;
  for (size_t i = 0; i < ACarets.size(); ++i) {
    const TPoint P = ACarets[i];
    // A caret at column 0 is left out rather than joining lines, which keeps the line numbers of
    // the other carets valid.
    if (!LineExists(P.Y) || P.X <= 0) continue;
    String& L = LineRef(P.Y);
    // In virtual space there is nothing to erase, yet the caret still moves one column left below.
    if (P.X <= static_cast<int32_t>(L.size())) L.erase(static_cast<size_t>(P.X - 1), 1);
    BmShift(P.Y, P.X, -1);
    MoveCarets(ACarets, P.Y, P.X, -1);
    T.Add(P.Y);
  }
  if (T.Max < 0)
    Change(ctLineRange, LastIndex(), 0);
  else
    Change(ctLineRange, T.Min, T.Max);
  MarkChange();
}

// ---- Surrounding and code points ----

void TTextFile::SurroundText(StringView APrefix, StringView APostfix) {
  const auto LPre = static_cast<int32_t>(APrefix.size()), LPost = static_cast<int32_t>(APostfix.size());
  if (!HasSelection()) {
    const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
    CheckEditable(Y);
    if (ControlAware && IsControlLine(Y)) InputError();
    // With no selection both texts go in as one, and the caret is set between them.
    PutAt(LineRef(Y), X, String(APrefix) + String(APostfix));
    BmShift(Y, X, LPre + LPost);
    FCaretPos.SetX(X + LPre, false);
    Change(ctLine, Y);
    return MarkChange();
  }
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  if (F.Y == S.Y) {
    CheckEditable(F.Y);
    if (ControlAware && IsControlLine(F.Y)) InputError();
  } else {
    RequireTextMode();
    if (ControlAware && (IsControlLine(F.Y) || IsControlLine(S.Y))) InputError();
  }
  // Ends in virtual space are pulled back to the text, so both texts sit directly against it.
  F.X = std::min(F.X, GetVirtualLineWidth(F.Y));
  S.X = std::min(S.X, GetVirtualLineWidth(S.Y));
  // The end goes first, as a prefix on the same line would shift S.X. For "a bc d" from 2 to 4
  // with parentheses, the line becomes "a bc) d", then "a (bc) d", and the selection moves to 3 to
  // 5.
  PutAt(LineRef(S.Y), S.X, APostfix);
  BmShift(S.Y, S.X, LPost);
  PutAt(LineRef(F.Y), F.X, APrefix);
  BmShift(F.Y, F.X, LPre);
  LockVisualUpdates();
  if (F.Y == S.Y)
    FCaretPos.CreateSelection({F.X + LPre, F.Y}, {S.X + LPre, S.Y}, stLineBased);
  else
    FCaretPos.CreateSelection({F.X + LPre, F.Y}, {S.X, S.Y}, stLineBased);
  UnlockVisualUpdates();
  if (F.Y == S.Y)
    Change(ctLine, F.Y);
  else
    Change(ctLineRange, F.Y, S.Y);
  MarkChange();
}

bool TTextFile::ReplaceCodepoint() {
  const int32_t Y = FCaretPos.Y(), X = FCaretPos.X();
  CheckEditable(Y);
  const int32_t P = PrevWordBoundary();
  const String& L = GetLine(Y);
  // Refuses a caret in virtual space, and one at column 0, where P equals X and there are no
  // digits to read.
  if (X > static_cast<int32_t>(L.size()) || P >= X) InputError();
  const String Token = L.substr(static_cast<size_t>(P), static_cast<size_t>(X - P));
  uint32_t Value = 0;
  for (char16_t C : Token) {
    int32_t D = -1;
    if (C >= u'0' && C <= u'9') D = C - u'0';
    else if (C >= u'a' && C <= u'f') D = C - u'a' + 10;
    else if (C >= u'A' && C <= u'F') D = C - u'A' + 10;
    // Beyond the last code point (0x10FFFF) no character can be written.
    if (D < 0 || Value > 0x10FFFF) InputError();
    // Value is at most 0x10FFFF here, so the result stays within 0x10FFFFF and cannot overflow 32
    // bits. "20AC" passes through 0x2, 0x20 and 0x20A to 0x20AC.
    Value = Value * 16 + static_cast<uint32_t>(D);
  }
  if (Value > 0x10FFFF) InputError();
  String Chr;
  // Above 0xFFFF a UTF-16 surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper
  // bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
  if (Value > 0xFFFF) {
    Chr.push_back(static_cast<char16_t>(0xD800 + ((Value - 0x10000) >> 10)));
    Chr.push_back(static_cast<char16_t>(0xDC00 + ((Value - 0x10000) & 0x3FF)));
  } else {
    Chr.push_back(static_cast<char16_t>(Value));
  }
  LineRef(Y).replace(static_cast<size_t>(P), Token.size(), Chr);
  FCaretPos.SetX(P + static_cast<int32_t>(Chr.size()), false);
  Change(ctLineFrom, Y, P);
  MarkChange();
  return true;
}

// ---- Clipboard ----

void TTextFile::CopyToClipboard() { TextClipboard().SetText(SelText()); }

void TTextFile::CutToClipboard() {
  // Copying comes first because clearing destroys the text. If clearing is refused in a read-only
  // document, the copy has still been made.
  CopyToClipboard();
  ClearSelection();
}

bool TTextFile::PasteFromClipboard() {
  if (!TextClipboard().HasText()) InputError();
  InsertText(TextClipboard().GetText());
  return true;
}

bool TTextFile::PasteFromClipboardAsBlock() {
  if (!TextClipboard().HasText()) InputError();
  InsertTextAsBlock(TextClipboard().GetText());
  return true;
}
