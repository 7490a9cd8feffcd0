// The status bar of an editor window.
#include "EditorStatusBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>

#include <cmath>

#include "MultiInput.h"
#include "QBFormat.h"
#include "TextEditor.h"
#include "ZoomControl.h"

// Shows the caret position, the insert mode, notices and the zoom slider of one editor in four
// panels side by side. Bind connects the editor's events to the panels and couples its zoom with
// the slider; PlaceZoomControl then moves the slider into the last panel. A simple text can cover
// the whole bar. LayoutPanels computes the geometry and runs again on each resize and paint.
int32_t RoundHalfEven(double AValue) { return ZoomOfLevel(AValue); }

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
  // A replaceable slot: DoubleClickAt tests it first, so clearing it switches the line question
  // off.
  AskLineNumber = [](QWidget* AOwner, int32_t& ALine, int32_t AMax) {
    return TMultiInputBox::NumInputBox(AOwner, u"Go to", u"Please enter a line number to go to:", ALine, 1, AMax);
  };
  LayoutPanels();
}

// Both pointers must be non-null. The slots hold this bar's address, so it has to outlive any
// event from the editor or the slider.
void TEditorStatusBar::Bind(TTextEditor* AEditor, TZoomControl* AZoom) {
  FEditor = AEditor;
  FZoom = AZoom;
  FEditor->OnSelChange = [this](void*) { UpdatePosition(); };
  FEditor->OnOverwriteChange = [this](void*) { UpdateMode(); };
  FEditor->OnSimpleNotification = [this](void*, uint32_t, const String& AText) { Notice(AText); };
  // Each side follows the other without calling back: the editor's change reaches the slider silently.
  FEditor->OnZoomChange = [this](void*) { FZoom->UpdateZoomLevelSilently(FEditor->Zoom()); };
  FZoom->OnChange = [this](TZoomControl& ASlider) { FEditor->SetZoom(RoundHalfEven(ASlider.ZoomLevel())); };
  // The slots fire only on later changes, so the present state is fetched once here.
  UpdatePosition();
  UpdateMode();
}

void TEditorStatusBar::PlaceZoomControl() {
  if (!FZoom) return;
  FZoom->setParent(this);
  FZoom->setGeometry(SliderRect());
  FZoom->show();
  // The slider became the topmost child when it was reparented. The simple text must cover it
  // again, and the grip must stay reachable above both.
  FSimple->raise();
  if (FSizeGrip) FSizeGrip->raise();
}

void TEditorStatusBar::SetSizeGrip(bool AValue) {
  if (AValue == SizeGrip()) return;
  if (AValue) {
    FSizeGrip = new QSizeGrip(this);
    FSizeGrip->resize(16, 16);
  } else {
    delete FSizeGrip;
    // Cleared before the layout below, which would otherwise move a deleted grip.
    FSizeGrip = nullptr;
  }
  LayoutPanels();
}

QRect TEditorStatusBar::SliderRect() const {
  // Taken from the last panel's current place, so the panels must be laid out before this is
  // asked.
  const int32_t left = FPanels[3]->geometry().left();
  const int32_t reserve = SizeGripReserve ? SizeGripReserve() : 0;
  return QRect(left, 0, std::max(width() - left - reserve, 0), height());
}

void TEditorStatusBar::Notice(const String& AText) {
  if (NoticePlace == npMessagePanel) FPanels[2]->setText(QString::fromStdU16String(AText));
  else SimpleNotification(AText);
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
  // Also empty while the bar itself is not on screen, since Qt then reports the label as not
  // visible.
  return FSimple->isVisible() ? FSimple->text().toStdU16String() : String();
}

void TEditorStatusBar::SimpleNotification(const String& AText) {
  FSimple->setText(QString::fromStdU16String(AText));
  // An empty text hides the label and so uncovers the panels.
  FSimple->setVisible(!AText.empty());
}

void TEditorStatusBar::DoubleClickAt(int32_t X) {
  if (!FEditor) return;
  const int32_t w0 = FWidths[0], w1 = FWidths[1];
  if (X >= 0 && X <= w0) {
    // The caret's row counts from 0 and the dialog from 1: row 9 is offered as 10, and an entered
    // 10 goes back to row 9, column 0.
    int32_t line = FEditor->CaretPos().Y + 1;
    if (AskLineNumber && AskLineNumber(window(), line, FEditor->LineCount()))
      FEditor->SetCaretPos(TPoint{0, line - 1});
  } else if (X > w0 && X <= w0 + w1) {
    FEditor->SetOverwrite(!FEditor->Overwrite());
  }
}

// The pointer's place at the double click, which the event carries.
void TEditorStatusBar::mouseDoubleClickEvent(QMouseEvent* AEvent) { DoubleClickAt(AEvent->position().toPoint().x()); }

void TEditorStatusBar::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  LayoutPanels();
}

void TEditorStatusBar::LayoutPanels() {
  // The spacer takes what the other panels leave, never less than nothing, and the zoom panel reaches to the right
  // edge.
  const int32_t spacer = std::max(width() - FWidths[0] - FWidths[1] - FWidths[3], 0);
  int32_t x = 0;
  for (size_t i = 0; i < FPanels.size(); ++i) {
    // In a bar too narrow for all, the zoom panel gets what is left: at 250 pixels it starts at
    // 150 and is 100 wide.
    const int32_t w = i == 2 ? spacer : i == 3 ? std::max(width() - x, 0) : FWidths[i];
    FPanels[i]->setGeometry(x, 0, w, height());
    x += w;
  }
  FSimple->setGeometry(rect());
  if (FSizeGrip) {
    FSizeGrip->move(width() - FSizeGrip->width(), height() - FSizeGrip->height());
    // A maximized or full-screen window cannot be dragged larger, so the grip is hidden there.
    FSizeGrip->setVisible(!(window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
  }
  // SliderRect is in this bar's coordinates, so a slider not yet placed in the bar is left alone.
  if (FZoom && FZoom->parentWidget() == this && FZoom->geometry() != SliderRect()) FZoom->setGeometry(SliderRect());
}

// As the bar paints its panels: the window's state may have changed the grip's reserve.
void TEditorStatusBar::paintEvent(QPaintEvent* AEvent) {
  QWidget::paintEvent(AEvent);
  LayoutPanels();
}
