// TTextEditor: drag and drop of text in both directions: the drag out of a selection, the drop effect by the
// Ctrl key, auto-scrolling at the edges, the drop marker, the drag notifications and the drop menu of a
// right-button drag.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "EditorDragData.h"
#include "QBTicks.h"
#include "TextEditor.h"

namespace {
constexpr uint32_t DragScrollDelayMs = 1000;
}  // namespace

Qt::DropAction ChooseDropEffect(bool ACompatFmt, Qt::DropActions AAllowed, Qt::KeyboardModifiers AModifiers) {
  if (!ACompatFmt) return Qt::IgnoreAction;
  if ((AModifiers & Qt::ControlModifier) && (AAllowed & Qt::CopyAction)) return Qt::CopyAction;
  if (AAllowed & Qt::MoveAction) return Qt::MoveAction;
  if (AAllowed & Qt::CopyAction) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

// ---- The drag source ----

void TTextEditor::StartDrag() {
  FExpectDragDrop = false;
  if (ControlInSelection()) return InputError();
  FOLEDragging = true;
  FOLEInternalDrop = false;
  FInternalDropEffect = Qt::IgnoreAction;
  FDragButtonOLE = FDragButton == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
  // The drag carries the selection as it is now; later edits do not reach it.
  const TTextEditorDataObject data = CreateEditorDataObject(*this);
  // Qt deletes a drag it ran later; one a test runner played is deleted the same way.
  auto* drag = new QDrag(this);
  drag->setMimeData(EditorDataMimeData(data));
  const Qt::DropActions allowed =
      FTextFile->EditMode == emReadOnly ? Qt::DropActions(Qt::CopyAction) : (Qt::MoveAction | Qt::CopyAction);
  Qt::DropAction result = Qt::IgnoreAction;
  try {
    result = RunEditorDrag(*drag, allowed);
  } catch (...) {
    result = Qt::IgnoreAction;
  }
  drag->deleteLater();
  FOLEDragging = false;
  FMouseContSel = false;
  // A drop on this control is carried out here, after the drag, with the effect its drop chose.
  if (FOLEInternalDrop) {
    if (FInternalDropEffect == Qt::CopyAction) CopySelection(FDropLocation);
    else if (FInternalDropEffect == Qt::MoveAction) MoveSelection(FDropLocation);
  } else if (result == Qt::MoveAction) {
    TypeTimerEnd();
    FTextFile->ClearSelection();
    AddUndoStep(u"Selection moved to external document", UID_DRAGDROP);
  }
}

// ---- The drop target ----

void TTextEditor::MoveDropMarker(const TPoint& APoint) {
  if (APoint == FInsertionPoint) return;
  auto cells = [this](const TPoint& P) {
    if (P.X < 0 || P.Y < 0) return;
    const TPoint at = PhysicalPixelAtChar(P);
    viewport()->update(QRect(at.X - CellWidth(P.Y), at.Y, 3 * CellWidth(P.Y), LineHeight(P.Y)));
  };
  cells(FInsertionPoint);
  FInsertionPoint = APoint;
  cells(FInsertionPoint);
}

void TTextEditor::DragAutoScroll(const TPoint& AClientPoint, Qt::DropAction AEffect) {
  const int32_t cx = FFontSize.cx, cy = FFontSize.cy;
  const int32_t dy = AClientPoint.Y < 2 * cy ? -2 * cy : AClientPoint.Y > ClientHeight() - 2 * cy ? 2 * cy : 0;
  const int32_t dx = AClientPoint.X < FMarginLeft + 2 * cx ? -2 * cx
                     : AClientPoint.X > ClientWidth() - 2 * cx ? 2 * cx : 0;
  if (AEffect == Qt::IgnoreAction || (dx == 0 && dy == 0)) return;
  if (!FDragScrollTimed) {
    FDragScrollTimed = true;
    FDragScrollFirstChance = GetTickCount();
    return;
  }
  if (GetTickCount() - FDragScrollFirstChance > DragScrollDelayMs) ScrollTo(FScrollPos.X + dx, FScrollPos.Y + dy, true);
}

void TTextEditor::DragCleanUp() {
  FDragCompatFmt = FRightDrag = false;
  MoveDropMarker(TPoint{-1, -1});
  RemoveNotification(1);
  RemoveNotification(2);
  FLastDropEffect = -1;
  FDragScrollTimed = false;
  if (FDragScrollTimer) FDragScrollTimer->stop();
}

void TTextEditor::dragEnterEvent(QDragEnterEvent* AEvent) {
  FDragCompatFmt = AEvent->mimeData() && AEvent->mimeData()->hasText();
  FRightDrag = AEvent->buttons() & Qt::RightButton;
  const Qt::DropAction effect = ChooseDropEffect(FDragCompatFmt, AEvent->possibleActions(), AEvent->modifiers());
  FLastDropEffect = -1;
  FDragScrollTimed = false;
  if (!FDragCompatFmt) return AEvent->ignore();
  // Entered also while the effect is none, so that the moves follow.
  AEvent->setDropAction(effect);
  AEvent->accept();
}

void TTextEditor::dragMoveEvent(QDragMoveEvent* AEvent) {
  const Qt::DropAction effect = ChooseDropEffect(FDragCompatFmt, AEvent->possibleActions(), AEvent->modifiers());
  const QPoint pos = AEvent->position().toPoint();
  const TPoint at{pos.x(), pos.y()};
  DragAutoScroll(at, effect);
  // Qt reports a drag only when it moves: while it rests at an edge the last report repeats.
  if (!FDragScrollTimer) {
    FDragScrollTimer = std::make_unique<QTimer>();
    FDragScrollTimer->setInterval(50);
    connect(FDragScrollTimer.get(), &QTimer::timeout, this, [this] {
      DragAutoScroll(FDragScrollPoint, static_cast<Qt::DropAction>(std::max(FLastDropEffect, 0)));
      if (FInsertionPoint.X >= 0) MoveDropMarker(CaretPosAtPhysicalPixel(FDragScrollPoint));
    });
  }
  FDragScrollPoint = at;
  if (FDragScrollTimed) FDragScrollTimer->start();
  MoveDropMarker(CaretPosAtPhysicalPixel(at));
  if (static_cast<int32_t>(effect) != FLastDropEffect) {
    if (effect == Qt::CopyAction) {
      AddNotification(2);
      RemoveNotification(1);
    } else if (effect == Qt::MoveAction) {
      AddNotification(1);
      RemoveNotification(2);
    } else {
      RemoveNotification(1);
      RemoveNotification(2);
    }
  }
  FLastDropEffect = static_cast<int32_t>(effect);
  if (effect == Qt::IgnoreAction) return AEvent->ignore();
  AEvent->setDropAction(effect);
  AEvent->accept();
}

void TTextEditor::dragLeaveEvent(QDragLeaveEvent* AEvent) {
  DragCleanUp();
  AEvent->accept();
}

Qt::DropAction TTextEditor::DropMenu(const QPoint& AAt, Qt::DropActions AAllowed) {
  QWidget* previous = QApplication::activeWindow();
  window()->activateWindow();
  QMenu menu(this);
  QAction* move = menu.addAction("Move here");
  QAction* copy = menu.addAction("Copy here");
  menu.addSeparator();
  menu.addAction("Cancel");
  move->setEnabled(AAllowed & Qt::MoveAction);
  copy->setEnabled(AAllowed & Qt::CopyAction);
  const QAction* chosen = menu.exec(viewport()->mapToGlobal(AAt));
  if (chosen == move) return Qt::MoveAction;
  if (chosen == copy) return Qt::CopyAction;
  if (previous) previous->activateWindow();
  return Qt::IgnoreAction;
}

void TTextEditor::dropEvent(QDropEvent* AEvent) {
  const QPoint pos = AEvent->position().toPoint();
  const QMimeData* mime = AEvent->mimeData();
  FDragCompatFmt = mime && mime->hasText();
  FDropLocation = CaretPosAtPhysicalPixel(TPoint{pos.x(), pos.y()});
  Qt::DropAction effect = Qt::IgnoreAction;
  bool failed = false;
  try {
    if (FOLEDragging) {
      FOLEInternalDrop = true;
      FInternalDropEffect = Qt::IgnoreAction;
    }
    if (!(FOLEDragging && FTextFile->IsCharSel(FDropLocation))) {
      if (FRightDrag && FDragCompatFmt) effect = DropMenu(pos, AEvent->possibleActions());
      else effect = ChooseDropEffect(FDragCompatFmt, AEvent->possibleActions(), AEvent->modifiers());
    }
    if (FOLEDragging) {
      FInternalDropEffect = effect;
    } else if (effect != Qt::IgnoreAction) {
      if (!FDragCompatFmt) throw Exception(u"No text.");
      // Exactly the text the drop carries; a terminating zero some sources send is not part of it.
      String text = mime->text().toStdU16String();
      if (!text.empty() && text.back() == u'\0') text.pop_back();
      TypeTimerEnd();
      FTextFile->CaretPos().SetPoint(FDropLocation, false);
      FTextFile->InsertText(text);
      AddUndoStep(effect == Qt::CopyAction   ? u"External text copied here using mouse"
                  : effect == Qt::MoveAction ? u"External text moved here using mouse"
                                             : u"Text inserted",
                  UID_DRAGDROP);
    }
  } catch (...) {
    failed = true;
  }
  DragCleanUp();
  if (failed || effect == Qt::IgnoreAction) return AEvent->ignore();
  AEvent->setDropAction(effect);
  AEvent->accept();
}
