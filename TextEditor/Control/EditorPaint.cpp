// TTextEditor: the font and its verification, the cell metrics with zoom and spacing, the appearance setters
// and the paint of the background and the caret.
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "TextEditor.h"
#include "TextEditorUnit.h"

namespace {
QColor ToQColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
}  // namespace

void TTextEditor::VerifyFont() {
  const TFontNameList* installed = FixedPitchFontList();
  if (FNoVerifyFont || !installed || installed->Count() == 0) return;
  const String family = FFont.family().toStdU16String();
  if (installed->IndexOf(family) >= 0) return;
  for (const char16_t* name : {u"DejaVu Sans Mono", u"Consolas", u"Lucida Console", u"Courier New", u"Courier",
                               u"Fixedsys"})
    if (installed->IndexOf(name) >= 0) {
      FFont.setFamily(QString::fromStdU16String(name));
      return;
    }
  FFont.setFamily(QString::fromStdU16String((*installed)[0]));
}

void TTextEditor::ComputeCellMetrics() {
  QFont zoomed = FFont;
  zoomed.setPointSizeF(std::ceil(FFont.pointSizeF() * FZoom / 100));
  const QFontMetrics fm(zoomed, viewport());
  FFontSize = TSize{fm.horizontalAdvance(QLatin1Char('M')) + FLetterSpacing, fm.height() + FLineSpacing};
}

void TTextEditor::ApplyAutoHeight() {
  if (!FValidPaintState || !SingleLine() || !FAutoHeight) return;
  const int frame = height() - viewport()->height();
  setFixedHeight(FFontSize.cy + 2 + frame);
}

void TTextEditor::ValidatePaintState() {
  if (FValidPaintState) return;
  FValidPaintState = true;
  ComputeCellMetrics();
  ApplyAutoHeight();
}

void TTextEditor::SetFont(const QFont& Value) {
  FFont = Value;
  VerifyFont();
  if (FValidPaintState) ComputeCellMetrics();
  ApplyAutoHeight();
  viewport()->update();
}

void TTextEditor::SetZoom(int32_t Value) {
  if (Value == FZoom) return;
  FZoom = Value;
  if (FValidPaintState) ComputeCellMetrics();
  if (FMultiSize) RecalcLineMetrics();
  UpdateScrollBars();
  UpdateCaretPos();
  viewport()->update();
  RecreateCaret();
  if (OnZoomChange) OnZoomChange(this);
}

void TTextEditor::SetShowHiddenCharacters(bool Value) {
  FShowHiddenCharacters = Value;
  viewport()->update();
}

void TTextEditor::SetMultiSize(bool Value) {
  if (Value == FMultiSize) return;
  FMultiSize = Value;
  if (Value) {
    RecalcLineMetrics();
    FCachedHorizontalExtent = 0;
    for (int32_t i = 0; i < FTextFile->LineCount(); ++i)
      FCachedHorizontalExtent = std::max(FCachedHorizontalExtent, FTextFile->GetVirtualLineWidth(i) * CellWidth(i));
  }
  UpdateScrollBars();
  viewport()->update();
}

void TTextEditor::SetTextHint(const String& Value) {
  FTextHint = Value;
  if (!FTextFile || FTextFile->Empty()) viewport()->update();
}

void TTextEditor::SetLabelStyle(bool Value) {
  FLabelStyle = Value;
  if (SingleLine() && !hasFocus()) viewport()->update();
}

// The text itself is drawn by the full paint; here the background in the effective colour and the caret.
void TTextEditor::paintEvent(QPaintEvent* AEvent) {
  ValidatePaintState();
  QPainter p(viewport());
  const QRect clip = AEvent->rect();
  FPaintClipTop = clip.top();
  FPaintClipBottom = clip.bottom() + 1;
  p.fillRect(clip, ToQColor(FBkColor));
  if (FCaretVisible && FCaretBlinkOn && hasFocus()) p.fillRect(FCaretRect, ToQColor(CaretColor()));
  FPaintClipTop = 0;
  FPaintClipBottom = -1;
}
