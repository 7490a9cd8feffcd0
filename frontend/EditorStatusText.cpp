// The editor status bars' readout and zoom rounding.
#include "EditorStatusText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "QBFormat.h"

// Builds the caret or selection readout for a status bar and rounds a slider level to a whole zoom
// value, both without any state.
String CaretPositionText(const TPoint& C, const TPoint& A, int32_t ASelStart, int32_t ASelLength) {
  if (C.X == A.X && C.Y == A.Y) return Format(u"Line: %d  Col: %d  Chr: %d", C.Y + 1, C.X + 1, ASelStart + 1);
  if (C.Y == A.Y)
    return Format(u"Line: %d  Cols: %d\u2013%d  Len: %d", C.Y + 1, std::min(C.X, A.X) + 1, std::max(C.X, A.X) + 1,
                  ASelLength);
  return Format(u"Lines: %d\u2013%d  Len: %d", std::min(C.Y, A.Y) + 1, std::max(C.Y, A.Y) + 1, ASelLength);
}

int32_t ZoomOfLevel(double ALevel) {
  if (std::isnan(ALevel)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  double r = std::floor(ALevel + 0.5);
  // 2.5 is first rounded up to 3, which is odd, so it drops to 2; 3.5 gives 4 and stays.
  if (r - ALevel == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
  // Clamped before the cast, since converting a double outside the integer range is undefined.
  return static_cast<int32_t>(std::clamp(r, lo, hi));
}
