// The placement of visualisation windows and the kept ratio's width.
#include "VisPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "UxFormGeometry.h"

// Works out the bounds of a new window from two rectangles, and a width from a kept ratio.
// PlaceVisWindow asks ChooseSide for a side, sets the window against that edge of the main window,
// draws a random offset along the other axis and passes the result through MakeFullyVisible. No
// function here keeps state between calls.
int32_t ChooseSide(const TRect& AMain, const TRect& AWork, int32_t AMinRoom) {
  // The order fixes the side numbers. A work area of 1920 × 1040 at 0,0 with a main window of 1200
  // × 800 in its top left corner gives 0, 720, 240, 0, hence side 2.
  const std::array<int32_t, 4> rooms = {AMain.Top - AWork.Top, AWork.Right - AMain.Right, AWork.Bottom - AMain.Bottom,
                                        AMain.Left - AWork.Left};
  const auto largest = std::max_element(rooms.begin(), rooms.end());  // the first of equal ones
  if (*largest < AMinRoom) return 0;
  return 1 + static_cast<int32_t>(largest - rooms.begin());
}

TVisBounds PlaceVisWindow(const TRect& AMain, const TRect& AWork, const std::function<int32_t(int32_t)>& ARandom,
                          int32_t APixelsPerInch) {
  const int32_t defWidth = UxScale(800, APixelsPerInch), defHeight = UxScale(600, APixelsPerInch),
                minRoom = UxScale(400, APixelsPerInch);
  const int32_t workWidth = AWork.Right - AWork.Left, workHeight = AWork.Bottom - AWork.Top;
  // Draws even when there is no range, so every placement uses up one random number.
  auto random = [&ARandom](int32_t n) { return n > 0 ? ARandom(n) : (ARandom(0), 0); };
  TVisBounds b;
  switch (ChooseSide(AMain, AWork, minRoom)) {
    case 1:
      // A room of 450 at 96 pixels per inch gives height 450 and a top at the work area's edge.
      b.Height = std::min(defHeight, AMain.Top - AWork.Top);
      b.Top = AMain.Top - b.Height;
      b.Width = std::min(defWidth, workWidth);
      b.Left = AWork.Left + random(workWidth - b.Width);
      break;
    case 2:
      b.Width = std::min(defWidth, AWork.Right - AMain.Right);
      b.Left = AMain.Right;
      b.Height = std::min(defHeight, workHeight);
      b.Top = AWork.Top + random(workHeight - b.Height);
      break;
    case 3:
      b.Height = std::min(defHeight, AWork.Bottom - AMain.Bottom);
      b.Top = AMain.Bottom;
      b.Width = std::min(defWidth, workWidth);
      b.Left = AWork.Left + random(workWidth - b.Width);
      break;
    case 4:
      b.Width = std::min(defWidth, AMain.Left - AWork.Left);
      b.Left = AMain.Left - b.Width;
      b.Height = std::min(defHeight, workHeight);
      b.Top = AWork.Top + random(workHeight - b.Height);
      break;
    default:
      // No side has enough room, so the window may cover the main one.
      b.Width = std::min(defWidth, workWidth);
      b.Height = std::min(defHeight, workHeight);
      b.Left = AWork.Right - b.Width;
      b.Top = AWork.Top + random(workHeight - b.Height);
      break;
  }
  return MakeFullyVisible(b, AWork);
}

TVisBounds MakeFullyVisible(TVisBounds AWindow, const TRect& AWork) {
  // The left edge is corrected last and wins: width 1000 in a work area from 0 to 800 gives -200,
  // then 0.
  if (AWindow.Left + AWindow.Width > AWork.Right) AWindow.Left = AWork.Right - AWindow.Width;
  if (AWindow.Left < AWork.Left) AWindow.Left = AWork.Left;
  if (AWindow.Top + AWindow.Height > AWork.Bottom) AWindow.Top = AWork.Bottom - AWindow.Height;
  if (AWindow.Top < AWork.Top) AWindow.Top = AWork.Top;
  return AWindow;
}

int32_t AspectWidth(double AAspect, int32_t AOuterHeight) {
  const double w = std::nearbyint(AAspect * AOuterHeight);  // ties to even under the default rounding mode
  // NaN and infinity must be caught before the cast, which is undefined for them. 0.5 × 601 =
  // 300.5 rounds to 300.
  if (!std::isfinite(w) || w < 64) return 64;
  return w > 1e9 ? 1'000'000'000 : static_cast<int32_t>(w);
}
