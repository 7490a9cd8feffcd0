// Caret moves and the selection regions they report for repainting.
#include "CaretPos.h"

#include <algorithm>

namespace {

TChangeRecord ExtentOf(TSelectionType T, TPoint F, TPoint S, bool Empty) {
  if (Empty) return {};
  if (T == stLineBased && F.Y != S.Y) return {ctLineRange, F.Y, S.Y, 0, 0};
  return {ctBlock, F.Y, S.Y, F.X, S.X};
}

}  // namespace

void TCaretPos::Reset() {
  FCaretPos = {};
  FSelStartPos = {};
  FSelectionType = stLineBased;
  FSavedSelExtent = {};
}

void TCaretPos::Changed() {
  if (OnChange) OnChange(this);
}

void TCaretPos::SelChanged(const TChangeRecord& R) {
  if (OnSelChange) OnSelChange(this, R.ChangeType, R.Data1, R.Data2, R.Data3, R.Data4);
}

void TCaretPos::SelChanged(TChangeType T, int32_t D1, int32_t D2, int32_t D3, int32_t D4) {
  SelChanged(TChangeRecord{T, D1, D2, D3, D4});
}

void TCaretPos::GetSelBdry(TPoint PointA, TPoint PointB, TPoint& First, TPoint& Second) const {
  if (FSelectionType == stLineBased) {
    if (PointA.Y < PointB.Y || (PointA.Y == PointB.Y && PointA.X <= PointB.X)) {
      First = PointA;
      Second = PointB;
    } else {
      First = PointB;
      Second = PointA;
    }
  } else {
    First = {std::min(PointA.X, PointB.X), std::min(PointA.Y, PointB.Y)};
    Second = {std::max(PointA.X, PointB.X), std::max(PointA.Y, PointB.Y)};
  }
}

void TCaretPos::GetSelBdry(TPoint& First, TPoint& Second) const { GetSelBdry(FSelStartPos, FCaretPos, First, Second); }

TPoint TCaretPos::FirstPoint() const {
  TPoint F, S;
  GetSelBdry(F, S);
  return F;
}

TPoint TCaretPos::LastPoint() const {
  TPoint F, S;
  GetSelBdry(F, S);
  return S;
}

TChangeRecord TCaretPos::Extent() const {
  TPoint F, S;
  GetSelBdry(F, S);
  return ExtentOf(FSelectionType, F, S, FCaretPos == FSelStartPos);
}

void TCaretPos::SetSelectionType(TSelectionType Value) {
  if (Value == FSelectionType) return;
  if (FCaretPos.Y != FSelStartPos.Y) RemoveSelection();
  FSelectionType = Value;
}

void TCaretPos::CollapseTo(TPoint P) {
  FSavedSelExtent = Extent();
  FCaretPos = P;
  FSelStartPos = P;
  if (FSavedSelExtent.ChangeType != ctNone) SelChanged(FSavedSelExtent);
  Changed();
  FSelectionType = stLineBased;
}

void TCaretPos::SetX(int32_t AX, bool SelEnd) {
  if (!SelEnd) return CollapseTo({AX, FCaretPos.Y});
  const TPoint Old = FCaretPos;
  FCaretPos.X = AX;
  if (Old != FCaretPos) Changed();
  const int32_t L = std::min(Old.X, AX), R = std::max(Old.X, AX);
  if (FSelectionType == stLineBased)
    SelChanged(ctBlock, Old.Y, Old.Y, L, R);
  else
    SelChanged(ctBlock, std::min(Old.Y, FSelStartPos.Y), std::max(Old.Y, FSelStartPos.Y), L, R);
}

void TCaretPos::SetY(int32_t AY, bool SelEnd) {
  if (!SelEnd) return CollapseTo({FCaretPos.X, AY});
  const TPoint Old = FCaretPos;
  FCaretPos.Y = AY;
  if (Old != FCaretPos) Changed();
  const int32_t T = std::min(Old.Y, AY), B = std::max(Old.Y, AY);
  if (FSelectionType == stLineBased)
    SelChanged(ctLineRange, T, B);
  else
    SelChanged(ctBlock, T, B, std::min(FSelStartPos.X, FCaretPos.X), std::max(FSelStartPos.X, FCaretPos.X));
}

void TCaretPos::SetPoint(int32_t AX, int32_t AY, bool SelEnd) {
  if (AY == FCaretPos.Y) return SetX(AX, SelEnd);
  if (AX == FCaretPos.X) return SetY(AY, SelEnd);
  if (!SelEnd) return CollapseTo({AX, AY});
  const TPoint Old = FCaretPos;
  FCaretPos = {AX, AY};
  Changed();
  if (FSelectionType == stLineBased) {
    SelChanged(ctLineRange, std::min(Old.Y, AY), std::max(Old.Y, AY));
    return;
  }
  // Old and new rectangles; where they share a corner only the two strips between them change.
  const int32_t OT = std::min(Old.Y, FSelStartPos.Y), OB = std::max(Old.Y, FSelStartPos.Y);
  const int32_t OL = std::min(Old.X, FSelStartPos.X), OR = std::max(Old.X, FSelStartPos.X);
  const int32_t NT = std::min(AY, FSelStartPos.Y), NB = std::max(AY, FSelStartPos.Y);
  const int32_t NL = std::min(AX, FSelStartPos.X), NR = std::max(AX, FSelStartPos.X);
  const int32_t MinB = std::min(OB, NB), MaxB = std::max(OB, NB), MinT = std::min(OT, NT), MaxT = std::max(OT, NT);
  const int32_t MinR = std::min(OR, NR), MaxR = std::max(OR, NR), MinL = std::min(OL, NL), MaxL = std::max(OL, NL);
  if (OT == NT && OL == NL) {
    SelChanged(ctBlock, MinB, MaxB, OL, MaxR);
    SelChanged(ctBlock, OT, MinB, MinR, MaxR);
  } else if (OT == NT && OR == NR) {
    SelChanged(ctBlock, MinB, MaxB, MinL, OR);
    SelChanged(ctBlock, OT, MinB, MinL, MaxL);
  } else if (OB == NB && OL == NL) {
    SelChanged(ctBlock, MinT, MaxT, OL, MaxR);
    SelChanged(ctBlock, MaxT, OB, MinR, MaxR);
  } else if (OB == NB && OR == NR) {
    SelChanged(ctBlock, MinT, MaxT, MinL, OR);
    SelChanged(ctBlock, MaxT, OB, MinL, MaxL);
  } else {
    SelChanged(ctBlock, OT, OB, OL, OR);
    SelChanged(ctBlock, NT, NB, NL, NR);
  }
}

void TCaretPos::CreateSelection(TPoint ASelStart, TPoint ASelEnd, TSelectionType T) {
  if (T != FSelectionType || T == stBlock) {
    FSavedSelExtent = Extent();
    FSelectionType = T;
    FCaretPos = ASelEnd;
    FSelStartPos = ASelStart;
    if (FSavedSelExtent.ChangeType != ctNone) SelChanged(FSavedSelExtent);
    if (Extent().ChangeType != ctNone) SelChanged(Extent());
    Changed();
    return;
  }
  TPoint F, S, F2, S2;
  GetSelBdry(F, S);
  GetSelBdry(ASelStart, ASelEnd, F2, S2);
  FSavedSelExtent = Extent();
  FSelectionType = T;
  FCaretPos = ASelEnd;
  FSelStartPos = ASelStart;
  if (F == F2 && S2.Y == S.Y)
    SelChanged(ctBlock, S.Y, S.Y, std::min(S.X, S2.X), std::max(S.X, S2.X));
  else if (F == F2)
    SelChanged(ctLineRange, std::min(S.Y, S2.Y), std::max(S.Y, S2.Y));
  else if (S == S2 && F2.Y == F.Y)
    SelChanged(ctBlock, F.Y, F.Y, std::min(F.X, F2.X), std::max(F.X, F2.X));
  else if (S == S2)
    SelChanged(ctLineRange, std::min(F.Y, F2.Y), std::max(F.Y, F2.Y));
  else {
    if (FSavedSelExtent.ChangeType != ctNone) SelChanged(FSavedSelExtent);
    if (Extent().ChangeType != ctNone) SelChanged(Extent());
  }
  Changed();
}

void TCaretPos::RemoveSelection() {
  FSavedSelExtent = Extent();
  FSelStartPos = FCaretPos;
  if (FSavedSelExtent.ChangeType != ctNone) SelChanged(FSavedSelExtent);
  Changed();
  FSelectionType = stLineBased;
}

void TCaretPos::InternalPush(int32_t Size, bool LastLine) {
  const bool AnchorEarlier = FSelStartPos.Y < FCaretPos.Y, CaretEarlier = FCaretPos.Y < FSelStartPos.Y;
  if (LastLine || AnchorEarlier) FSelStartPos.X += Size;
  if (LastLine || CaretEarlier) FCaretPos.X += Size;
  FSelStartPos.X = std::max(FSelStartPos.X, 0);
  FCaretPos.X = std::max(FCaretPos.X, 0);
  Changed();
}
