// qbfe-probe's screen points for a driver's clicks.
#pragma once

#include <QPoint>
#include <QWidget>

#include <iostream>

// PREFIX|X,Y|WINID|CX,CY: the screen point of ALocal in AControl, the X id of the control's window and where that
// window's client area is as far as Qt knows. Qt learns where the window manager put a window a moment after the
// manager did, and on a busy machine the manager maps and places a new window well after Qt shows it: a driver
// clicks once CX,CY is what the X server reports for the window.
inline void PrintClickPoint(const char* APrefix, const QWidget& AControl, QPoint ALocal) {
  const QWidget& window = *AControl.window();
  const QPoint p = AControl.mapToGlobal(ALocal), o = window.mapToGlobal(QPoint(0, 0));
  std::cout << APrefix << '|' << p.x() << ',' << p.y() << '|' << window.winId() << '|' << o.x() << ',' << o.y()
            << std::endl;
}
