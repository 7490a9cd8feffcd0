// Where a new visualisation window goes: beside the main window on the side with the most room (ties to the earlier
// of above, right, below, left), at a random offset along it, else at the work area's right edge; then moved fully
// into the work area. Also the width a kept width-to-height ratio gives.
#pragma once

#include <cstdint>
#include <functional>

#include "QBGeometry.h"

struct TVisBounds {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  friend constexpr bool operator==(TVisBounds, TVisBounds) = default;
};

// 1 above, 2 right, 3 below, 4 left: the side of the largest room between the main window and the work area's edge,
// the earlier one on a tie; 0 when that room is below AMinRoom.
int32_t ChooseSide(const TRect& AMain, const TRect& AWork, int32_t AMinRoom);
// ARandom(n) gives 0 ≤ r < n (0 for n = 0); it is asked exactly once. APixelsPerInch scales the default 800 × 600
// and the minimum room 400 (96: unscaled).
TVisBounds PlaceVisWindow(const TRect& AMain, const TRect& AWork, const std::function<int32_t(int32_t)>& ARandom,
                          int32_t APixelsPerInch = 96);
// The same size, moved into the work area: past its right (bottom) edge back to it, then a left (top) edge outside
// it to that edge.
TVisBounds MakeFullyVisible(TVisBounds AWindow, const TRect& AWork);
// The outer width a ratio gives an outer height: rounded, halves to even, at least 64.
int32_t AspectWidth(double AAspect, int32_t AOuterHeight);
