// Fitting windows into the work area of their screen.
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "MainForm.h"

// Computes where a window's outer rectangle may lie on a screen, then gives the window the size
// and position that produce it. Placement picks the screen under the rectangle's centre, shrinks
// and shifts the rectangle into the available area, and takes the frame margins off again for the
// client size.
QRect FitFrameInWorkArea(QRect AFrame, const QRect& AWork) {
  AFrame.setWidth(std::min(AFrame.width(), AWork.width()));
  AFrame.setHeight(std::min(AFrame.height(), AWork.height()));
  // Shrinking had to come first: std::clamp needs a low bound no greater than the high one. In a
  // work area 1000 wide from 0, a frame 400 wide at 800 moves to 600.
  AFrame.moveLeft(std::clamp(AFrame.left(), AWork.left(), AWork.left() + AWork.width() - AFrame.width()));
  AFrame.moveTop(std::clamp(AFrame.top(), AWork.top(), AWork.top() + AWork.height() - AFrame.height()));
  return AFrame;
}

namespace {

QMargins MarginsOf(const QWidget& AWindow) {
  if (!AWindow.isVisible() || !AWindow.windowHandle()) return QMargins();
  return AWindow.windowHandle()->frameMargins();
}

QScreen* ScreenOf(const QRect& AFrame) {
  if (QScreen* s = QGuiApplication::screenAt(AFrame.center())) return s;
  if (QuorbexMainForm && QuorbexMainForm->screen()) return QuorbexMainForm->screen();
  return QGuiApplication::primaryScreen();
}

}  // namespace

QMargins WindowFrameMargins(const QWidget& AWindow) {
  const QMargins own = MarginsOf(AWindow);
  if (!own.isNull() || !QuorbexMainForm || &AWindow == QuorbexMainForm) return own;
  return MarginsOf(*QuorbexMainForm);
}

void PlaceFrameInWorkArea(QWidget& AWindow, QRect AFrame) {
  QScreen* screen = ScreenOf(AFrame);
  if (!screen) return;
  const QMargins m = WindowFrameMargins(AWindow);
  const QRect frame = FitFrameInWorkArea(AFrame, screen->availableGeometry());
  // A window's position is its frame's: the window manager puts the frame there, whatever it draws.
  AWindow.resize(frame.marginsRemoved(m).size());
  AWindow.move(frame.topLeft());
}

void FitInWorkArea(QWidget& AWindow) {
  const QMargins m = WindowFrameMargins(AWindow);
  QRect frame(AWindow.pos(), AWindow.size().grownBy(m));
  // QWidget::move sets this attribute, so a second call keeps the position and only fits it.
  if (!AWindow.testAttribute(Qt::WA_Moved)) {
    const QWidget* main = QuorbexMainForm;
    if (main && main->isVisible() && main != &AWindow) frame.moveCenter(main->frameGeometry().center());
    else if (QScreen* s = ScreenOf(frame)) frame.moveCenter(s->availableGeometry().center());
  }
  PlaceFrameInWorkArea(AWindow, frame);
}
