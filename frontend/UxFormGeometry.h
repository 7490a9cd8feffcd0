// The tool window's geometry without a window: its sizes at a screen's pixels per inch and the zone of the frame a
// point lies in, by which a borderless window is moved and sized.
#pragma once

#include <cstdint>

// The zones a point of the window can lie in; the numbers are the hit-test codes the frame answers with.
enum TUxFormZone : int32_t {
  uzClient = 1,
  uzCaption = 2,
  uzLeft = 10,
  uzRight = 11,
  uzTopLeft = 13,
  uzTopRight = 14,
  uzBottom = 15,
  uzBottomLeft = 16,
  uzBottomRight = 17,
};

// The zone of the point (AX, AY) in a window of AW × AH whose frame is AB wide and whose title band reaches AC down
// from the top: corner squares of 2·AB, the left, right and bottom edges AB deep, the band above that. The top edge
// has no zone of its own: the band moves the window, the top corners size it.
TUxFormZone HitTest(int32_t AX, int32_t AY, int32_t AW, int32_t AH, int32_t AB, int32_t AC);

// A size written for 96 pixels per inch at APixelsPerInch, rounded to the nearest integer (halves away from 0).
int32_t UxScale(int32_t AValue, int32_t APixelsPerInch);

// A new tool window's sizes at a screen's pixels per inch.
struct TUxFormMetrics {
  int32_t Width, Height, MinWidth, MinHeight, FrameWidth;
};
TUxFormMetrics UxFormMetrics(int32_t APixelsPerInch);
