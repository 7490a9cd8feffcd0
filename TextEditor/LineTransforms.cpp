// Reshaping lines: indentation, character transforms, swapping, sorting, unique lines, filtering and cutting.
#include <algorithm>
#include <unordered_map>

#include "QBCharClass.h"
#include "TextFile.h"

// ---- Indentation ----

void TTextFile::AddIndent() {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  // In console mode only a range that starts in the last line gets past this check.
  if (EditMode == emReadOnly || (EditMode == emConsole && F.Y < LastIndex())) ReadOnlyError();
  // The clamp matters because a negative IndentSize converted to size_t would ask for an enormous
  // string.
  const String Unit(static_cast<size_t>(std::max(IndentSize, 0)), u' ');
  for (int32_t Y = F.Y; Y <= S.Y; ++Y)
    if (!(ControlAware && IsControlLine(Y))) LineRef(Y).insert(0, Unit);
  FCaretPos.InternalPush(IndentSize, true);
  Change(ctLineRange, F.Y, S.Y);
  MarkChange();
  BmShiftLines(F.Y, S.Y, IndentSize);
}

void TTextFile::RemoveIndent() {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  if (EditMode == emReadOnly || (EditMode == emConsole && F.Y < LastIndex())) ReadOnlyError();
  const String Unit(static_cast<size_t>(std::max(IndentSize, 0)), u' ');
  // The whole unit must be there: with an IndentSize of 4, a line with three leading spaces is
  // left alone.
  auto HasUnit = [&](int32_t Y) { return !(ControlAware && IsControlLine(Y)) && GetLine(Y).starts_with(Unit); };
  // Read before the loop, since erasing changes the answer: a last line with exactly one unit
  // would no longer have it afterwards.
  const bool LastHadUnit = HasUnit(S.Y);
  bool Moved = false;
  for (int32_t Y = F.Y; Y <= S.Y; ++Y)
    if (HasUnit(Y)) {
      LineRef(Y).erase(0, Unit.size());
      // The call stands left of the "||" so that it runs for each shortened line; the other way
      // round, the first moved bookmark would short-circuit the rest.
      Moved = BmShiftRemove(Y, -IndentSize) || Moved;
    }
  FCaretPos.InternalPush(-IndentSize, LastHadUnit);
  Change(ctLineRange, F.Y, S.Y);
  MarkChange();
  if (Moved) BookmarksMoved();
}

void TTextFile::RemoveAllIndent() {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  if (EditMode == emReadOnly || (EditMode == emConsole && F.Y < LastIndex())) ReadOnlyError();
  bool Moved = false;
  for (int32_t Y = F.Y; Y <= S.Y; ++Y) {
    if (ControlAware && IsControlLine(Y)) continue;
    String& L = LineRef(Y);
    // For a line of spaces alone the search returns npos, which the minimum turns into the line's
    // length, so the line is emptied. Tabs are not counted as indentation.
    const size_t N = std::min(L.find_first_not_of(u' '), L.size());
    if (N == 0) continue;
    L.erase(0, N);
    Moved = BmShiftRemove(Y, -static_cast<int32_t>(N)) || Moved;
  }
  FCaretPos.SetPoint(0, FCaretPos.Y(), false);
  Change(ctLineRange, F.Y, S.Y);
  MarkChange();
  if (Moved) BookmarksMoved();
}

// ---- Character transformation ----

bool TTextFile::ChrTransform(const TChrTransformFunc& Transformation) {
  if (!HasSelection()) return false;
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  if (EditMode == emReadOnly || (EditMode == emConsole && F.Y < LastIndex())) ReadOnlyError();
  auto Apply = [&](int32_t Y, int32_t From, int32_t To) {
    // CharacterExists skips columns a line does not have, so a block across short lines does not
    // lengthen them.
    for (int32_t X = std::max(From, 0); X < To; ++X)
      if (CharacterExists(Y, X)) LineRef(Y)[static_cast<size_t>(X)] = Transformation(UnsafeGetChar(Y, X));
  };
  const bool Block = FCaretPos.SelectionType() == stBlock;
  // A block, or a selection within one line, covers the same columns F.X to S.X - 1 on each of its
  // lines.
  if (Block || F.Y == S.Y) {
    for (int32_t Y = F.Y; Y <= S.Y; ++Y) Apply(Y, F.X, S.X);
    Change(ctBlock, F.Y, S.Y, F.X, S.X);
  } else {
    Apply(F.Y, F.X, GetVirtualLineWidth(F.Y));
    for (int32_t Y = F.Y + 1; Y < S.Y; ++Y) Apply(Y, 0, GetVirtualLineWidth(Y));
    Apply(S.Y, 0, S.X);
    Change(ctLineRange, F.Y, S.Y);
  }
  MarkChange();
  return true;
}

void TTextFile::ChrTransformText(const TChrTransformFunc& Transformation) {
  // The whole text is touched, so console mode permits this only while there is a single line.
  if (EditMode == emReadOnly || (EditMode == emConsole && LineCount() > 1)) ReadOnlyError();
  for (int32_t Y = 0; Y < LineCount(); ++Y) {
    if (IsControlLine(Y)) continue;
    for (auto& C : LineRef(Y)) C = Transformation(C);
  }
  Change(ctFile);
  MarkChange();
}

bool TTextFile::FillWithChar(char16_t AChar) {
  // The old character is ignored and replaced one for one, so line lengths stay the same; without
  // a selection the result is false.
  return ChrTransform([AChar](char16_t) { return AChar; });
}

// ---- Swapping lines ----

bool TTextFile::SwapLines(int32_t FirstLine, int32_t SecondLine) {
  if (FSingleLine) return false;
  RequireTextMode();
  if (!LineExists(FirstLine) || !LineExists(SecondLine)) InputError();
  if (FirstLine == SecondLine) return false;
  SwapRawLines(FirstLine, SecondLine);
  BmSwap(FirstLine, SecondLine, true);
  LineChange();
  // The caret stays with its line and keeps its column. The second test must be an "else", or it
  // would see the caret's new line and move it back.
  if (FCaretPos.Y() == FirstLine)
    FCaretPos.SetPoint(FCaretPos.X(), SecondLine, false);
  else if (FCaretPos.Y() == SecondLine)
    FCaretPos.SetPoint(FCaretPos.X(), FirstLine, false);
  Change(ctLine, FirstLine);
  Change(ctLine, SecondLine);
  MarkChange();
  return true;
}

bool TTextFile::SwapLinesAbove() { return SwapLines(FCaretPos.Y(), FCaretPos.Y() - 1); }

bool TTextFile::SwapLinesBelow() { return SwapLines(FCaretPos.Y(), FCaretPos.Y() + 1); }

// ---- Sorting ----

int32_t TTextFile::CompareLines(const String& A, const String& B) const {
  const int32_t C = LineComparer(A, B);
  // The sign is mapped by hand because negating the smallest int32_t would overflow.
  return SortReverseOrder ? (C > 0 ? -1 : (C < 0 ? 1 : 0)) : C;
}

void TTextFile::Sorting(int32_t Lo, int32_t Hi, bool BookmarkAware) {
  if (Lo >= Hi) return;
  const int32_t First = Lo, Last = Hi;
  // The pivot is a copy, because the swaps below can move its line while it is still being
  // compared against.
  const String Pivot = GetLine(Lo + (Hi - Lo) / 2);
  // The bounds checks keep a comparer that contradicts itself from running off the range.
  do {
    while (Lo < Last && CompareLines(GetLine(Lo), Pivot) < 0) ++Lo;
    while (Hi > First && CompareLines(GetLine(Hi), Pivot) > 0) --Hi;
    if (Lo <= Hi) {
      if (Lo != Hi) {
        SwapRawLines(Lo, Hi);
        if (BookmarkAware) BmSwap(Lo, Hi, false);
      }
      ++Lo;
      --Hi;
    }
  } while (Lo <= Hi);
  // If one part would be the entire range again, the recursion would not end; only a comparer that
  // contradicts itself leads here.
  if (Lo <= First || Lo > Last) return;
  Sorting(First, Lo - 1, BookmarkAware);
  Sorting(Lo, Last, BookmarkAware);
}

bool TTextFile::Sort(int32_t AFirstLine, int32_t ALastLine, bool BookmarkAware) {
  if (!LineComparer) throw EInvalidOperation(u"Cannot sort because no line comparison function has been assigned.");
  const String ProbeA = u"baJbnHrkM7", ProbeB = u"jhn5V";
  // Swapping the arguments must swap the sign, so a positive product means both orders gave the
  // same answer. Zero passes, and the 64-bit product cannot overflow.
  if (static_cast<int64_t>(LineComparer(ProbeA, ProbeB)) * LineComparer(ProbeB, ProbeA) > 0)
    throw EInvalidOperation(u"Illegal line-comparing function assigned.");
  RequireTextMode();
  // Limits outside the document are pulled in; if fewer than two lines remain, nothing changes and
  // the result is false.
  AFirstLine = std::max(AFirstLine, 0);
  ALastLine = std::min(ALastLine, LastIndex());
  if (AFirstLine >= ALastLine) return false;
  Sorting(AFirstLine, ALastLine, BookmarkAware);
  LineChange();
  FCaretPos.SetPoint(0, AFirstLine, false);
  LineClassChange(AFirstLine);
  Change(ctLineRange, AFirstLine, ALastLine);
  MarkChange();
  if (BookmarkAware) BookmarksMoved();
  return true;
}

bool TTextFile::Sort(bool BookmarkAware) { return Sort(0, LastIndex(), BookmarkAware); }

bool TTextFile::SortSelection(bool BookmarkAware) {
  if (!HasSelection()) return false;
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  // Only the line numbers are used, so partly selected lines take part as a whole.
  return Sort(F.Y, S.Y, BookmarkAware);
}

// ---- Unique lines and filtering ----

bool TTextFile::MakeLinesUnique() {
  RequireTextMode();
  std::unordered_map<String, int32_t> Seen;
  std::vector<int32_t> NewIndex(FLines.size());
  std::vector<String> Lines, Classes;
  for (size_t i = 0; i < FLines.size(); ++i) {
    // try_emplace keeps the entry of the first occurrence. For a, b, a, c the kept lines are a, b,
    // c and NewIndex is 0, 1, 0, 2.
    auto [It, Fresh] = Seen.try_emplace(FLines[i], static_cast<int32_t>(Lines.size()));
    if (Fresh) {
      Lines.push_back(FLines[i]);
      Classes.push_back(FClasses[i]);
    }
    NewIndex[i] = It->second;
  }
  // Without duplicates the method leaves before a member has been altered.
  if (Lines.size() == FLines.size()) return false;
  FLines = std::move(Lines);
  FClasses = std::move(Classes);
  bool HadBookmarks = false;
  for (auto& B : FBookmarks.Points)
    if (B != TPoint{-1, -1}) {
      HadBookmarks = true;
      if (B.Y >= 0 && B.Y < static_cast<int32_t>(NewIndex.size())) B.Y = NewIndex[static_cast<size_t>(B.Y)];
    }
  LineChange();
  Change(ctFile);
  FCaretPos.SetPoint(0, 0, false);
  LineClassChange(0);
  MarkChange();
  if (HadBookmarks) BookmarksMoved();
  return true;
}

void TTextFile::Filter(const TFilterOptions& O) {
  RequireTextMode();
  if (ControlAware) InputError();
  auto Fold = [&](StringView S) { return O.MatchCase ? String(S) : TextToLower(S); };
  const String Contains = Fold(O.Contains), Starts = Fold(O.StartsWith), Ends = Fold(O.EndsWith);
  std::vector<String> Kept;
  int32_t Removed = 0;
  bool Moved = false;
  for (int32_t i = 0; i < LineCount(); ++i) {
    const String L = Fold(GetLine(i));
    // An empty criterion counts as met, so with all three empty each line matches.
    const bool Match = (Contains.empty() || L.find(Contains) != String::npos) &&
                       (Starts.empty() || L.starts_with(Starts)) && (Ends.empty() || L.ends_with(Ends));
    if (Match != O.RemoveMatchingLines) {
      Kept.push_back(GetLine(i));
      continue;
    }
    const int32_t Current = i - Removed;
    Moved = BmDropLine(Current) || Moved;
    Moved = BmLines(Current + 1, -1, false) || Moved;
    ++Removed;
  }
  // The document keeps at least one line, even if an empty one.
  if (Kept.empty()) Kept.emplace_back();
  FLines = std::move(Kept);
  FClasses.assign(FLines.size(), String());
  LineChange();
  Change(ctFile);
  FCaretPos.SetPoint(0, 0, false);
  MarkChange();
  if (Moved) BookmarksMoved();
}

// ---- Trimming and cutting ----

void TTextFile::TrimRight() {
  RequireTextMode();
  // Everything up to U+0020 is stripped, tabs and control characters included; a no-break space
  // stays.
  for (auto& L : FLines) {
    size_t N = L.size();
    while (N > 0 && L[N - 1] <= u' ') --N;
    L.resize(N);
  }
  if (!FCaretAfterEOL && BeyondEOL()) FCaretPos.SetX(GetVirtualLineWidth(FCaretPos.Y()), false);
  Change(ctFile);
  MarkChange();
}

void TTextFile::TruncateAt(int32_t AFirstLine, int32_t ALastLine, int32_t AIndex, char16_t AChar, bool PreserveChar,
                           bool AReverse) {
  RequireTextMode();
  AFirstLine = std::max(AFirstLine, 0);
  ALastLine = std::min(ALastLine, LastIndex());
  int32_t W = 0;
  // The widest line is measured before cutting, because Change is later given the extent the text
  // had before.
  for (int32_t Y = AFirstLine; Y <= ALastLine; ++Y) W = std::max(W, GetPhysicalLineWidth(Y));
  // K shifts the cut around the found character. For "a,b,c" and the second comma P is 4: cutting
  // the tail leaves "a,b," with the comma preserved and "a,b" without, cutting the head leaves
  // ",c" or "c".
  const int32_t K = PreserveChar ? 1 : (AReverse ? 2 : 0);
  for (int32_t Y = AFirstLine; Y <= ALastLine; ++Y) {
    String& L = LineRef(Y);
    const auto Len = static_cast<int32_t>(L.size());
    // Without a character AIndex is a position: for "abcdef" and 3 the result is "abc", or "cdef"
    // in reverse.
    if (AChar == 0) {
      if (!AReverse) {
        if (Len > AIndex) L.resize(static_cast<size_t>(std::max(AIndex, 0)));
      } else {
        L.erase(0, static_cast<size_t>(std::clamp(AIndex - 1, 0, Len)));
      }
      continue;
    }
    if (AIndex == 0) continue;
    // P: the 1-based position of the wanted occurrence, 0 when the line has too few.
    int32_t P = 0;
    if (AIndex > 0) {
      for (int32_t X = 0, n = 0; X < Len; ++X)
        if (L[static_cast<size_t>(X)] == AChar && ++n == AIndex) {
          P = X + 1;
          break;
        }
    } else {
      // A negative index counts occurrences from the right, -1 being the last.
      for (int32_t X = Len - 1, n = 0; X >= 0; --X)
        if (L[static_cast<size_t>(X)] == AChar && ++n == -AIndex) {
          P = X + 1;
          break;
        }
    }
    if (P == 0) continue;
    if (!AReverse)
      L.resize(static_cast<size_t>(std::clamp(P - 1 + K, 0, Len)));
    else
      L.erase(0, static_cast<size_t>(std::clamp(P - 1 + K - 1, 0, Len)));
  }
  Change(ctBlock, AFirstLine, ALastLine, AIndex, W);
  MarkChange();
  FCaretPos.SetPoint(0, AFirstLine, false);
  RemoveGhostBookmarks();
}
