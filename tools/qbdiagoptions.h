// qbdiag's shot of the diagram's options window.
#pragma once

#include <QString>

class QWidget;
class TDrawable;

// Shows the options window of ADiagram over AParent (not modally), clicks its AButton-th button (from 1) and writes
// a PNG of the window; false when the button does not exist or the file cannot be written.
bool ShootOptionsWindow(QWidget* AParent, TDrawable* ADiagram, int AButton, const QString& AFile);
