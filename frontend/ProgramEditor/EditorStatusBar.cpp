// The status bar of an editor window.
#include "EditorStatusBar.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

#include "MultiInput.h"
#include "QBFormat.h"
#include "TextEditor.h"
#include "ZoomControl.h"

String CaretPositionText(const TPoint& C, const TPoint& A, int32_t ASelStart, int32_t ASelLength) {
  if (C.X == A.X && C.Y == A.Y) return Format(u"Line: %d  Col: %d  Chr: %d", C.Y + 1, C.X + 1, ASelStart + 1);
  if (C.Y == A.Y)
    return Format(u"Line: %d  Cols: %d\u2013%d  Len: %d", C.Y + 1, std::min(C.X, A.X) + 1, std::max(C.X, A.X) + 1,
                  ASelLength);
  return Format(u"Lines: %d\u2013%d  Len: %d", std::min(C.Y, A.Y) + 1, std::max(C.Y, A.Y) + 1, ASelLength);
}

int32_t RoundHalfEven(double AValue) {
  double r = std::floor(AValue + 0.5);
  if (r - AValue == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
  return static_cast<int32_t>(r);
}

TEditorStatusBar::TEditorStatusBar(QWidget* AParent, std::array<int32_t, 4> AWidths)
    : QWidget(AParent), FWidths(AWidths) {
  setFixedHeight(24);
  const Qt::Alignment align[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                 Qt::AlignLeft | Qt::AlignVCenter};
  for (size_t i = 0; i < FPanels.size(); ++i) {
    FPanels[i] = new QLabel(this);
    FPanels[i]->setAlignment(align[i]);
  }
  FPanels[1]->setText(QStringLiteral("INS"));
  FSimple = new QLabel(this);
  FSimple->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FSimple->setAutoFillBackground(true);
  FSimple->hide();
  AskLineNumber = [](QWidget* AOwner, int32_t& ALine, int32_t AMax) {
    return TMultiInputBox::NumInputBox(AOwner, u"Go to", u"Please enter a line number to go to:", ALine, 1, AMax);
  };
  LayoutPanels();
}

void TEditorStatusBar::Bind(TTextEditor* AEditor, TZoomControl* AZoom) {
  FEditor = AEditor;
  FZoom = AZoom;
  FEditor->OnSelChange = [this](void*) { UpdatePosition(); };
  FEditor->OnOverwriteChange = [this](void*) { UpdateMode(); };
  FEditor->OnSimpleNotification = [this](void*, uint32_t, const String& AText) { SimpleNotification(AText); };
  // Each side follows the other without calling back: the editor's change reaches the slider silently.
  FEditor->OnZoomChange = [this](void*) { FZoom->UpdateZoomLevelSilently(FEditor->Zoom()); };
  FZoom->OnChange = [this](TZoomControl& ASlider) { FEditor->SetZoom(RoundHalfEven(ASlider.ZoomLevel())); };
  UpdatePosition();
  UpdateMode();
}

void TEditorStatusBar::PlaceZoomControl() {
  if (!FZoom) return;
  FZoom->setParent(this);
  FZoom->setGeometry(FPanels[3]->geometry());
  FZoom->show();
  FSimple->raise();
}

void TEditorStatusBar::UpdatePosition() {
  if (!FEditor) return;
  FPanels[0]->setText(QString::fromStdU16String(
      CaretPositionText(FEditor->CaretPos(), FEditor->SelEndPos(), FEditor->SelStart(), FEditor->SelLength())));
}

void TEditorStatusBar::UpdateMode() {
  if (FEditor) FPanels[1]->setText(FEditor->Overwrite() ? QStringLiteral("OVER") : QStringLiteral("INS"));
}

String TEditorStatusBar::SimpleText() const {
  return FSimple->isVisible() ? FSimple->text().toStdU16String() : String();
}

void TEditorStatusBar::SimpleNotification(const String& AText) {
  FSimple->setText(QString::fromStdU16String(AText));
  FSimple->setVisible(!AText.empty());
}

void TEditorStatusBar::DoubleClickAt(int32_t X) {
  if (!FEditor) return;
  const int32_t w0 = FWidths[0], w1 = FWidths[1];
  if (X >= 0 && X <= w0) {
    int32_t line = FEditor->CaretPos().Y + 1;
    if (AskLineNumber && AskLineNumber(window(), line, FEditor->LineCount()))
      FEditor->SetCaretPos(TPoint{0, line - 1});
  } else if (X > w0 && X <= w0 + w1) {
    FEditor->SetOverwrite(!FEditor->Overwrite());
  }
}

void TEditorStatusBar::mouseDoubleClickEvent(QMouseEvent* AEvent) { DoubleClickAt(AEvent->position().toPoint().x()); }

void TEditorStatusBar::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  LayoutPanels();
}

void TEditorStatusBar::LayoutPanels() {
  // The spacer takes what the other panels leave, never less than nothing, so the zoom panel ends at the right edge
  // while the bar is wide enough.
  const int32_t spacer = std::max(width() - FWidths[0] - FWidths[1] - FWidths[3], 0);
  int32_t x = 0;
  for (size_t i = 0; i < FPanels.size(); ++i) {
    const int32_t w = i == 2 ? spacer : FWidths[i];
    FPanels[i]->setGeometry(x, 0, w, height());
    x += w;
  }
  FSimple->setGeometry(rect());
  if (FZoom && FZoom->parentWidget() == this) FZoom->setGeometry(FPanels[3]->geometry());
}
