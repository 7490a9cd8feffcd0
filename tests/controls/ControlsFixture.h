// Shared helpers of the controls' tests: event processing, shown and activated forms, pixels and keys.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

#include "QtText.h"

// Lets queued events (paints, activation, timers) run.
inline void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A top-level form of the given size, shown and activated.
inline std::unique_ptr<QWidget> ShownForm(int AWidth = 300, int AHeight = 200) {
  auto form = std::make_unique<QWidget>();
  form->resize(AWidth, AHeight);
  form->show();
  form->activateWindow();
  ProcessEvents();
  return form;
}

inline TColor PixelAt(QWidget& AWidget, int X, int Y) {
  return FromQColor(AWidget.grab().toImage().pixelColor(X, Y));
}

inline void SendKey(QWidget* ATarget, QEvent::Type AType, int AKey, bool AAutoRepeat = false) {
  QKeyEvent e(AType, AKey, Qt::NoModifier, AKey == Qt::Key_Space ? QString(" ") : QString(), AAutoRepeat);
  QApplication::sendEvent(ATarget, &e);
}
