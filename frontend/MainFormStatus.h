// The main window's bottom bar and frame: the status text and hints, the size grip, fullscreen, the modal
// begin and end handlers with the modality warning.
#pragma once

#include <QRect>

#include <vector>

// The monitor a window goes fullscreen on: the one it overlaps most, else the nearest (by the distance between
// the rectangles); the window's own rectangle when there is no monitor.
QRect NearestScreenRect(const QRect& AWindow, const std::vector<QRect>& AScreens);
