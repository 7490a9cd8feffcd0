// The table editor's mouse: clicks and Shift+clicks, drag selection, the right click that keeps the selection,
// panning with the hand cursor or the middle button, and double clicks that edit or select rows, columns or everything.
#include <QApplication>
#include <QMouseEvent>

#include "QBTableEditor.h"

void TQBTableEditor::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::LeftButton) FLeftDown = true;
  const QPoint at = AEvent->position().toPoint();
  MouseDown(AEvent->button(), AEvent->modifiers(), at.x(), at.y());
}

// Qt delivers the second press of a double click as this event alone: the double click first, then the press.
void TQBTableEditor::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  const QPoint at = AEvent->position().toPoint();
  if (AEvent->button() == Qt::LeftButton) {
    FLeftDown = true;
    DblClick(at.x(), at.y());
  }
  MouseDown(AEvent->button(), AEvent->modifiers(), at.x(), at.y());
}

void TQBTableEditor::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, int32_t X, int32_t Y) {
  if (FDoubleClicked) return;
  FScrollAnchor = TPoint{X, Y};
  UpdateCursor();
  // In pan mode the press only records where the drag starts.
  if (IsMouseScrollMode(AModifiers & Qt::AltModifier)) return;
  const TPoint c = GetCellAt(X, Y);
  if (AButton == Qt::LeftButton || (AButton == Qt::RightButton && !Selected(c))) {
    if (AModifiers & Qt::ShiftModifier) MoveActiveCell(c, true, true);
    else SetActiveCell(c);
  }
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
}

void TQBTableEditor::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FDoubleClicked) return;
  UpdateCursor();
  // A middle-button drag always pans: the window manager here may take Alt with the left button for itself.
  const bool middlePan = (AEvent->buttons() & Qt::MiddleButton) && !(AEvent->buttons() & Qt::LeftButton);
  if (!(AEvent->buttons() & Qt::LeftButton) && !middlePan) return;
  const QPoint at = AEvent->position().toPoint();
  if (middlePan || IsMouseScrollMode(AEvent->modifiers() & Qt::AltModifier)) {
    // The content follows the pointer.
    ScrollTo(int64_t(FScrollPos.X) + FScrollAnchor.X - at.x(), int64_t(FScrollPos.Y) + FScrollAnchor.Y - at.y());
    FScrollAnchor = TPoint{at.x(), at.y()};
  } else {
    MoveActiveCell(GetCellAt(at.x(), at.y()), true, true);
  }
}

void TQBTableEditor::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::LeftButton) FLeftDown = false;
  if (FDoubleClicked) FDoubleClicked = false;
  else UpdateCursor();
}

void TQBTableEditor::DblClick(int32_t X, int32_t Y) {
  // The press that came with the double click stands where the pointer is, which the event carries.
  if (!CellHitTest(X, Y)) return;
  const TPoint a = FActiveCell;
  if (CanEdit(a) || (a.X != 0 && a.Y != 0)) StartEditing(String());
  else if (a.X == 0 && a.Y == 0) SelectAll();
  else if (a.Y == 0) SelectColumn(a.X);
  else SelectRow(a.Y);
  FDoubleClicked = true;
}

void TQBTableEditor::UpdateCursor() {
  const Qt::CursorShape shape =
      IsScrollMode() ? (FLeftDown ? Qt::ClosedHandCursor : Qt::OpenHandCursor) : Qt::ArrowCursor;
  viewport()->setCursor(shape);
  // While the left button is held the pointer shows the control's cursor wherever it goes.
  if (FLeftDown) {
    if (FOverrideCursor) QApplication::changeOverrideCursor(shape);
    else QApplication::setOverrideCursor(shape);
    FOverrideCursor = true;
  } else if (FOverrideCursor) {
    QApplication::restoreOverrideCursor();
    FOverrideCursor = false;
  }
}
