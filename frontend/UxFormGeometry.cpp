// The tool window's sizes and the zones of its frame.
#include "UxFormGeometry.h"

#include <cstdlib>

// Sorts points into frame zones by the first test that matches, corners before band and edges, and
// scales the window's design sizes. With AB = 6, a point at (5, 5) is a top-left corner, not
// caption.
TUxFormZone HitTest(int32_t AX, int32_t AY, int32_t AW, int32_t AH, int32_t AB, int32_t AC) {
  const int32_t corner = 2 * AB;
  if (AY < corner && AX < corner) return uzTopLeft;
  if (AY < corner && AX > AW - corner) return uzTopRight;
  if (AY > AH - corner && AX < corner) return uzBottomLeft;
  if (AY > AH - corner && AX > AW - corner) return uzBottomRight;
  if (AY < AC) return uzCaption;
  if (AY > AH - AB) return uzBottom;
  if (AX < AB) return uzLeft;
  if (AX > AW - AB) return uzRight;
  return uzClient;
}

int32_t UxScale(int32_t AValue, int32_t APixelsPerInch) {
  const int64_t p = static_cast<int64_t>(AValue) * APixelsPerInch;
  const int64_t q = std::llabs(p) / 96, r = std::llabs(p) % 96;
  // At 120 pixels per inch, 6 gives 720 / 96 = 7 remainder 48, which rounds to 8; -6 gives -8.
  const int64_t rounded = q + (2 * r >= 96 ? 1 : 0);
  return static_cast<int32_t>(p < 0 ? -rounded : rounded);
}

TUxFormMetrics UxFormMetrics(int32_t APixelsPerInch) {
  auto s = [APixelsPerInch](int32_t AValue) { return UxScale(AValue, APixelsPerInch); };
  return {s(500), s(400), s(200), s(100), s(6)};
}
