// Integer point of the platform.
#pragma once

#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(TPoint, TPoint) = default;
};

// Integer extent of the platform: width cx, height cy.
struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend constexpr bool operator==(TSize, TSize) = default;
};

// Integer rectangle of the platform; right and bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend constexpr bool operator==(TRect, TRect) = default;
};
