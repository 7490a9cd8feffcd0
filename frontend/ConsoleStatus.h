// The texts of the console's status bar: where the caret is or what is selected, and the overwrite state; the
// console's zoom from the slider's level.
#pragma once

#include "QBGeometry.h"
#include "QBString.h"

// "Line: %d  Col: %d  Chr: %d" without a selection, "Line: %d  Cols: %d–%d  Len: %d" within one line, "Lines:
// %d–%d  Len: %d" over several; ASelStart is the caret's index in the document without line breaks.
String CaretStatusText(const TPoint& ACaret, const TPoint& AAnchor, int32_t ASelStart, int32_t ASelLength);
String OverwriteStatusText(bool AOverwrite);
// The slider's level in whole percent, halves to the even neighbour.
int32_t ZoomOfLevel(double ALevel);
