// TTextEditor: the caret the control draws (shape, colour, place), the caret-move handler and the bracket
// highlight.
#include "TextEditor.h"

namespace {
constexpr TColor GreyCaretColor = 0x808080;
}

TColor TTextEditor::CaretColor() const { return FCaretGrey ? GreyCaretColor : FFgColor; }

void TTextEditor::RecreateCaret() {
  if (!FTextFile || !hasFocus() || FListBoxMode) return;
  ValidatePaintState();
  const TPoint c = CaretPos();
  FCaretGrey = FTextFile->EditMode == emReadOnly ||
               (FTextFile->EditMode == emConsole && c.Y < FTextFile->LineCount() - 1);
  FCaretSize = QSize(FOverwrite ? CellWidth(c.Y) : 2, LineHeight(c.Y));
  FCaretCreated = true;
  FCaretVisible = true;
  FCaretBlinkOn = true;
  if (FCaretBlinkTimer) FCaretBlinkTimer->start();
  if (!FCaretRect.isNull()) viewport()->update(FCaretRect);
  FCaretRect = QRect();
  UpdateCaretPos();
}

void TTextEditor::ShowCaretAt(const QRect& ARect) {
  if (ARect == FCaretRect && FCaretVisible) return;
  if (!FCaretRect.isNull()) viewport()->update(FCaretRect);
  FCaretRect = ARect;
  FCaretVisible = true;
  FCaretBlinkOn = true;
  viewport()->update(FCaretRect);
}

void TTextEditor::UpdateCaretPos() {
  if (FVisualUpdateLock > 0 || FListBoxMode || !hasFocus() || !FCaretCreated) return;
  const TPoint c = CaretPos();
  const QPoint p(c.X * CellWidth(c.Y) + FMarginLeft - FScrollPos.X, FMarginTop + LineTop(c.Y) - FScrollPos.Y);
  if (TextRect().contains(p)) {
    ShowCaretAt(QRect(p, FCaretSize));
  } else if (FCaretVisible) {
    viewport()->update(FCaretRect);
    FCaretVisible = false;
  }
}

void TTextEditor::DestroyCaret() {
  if (FCaretVisible) viewport()->update(FCaretRect);
  FCaretCreated = FCaretVisible = false;
  FCaretRect = QRect();
  if (FCaretBlinkTimer) FCaretBlinkTimer->stop();
}

void TTextEditor::CaretMove() {
  const TPoint c = CaretPos();
  if (FMultiSize && !FPreserveDesiredColumn) FDesiredColumn = c.X * CellWidth(c.Y);
  HideBalloonFor({bpTime, bpScroll, bpCaretPos});
  UpdateCursor();
  const bool lineChanged = c.Y != FOldCaretPosY;
  if (lineChanged) {
    if (FMultiSize || FTextFile->EditMode == emConsole) RecreateCaret();
    InvalidateRulerLine(c.Y);
    InvalidateRulerLine(FOldCaretPosY);
  }
  if (!ScrollToCaret() && hasFocus()) UpdateCaretPos();
  if (lineChanged && (FListBoxMode || FLineHighlight)) {
    InvalidateChange(ctLine, FOldCaretPosY);
    InvalidateChange(ctLine, c.Y);
  }
  if (FMatchBrackets) BracketHighlightAtCaret();
  FOldCaretPosY = c.Y;
  if (lineChanged && FListBoxMode && OnListBoxChange) OnListBoxChange(this);
  if (FMultiCharSelect) RemoveNotification(8);
  if (OnSelChange) OnSelChange(this);
}

// ---- Bracket highlight ----

void TTextEditor::ClearBracketHighlight() {
  if (!FBracketHighlight) return;
  FBracketHighlight = false;
  InvalidateChange(ctTwoChars, FBracketPos1.Y, FBracketPos1.X, FBracketPos2.Y, FBracketPos2.X);
}

void TTextEditor::SetBracketPair(TPoint P, TPoint Q) {
  ClearBracketHighlight();
  FBracketHighlight = true;
  FBracketPos1 = P;
  FBracketPos2 = Q;
  InvalidateChange(ctTwoChars, P.Y, P.X, Q.Y, Q.X);
}

void TTextEditor::BracketHighlightAtCaret() {
  ClearBracketHighlight();
  const TPoint c = CaretPos();
  const TPoint m = FTextFile->MatchBracket(c);
  if (m.Y != -1) SetBracketPair(c, m);
}

bool TTextEditor::BracketHighlighted(TPoint& P1, TPoint& P2) const {
  P1 = FBracketPos1;
  P2 = FBracketPos2;
  return FBracketHighlight;
}

void TTextEditor::SetMatchBrackets(bool Value) {
  FMatchBrackets = Value;
  if (Value) BracketHighlightAtCaret();
  else ClearBracketHighlight();
}

void TTextEditor::SetLineHighlight(bool Value) {
  FLineHighlight = Value;
  InvalidateChange(ctLine, CaretPos().Y);
}

void TTextEditor::SetOverwrite(bool Value) {
  if (Value == FOverwrite) return;
  FOverwrite = Value;
  RecreateCaret();
  if (OnOverwriteChange) OnOverwriteChange(this);
}
