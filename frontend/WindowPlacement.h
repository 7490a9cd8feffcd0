// Where the program puts the windows it opens: frame included, inside the work area of the screen they open on.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The frame moved into the work area, first made no larger than it.
QRect FitFrameInWorkArea(QRect AFrame, const QRect& AWork);
// The window manager's frame around the window: its own once it has been shown, else the main window's (the same
// manager draws both), else none.
QMargins WindowFrameMargins(const QWidget& AWindow);
// Places a top-level window so that its frame fits the work area: a window the program has not moved yet is
// centred over the main window first. Set before the window shows, so that the window manager finds it in place.
void FitInWorkArea(QWidget& AWindow);
// The same for a window whose frame rectangle the caller has chosen.
void PlaceFrameInWorkArea(QWidget& AWindow, QRect AFrame);
