// The table editor's scroll rules: the clamped position, the scroll bars' range and page, the scroll-bar codes
// and both wheels.
#pragma once

#include <cstdint>
#include <optional>

#include "QBScrollCodes.h"

// APos clamped into 0 … max(0, extent − client).
int32_t ClampScrollPos(int64_t APos, int32_t AExtent, int32_t AClient);

// One bar as the window system keeps it: minimum 0, maximum max(extent, client + position) − 1, page = client.
struct TScrollBarState {
  int32_t Max = 0;
  int32_t Page = 0;
  int32_t Pos = 0;
  // The window system hides a bar whose page covers its range.
  bool Visible() const { return int64_t(Page) < int64_t(Max) + 1; }
};
TScrollBarState ScrollBarState(int32_t AExtent, int32_t AClient, int32_t APos);

// The unclamped target of a scroll code on one axis, or none for the codes that change nothing.
std::optional<int64_t> ScrollCodeTarget(int32_t ACode, int32_t APos, int32_t ALineStep, int32_t AClient,
                                        int32_t AExtent, int32_t ATrackPos);

// The unclamped target of the vertical wheel (ADelta positive away from the user, 120 a notch); none when the
// lines setting is below −1.
std::optional<int64_t> VertWheelTarget(int32_t APos, int32_t ADelta, bool AShift, int32_t AWheelLines,
                                       int32_t ACellHeight, int32_t AClientHeight);
// The unclamped target of the horizontal wheel (ADelta positive tilting right).
int64_t HorzWheelTarget(int32_t APos, int32_t ADelta, bool AShift, int32_t ACellWidth);

