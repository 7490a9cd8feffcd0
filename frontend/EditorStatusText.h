// The editor status bars' texts and numbers without Qt: the caret and selection readout and the zoom that a
// slider's level gives.
#pragma once

#include <cstdint>

#include "QBGeometry.h"
#include "QBString.h"

// Panel 0's text: "Line: %d  Col: %d  Chr: %d" without a selection, "Line: %d  Cols: %d–%d  Len: %d" within one
// line, "Lines: %d–%d  Len: %d" across lines (1-based; C the caret, A the anchor, both 0-based).
String CaretPositionText(const TPoint& C, const TPoint& A, int32_t ASelStart, int32_t ASelLength);
// The editor's zoom for a slider level: the nearest whole percent, a half going to the even neighbour; levels
// beyond the integer range are held at its ends.
int32_t ZoomOfLevel(double ALevel);
