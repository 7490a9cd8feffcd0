// The scroll box's wheel, seen before any control inside the box takes it.
#include "ScrollBoxEx.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

// Scrolls the box's vertical bar for wheel turns anywhere inside its viewport. The constructor
// puts the object on the application as an event filter, so it sees wheel events before the
// widgets they are meant for, and the destructor takes it off again. Other events, and wheels
// outside this viewport, pass through untouched.
TScrollBoxEx::TScrollBoxEx(QWidget* AParent) : QScrollArea(AParent) {
  verticalScrollBar()->setTracking(true);
  horizontalScrollBar()->setTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  qApp->installEventFilter(this);
}

TScrollBoxEx::~TScrollBoxEx() { qApp->removeEventFilter(this); }

bool TScrollBoxEx::FocusedControlTakesWheel(const QPoint& AGlobalPos) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return false;
  // A combo box's focus may sit on its line edit.
  if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget()); combo && !qobject_cast<QComboBox*>(focused))
    focused = combo;
  bool takes = qobject_cast<QComboBox*>(focused) ||
               (qobject_cast<QAbstractSlider*>(focused) && !qobject_cast<QScrollBar*>(focused));
  // For item views the answer depends on a visible scroll bar; a list showing none leaves the
  // wheel to the box.
  if (auto* list = qobject_cast<QAbstractItemView*>(focused))
    takes = list->verticalScrollBar()->isVisible() || list->horizontalScrollBar()->isVisible();
  return takes && focused->rect().contains(focused->mapFromGlobal(AGlobalPos));
}

bool TScrollBoxEx::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::Wheel) return false;
  auto* target = qobject_cast<QWidget*>(AWatched);
  if (!target || (target != viewport() && !viewport()->isAncestorOf(target))) return false;
  auto* wheel = static_cast<QWheelEvent*>(AEvent);
  if (FocusedControlTakesWheel(wheel->globalPosition().toPoint())) return false;
  // One notch (120) scrolls 120 pixels.
  QScrollBar* bar = verticalScrollBar();
  // A turn of -120 moves the bar from 300 to 420; setValue keeps the result within the bar's
  // range.
  bar->setValue(bar->value() - wheel->angleDelta().y());
  return true;
}

void TScrollBoxEx::mousePressEvent(QMouseEvent* AEvent) {
  QScrollArea::mousePressEvent(AEvent);
  if (isVisible() && isEnabled()) setFocus(Qt::MouseFocusReason);
}
