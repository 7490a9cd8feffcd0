// The table editor's scroll rules.
#include "TableScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TableLayout.h"

int32_t ClampScrollPos(int64_t APos, int32_t AExtent, int32_t AClient) {
  return static_cast<int32_t>(std::clamp<int64_t>(APos, 0, std::max<int64_t>(0, int64_t(AExtent) - AClient)));
}

TScrollBarState ScrollBarState(int32_t AExtent, int32_t AClient, int32_t APos) {
  TScrollBarState s;
  s.Max = Saturate32(std::max<int64_t>(AExtent, int64_t(AClient) + APos) - 1);
  s.Page = std::max(AClient, 0);
  s.Pos = APos;
  return s;
}

std::optional<int64_t> ScrollCodeTarget(int32_t ACode, int32_t APos, int32_t ALineStep, int32_t AClient,
                                        int32_t AExtent, int32_t ATrackPos) {
  switch (ACode) {
    case SB_LINEUP: return int64_t(APos) - ALineStep;
    case SB_LINEDOWN: return int64_t(APos) + ALineStep;
    case SB_PAGEUP: return int64_t(APos) - AClient;
    case SB_PAGEDOWN: return int64_t(APos) + AClient;
    case SB_THUMBTRACK: return ATrackPos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return int64_t(AExtent) - AClient;
    default: return std::nullopt;
  }
}

namespace {
// Rounded to the nearest integer, an exact half to the even one.
int64_t RoundHalfEven(double AValue) {
  constexpr double limit = 9.0e18;
  if (!(AValue > -limit)) return -int64_t(limit);  // NaN counts as the low end; nothing here produces one
  if (AValue > limit) return int64_t(limit);
  return static_cast<int64_t>(std::nearbyint(AValue));
}

int32_t Sign(int32_t A) { return (A > 0) - (A < 0); }
}  // namespace

std::optional<int64_t> VertWheelTarget(int32_t APos, int32_t ADelta, bool AShift, int32_t AWheelLines,
                                       int32_t ACellHeight, int32_t AClientHeight) {
  if (AShift) return int64_t(APos) - Sign(ADelta);
  int64_t step;
  // Each line of the system setting is half a row; the page setting scrolls a client height per notch.
  if (AWheelLines >= 0) step = RoundHalfEven(double(int64_t(AWheelLines) * (ACellHeight / 2)) * ADelta / 120.0);
  else if (AWheelLines == -1) step = RoundHalfEven(double(AClientHeight) * ADelta / 120.0);
  else return std::nullopt;
  return int64_t(APos) - step;
}

int64_t HorzWheelTarget(int32_t APos, int32_t ADelta, bool AShift, int32_t ACellWidth) {
  if (AShift) return int64_t(APos) + Sign(ADelta);
  return int64_t(APos) + RoundHalfEven(double(ACellWidth / 5) * ADelta / 120.0);
}
